#include "ui/views/browser/PreviewPng.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

// libpng reports an error by a long jump to the point its caller set. Each function below
// that sets that point holds only plain values, so the jump skips no destructor, and it
// returns only after libpng has finished, so the point is never stale.

namespace vorlans::ui::views
{
namespace
{
struct Input
{
    const png_byte* data;
    std::size_t size;
    std::size_t position;
};

void readInput (png_structp png, png_bytep destination, png_size_t count)
{
    auto* input = static_cast<Input*> (png_get_io_ptr (png));

    if (count > input->size - input->position)
        png_error (png, "the file ends early");

    std::memcpy (destination, input->data + input->position, count);
    input->position += count;
}

[[noreturn]] void stopAtError (png_structp png, png_const_charp)
{
    png_longjmp (png, 1);
}

void ignoreWarning (png_structp, png_const_charp) {}

/** libpng's read and info structures for one decode. */
struct Decoder
{
    Decoder()
    {
        png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, stopAtError, ignoreWarning);

        if (png != nullptr)
            info = png_create_info_struct (png);
    }

    ~Decoder() { png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr); }

    png_structp png = nullptr;
    png_infop info = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Decoder)
};

struct Header
{
    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;
};

/** Reads the chunks before the pixels and sets the output to 8-bit RGBA rows. */
bool readHeader (png_structp png, png_infop info, Input* input, int maxSide, Header* header)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_set_read_fn (png, input, readInput);
    png_set_user_limits (png, (png_uint_32) maxSide, (png_uint_32) maxSide);
    // Text, colour profiles and other side chunks of a preview are small; a large one is
    // not a preview.
    png_set_chunk_malloc_max (png, 256 * 1024);
    png_read_info (png, info);

    int bitDepth = 0, colourType = 0;
    png_get_IHDR (png, info, &header->width, &header->height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    const bool transparency = png_get_valid (png, info, PNG_INFO_tRNS) != 0;
    header->hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;

    if (bitDepth == 16)
        png_set_strip_16 (png);

    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb (png);

    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8 (png);

    if (transparency)
        png_set_tRNS_to_alpha (png);

    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);

    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);

    return png_get_rowbytes (png, info) == (png_size_t) header->width * 4;
}

/** Reads the pixels into the rows, then the chunks after them up to the end. */
bool readPixels (png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_read_image (png, rows);
    png_read_end (png, info);
    return true;
}
} // namespace

juce::Image decodePreviewPng (const void* data, std::size_t size, int maxSide)
{
    if (data == nullptr || size < 8 || png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) != 0)
        return {};

    Decoder decoder;

    if (decoder.png == nullptr || decoder.info == nullptr)
        return {};

    Input input { static_cast<const png_byte*> (data), size, 0 };
    Header header;

    if (! readHeader (decoder.png, decoder.info, &input, maxSide, &header) || header.width == 0 || header.height == 0)
        return {};

    const auto stride = (std::size_t) header.width * 4;
    std::vector<png_byte> pixels (stride * header.height);
    std::vector<png_bytep> rows (header.height);

    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = pixels.data() + stride * y;

    if (! readPixels (decoder.png, decoder.info, rows.data()))
        return {};

    // As JUCE's own reader gives them: ARGB when the file has alpha, else RGB.
    juce::Image image (header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) header.width, (int) header.height,
                       false);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < (int) header.height; ++y)
    {
        const auto* source = rows[(std::size_t) y];

        for (int x = 0; x < (int) header.width; ++x, source += 4)
            bitmap.setPixelColour (x, y, juce::Colour (source[0], source[1], source[2], source[3]));
    }

    return image;
}
} // namespace vorlans::ui::views
