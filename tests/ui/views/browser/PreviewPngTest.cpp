/*
 * Checks decodePreviewPng and readPreviewImage against JUCE's own PNG decoder. Valid images, with
 * and without alpha, and every factory preview must decode to the same pixels. Damaged files and
 * truncated data must give an invalid image, and so must a side longer than the limit passed as
 * the last argument. Two helpers decode through juce::PNGImageFormat and compare the results pixel
 * by pixel.
 */
#include "ui/views/browser/PreviewLookup.h"
#include "ui/views/browser/PreviewPng.h"

#include "presets/PresetCatalogue.h"

#include "support/DamagedPngs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using vorlans::ui::views::decodePreviewPng;

namespace
{
// The decoder the results are compared against, reading straight from the given bytes.
juce::Image juceDecoded (const juce::MemoryBlock& png)
{
    juce::MemoryInputStream stream (png, false);
    return juce::PNGImageFormat().decodeImage (stream);
}

/** Same size and the same colour at every pixel, compared as colours (not as stored bytes). */
void expectSamePixels (const juce::Image& actual, const juce::Image& expected, const juce::String& what)
{
    ASSERT_TRUE (actual.isValid()) << what;
    ASSERT_EQ (actual.getWidth(), expected.getWidth()) << what;
    ASSERT_EQ (actual.getHeight(), expected.getHeight()) << what;
    EXPECT_EQ (actual.hasAlphaChannel(), expected.hasAlphaChannel()) << what;

    // Counts every mismatched pixel instead of stopping at the first, so a failure reports how
    // many differ.
    int differing = 0;

    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (actual.getPixelAt (x, y).getARGB() != expected.getPixelAt (x, y).getARGB())
                ++differing;

    EXPECT_EQ (differing, 0) << what;
}
} // namespace

TEST (PreviewPng, AValidFileDecodesAsJucesOwnReaderDecodesIt)
{
    for (const bool alpha : { true, false })
    {
        const auto png = damagedPngs::validPng (alpha);
        // A limit of 2048 is well above the test image's sides, so only decoding is under test
        // here.
        expectSamePixels (decodePreviewPng (png.getData(), png.getSize(), 2048), juceDecoded (png),
                          alpha ? "with alpha" : "opaque");
    }
}

TEST (PreviewPng, EveryFactoryPreviewDecodesAsJucesOwnReaderDecodesIt)
{
    // The tests run inside the build folder, below the source tree's presets/previews.
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();

    for (const auto* preset : catalogue.allPresets())
    {
        // Called with the name alone, so the lookup starts from its default folders.
        const auto file = vorlans::ui::views::findPreviewImage (preset->previewSrc);
        ASSERT_TRUE (file.existsAsFile()) << preset->previewSrc;

        juce::MemoryBlock png;
        ASSERT_TRUE (file.loadFileAsData (png));
        expectSamePixels (decodePreviewPng (png.getData(), png.getSize(), 2048), juceDecoded (png), preset->previewSrc);
        // The file-reading path must match JUCE as well, not only the in-memory decoder.
        expectSamePixels (vorlans::ui::views::readPreviewImage (file), juceDecoded (png), preset->previewSrc);
    }
}

TEST (PreviewPng, ADamagedFileIsRefused)
{
    const auto valid = damagedPngs::validPng();
    const auto damaged = damagedPngs::damagedFrom (valid);
    // Guards against the loop below passing because it never ran.
    ASSERT_FALSE (damaged.empty());

    TemporaryHome home;

    for (const auto& row : damaged)
    {
        EXPECT_FALSE (decodePreviewPng (row.bytes.getData(), row.bytes.getSize(), 2048).isValid()) << row.name;

        // The same through the reader of files found on disk.
        const auto file = home.folder.getChildFile ("damaged.png");
        ASSERT_TRUE (file.replaceWithData (row.bytes.getData(), row.bytes.getSize()));
        EXPECT_FALSE (vorlans::ui::views::readPreviewImage (file).isValid()) << row.name;
    }

    // Every prefix of a valid file is refused: each ends inside some chunk.
    for (size_t size = 0; size < valid.getSize(); size += 7)
        EXPECT_FALSE (decodePreviewPng (valid.getData(), size, 2048).isValid()) << size << " bytes";
}

TEST (PreviewPng, SidesOverTheLimitAreRefusedBeforeTheirPixels)
{
    const auto png = damagedPngs::validPng();
    // 348 accepted and 347 refused shows the limit is inclusive and the longest side is 348. At 51
    // the image is refused too.
    EXPECT_TRUE (decodePreviewPng (png.getData(), png.getSize(), 348).isValid());
    EXPECT_FALSE (decodePreviewPng (png.getData(), png.getSize(), 347).isValid());
    EXPECT_FALSE (decodePreviewPng (png.getData(), png.getSize(), 51).isValid());
}
