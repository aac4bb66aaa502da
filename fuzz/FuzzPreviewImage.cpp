// Preset preview pictures: the input is the bytes of a preview file found on disk, read as the
// browser's detail panel reads it.

#include "FuzzSupport.h"

#include "ui/views/browser/PreviewLookup.h"
#include "ui/views/browser/PreviewPng.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace vorlans::ui::views;

    const auto image = readPreviewImage (fuzz::writeInput ("preview.png", data, size));

    if (image.isValid() && (image.getWidth() > maxPreviewSide || image.getHeight() > maxPreviewSide))
        fuzz::fail ("a preview larger than the limit was decoded");

    // A small limit takes the refusal of large sides through the decoder itself.
    const auto small = decodePreviewPng (data, size, 16);

    if (small.isValid() && (small.getWidth() > 16 || small.getHeight() > 16))
        fuzz::fail ("a picture larger than the given side was decoded");

    return 0;
}
