#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlans
{
/** One character read from bytes that come from outside the program. */
struct Utf8Char
{
    enum class Read
    {
        ok,
        invalid,
        /** The lead byte asks for more bytes than there are. */
        truncated
    };

    Read read = Read::invalid;
    std::uint32_t code = 0;
    std::size_t length = 0;
};

/** Reads the character that the bytes start with (size at least 1), strictly: no overlong
    forms, surrogates or code points above U+10FFFF. */
inline Utf8Char readUtf8Char (const unsigned char* data, std::size_t size)
{
    const auto lead = data[0];

    if (lead < 0x80)
        return { Utf8Char::Read::ok, lead, 1 };

    std::size_t extra = 0;
    std::uint32_t code = 0;

    if (lead >= 0xc2 && lead <= 0xdf)
        extra = 1, code = lead & 0x1fu;
    else if (lead >= 0xe0 && lead <= 0xef)
        extra = 2, code = lead & 0x0fu;
    else if (lead >= 0xf0 && lead <= 0xf4)
        extra = 3, code = lead & 0x07u;
    else
        return {};

    if (size <= extra)
        return { Utf8Char::Read::truncated };

    for (std::size_t k = 1; k <= extra; ++k)
    {
        if ((data[k] & 0xc0) != 0x80)
            return {};

        code = (code << 6) | (data[k] & 0x3fu);
    }

    if ((extra == 2 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) || (extra == 3 && code < 0x10000)
        || code > 0x10ffff)
        return {};

    return { Utf8Char::Read::ok, code, extra + 1 };
}
} // namespace vorlans
