#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** PNG files damaged as a broken copy or a disk error leaves them, each made from a valid
    file, and the valid file itself. libpng reports an error for every one of them. */
namespace damagedPngs
{
inline juce::uint32 crc32 (const juce::uint8* data, size_t size)
{
    juce::uint32 crc = 0xffffffffu;

    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];

        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }

    return ~crc;
}

inline void writeBigEndian (juce::uint8* at, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (juce::uint8) (value >> (24 - 8 * i));
}

/** A 348 x 52 picture with some detail, as the previews are, written by JUCE's PNG writer. */
inline juce::MemoryBlock validPng (bool withAlpha = true)
{
    juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, 348, 52, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0x40102030));
    g.setColour (juce::Colours::orange);
    g.fillEllipse (20.0f, 4.0f, 120.0f, 40.0f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawLine (0.0f, 51.0f, 347.0f, 0.0f, 3.0f);

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

struct Chunk
{
    size_t start;  // the length field
    size_t length; // of the data
    juce::String type;
};

inline std::vector<Chunk> chunksOf (const juce::MemoryBlock& png)
{
    std::vector<Chunk> chunks;
    const auto* bytes = static_cast<const juce::uint8*> (png.getData());

    for (size_t at = 8; at + 12 <= png.getSize();)
    {
        const auto length = (size_t) juce::ByteOrder::bigEndianInt (bytes + at);
        chunks.push_back ({ at, length, juce::String (reinterpret_cast<const char*> (bytes + at + 4), 4) });
        at += 12 + length;
    }

    return chunks;
}

inline Chunk firstChunk (const juce::MemoryBlock& png, const char* type)
{
    for (const auto& chunk : chunksOf (png))
        if (chunk.type == type)
            return chunk;

    return { 0, 0, {} };
}

/** The chunk's checksum made right again after its data changed. */
inline void fixChecksum (juce::MemoryBlock& png, const Chunk& chunk)
{
    auto* bytes = static_cast<juce::uint8*> (png.getData());
    writeBigEndian (bytes + chunk.start + 8 + chunk.length, crc32 (bytes + chunk.start + 4, chunk.length + 4));
}

inline juce::MemoryBlock cutTo (const juce::MemoryBlock& png, size_t size)
{
    return { png.getData(), juce::jmin (size, png.getSize()) };
}

struct Damaged
{
    const char* name;
    juce::MemoryBlock bytes;
};

inline std::vector<Damaged> damagedFrom (const juce::MemoryBlock& png)
{
    std::vector<Damaged> damaged;
    const auto idat = firstChunk (png, "IDAT");
    const auto iend = firstChunk (png, "IEND");

    damaged.push_back ({ "cut to 100 bytes", cutTo (png, 100) });
    damaged.push_back ({ "cut inside the pixel data", cutTo (png, idat.start + 8 + idat.length / 2) });
    damaged.push_back ({ "cut before the end chunk", cutTo (png, iend.start) });

    {
        auto bytes = png;
        static_cast<juce::uint8*> (bytes.getData())[idat.start + 8 + idat.length / 2] ^= 0x5a;
        damaged.push_back ({ "a bad checksum on the pixel data", bytes });
    }
    {
        auto bytes = png;
        static_cast<juce::uint8*> (bytes.getData())[8 + 8 + 13] ^= 0x01;
        damaged.push_back ({ "a bad checksum on the header", bytes });
    }
    {
        // The zlib stream's header (its first two bytes) no longer reads as one.
        auto bytes = png;
        static_cast<juce::uint8*> (bytes.getData())[idat.start + 8] = 0xff;
        fixChecksum (bytes, idat);
        damaged.push_back ({ "pixel data that does not inflate", bytes });
    }
    {
        // A chunk whose upper-case first letter marks it as one a reader must understand.
        juce::MemoryBlock chunk;
        const juce::uint8 field[] = { 0, 0, 0, 4, 'Q', 'x', 'Y', 'z', 1, 2, 3, 4, 0, 0, 0, 0 };
        chunk.append (field, sizeof (field));
        fixChecksum (chunk, { 0, 4, "QxYz" });

        juce::MemoryBlock bytes (png.getData(), idat.start);
        bytes.append (chunk.getData(), chunk.getSize());
        bytes.append (static_cast<const char*> (png.getData()) + idat.start, png.getSize() - idat.start);
        damaged.push_back ({ "an unknown critical chunk", bytes });
    }
    {
        // The pixel data says it is longer than the file.
        auto bytes = png;
        writeBigEndian (static_cast<juce::uint8*> (bytes.getData()) + idat.start, (juce::uint32) idat.length + 4096);
        damaged.push_back ({ "pixel data longer than the file", bytes });
    }

    return damaged;
}
} // namespace damagedPngs
