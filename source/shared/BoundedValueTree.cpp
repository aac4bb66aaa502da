#include "shared/BoundedValueTree.h"

#include "shared/Utf8.h"

#include <cstdint>

namespace vorlans
{
namespace
{
using Byte = unsigned char;

/** Strict UTF-8, as readUtf8Char reads it. */
bool isValidUtf8 (const Byte* text, std::size_t size)
{
    for (std::size_t i = 0; i < size;)
    {
        const auto c = readUtf8Char (text + i, size - i);

        if (c.read != Utf8Char::Read::ok)
            return false;

        i += c.length;
    }

    return true;
}

/** One forward pass over the bytes in the order JUCE's reader takes them. The type markers
    are juce::var's (juce_Variant.cpp). */
class Checker
{
public:
    Checker (const Byte* begin, std::size_t size, int maxDepthToUse)
        : p (begin),
          end (begin + size),
          maxDepth (maxDepthToUse)
    {}

    bool tree (int depth)
    {
        if (depth > maxDepth || ! name())
            return false;

        // A property takes at least three bytes (a name of one character, its zero, a size).
        int count = 0;

        if (! countOf (3, count))
            return false;

        for (int i = 0; i < count; ++i)
            if (! name() || ! value (depth))
                return false;

        // A child takes at least two (a type of one character, its zero, and its counts).
        if (! countOf (2, count))
            return false;

        for (int i = 0; i < count; ++i)
            if (! tree (depth + 1))
                return false;

        return true;
    }

private:
    std::size_t left() const { return (std::size_t) (end - p); }

    /** InputStream::readCompressedInt: a byte with the length (and a sign in its top bit),
        then up to four little-endian bytes. Negative numbers are refused. */
    bool compressedInt (int& result)
    {
        if (left() < 1)
            return false;

        const Byte sizeByte = *p++;
        const int length = sizeByte & 0x7f;

        if (sizeByte == 0)
        {
            result = 0;
            return true;
        }

        if (length > 4 || left() < (std::size_t) length)
            return false;

        std::uint32_t number = 0;

        for (int i = 0; i < length; ++i)
            number |= (std::uint32_t) p[i] << (8 * i);

        p += length;

        if ((sizeByte & 0x80) != 0 || number > 0x7fffffffu)
            return false;

        result = (int) number;
        return true;
    }

    /** A count whose items, at least minimumBytes each, fit in what is left. */
    bool countOf (std::size_t minimumBytes, int& count)
    {
        return compressedInt (count) && (std::size_t) count <= left() / minimumBytes;
    }

    bool skip (std::size_t bytes)
    {
        if (left() < bytes)
            return false;

        p += bytes;
        return true;
    }

    /** A zero-terminated name of at least one character (InputStream::readString). */
    bool name()
    {
        const auto* start = p;

        while (p < end && *p != 0)
            ++p;

        if (p == end || p == start || ! isValidUtf8 (start, (std::size_t) (p - start)))
            return false;

        ++p;
        return true;
    }

    /** juce::var::readFromStream: a size, then a marker and what the marker reads. */
    bool value (int depth)
    {
        enum Marker
        {
            integer = 1,
            boolTrue = 2,
            boolFalse = 3,
            doubleValue = 4,
            string = 5,
            integer64 = 6,
            array = 7,
            binary = 8
        };

        int size = 0;

        if (! compressedInt (size))
            return false;

        if (size == 0)
            return true;

        if (left() < (std::size_t) size)
            return false;

        const auto rest = (std::size_t) size - 1;

        switch (*p++)
        {
            case integer: return skip (4);
            case integer64:
            case doubleValue: return skip (8);
            case boolTrue:
            case boolFalse: return true;
            case string: return isValidUtf8 (p, rest) && skip (rest);
            case array:
            {
                int count = 0;

                if (depth + 1 > maxDepth || ! countOf (1, count))
                    return false;

                for (int i = 0; i < count; ++i)
                    if (! value (depth + 1))
                        return false;

                return true;
            }
            case binary:
            default: return skip (rest);
        }
    }

    const Byte* p;
    const Byte* const end;
    const int maxDepth;
};
} // namespace

juce::ValueTree readBoundedValueTree (const void* data, std::size_t size, const ValueTreeLimits& limits)
{
    if (data == nullptr || size == 0 || size > limits.maxBytes)
        return {};

    if (! Checker (static_cast<const Byte*> (data), size, limits.maxDepth).tree (0))
        return {};

    return juce::ValueTree::readFromData (data, size);
}
} // namespace vorlans
