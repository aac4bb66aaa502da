/*
 * Tests for findPreviewImage, which takes a file name, a working directory and a program file, and
 * returns presets/previews/<name> from a folder at or above one of them, or an empty juce::File.
 * Most tests build a FolderTree of nested folders l0 to l7 with a program file in l7, place the
 * image at one level, and check which levels are reached. Together they show the rules: the
 * working directory and five of its parents are searched first, then the program's folder and six
 * of its parents. A walk stops at a folder that does not exist, and names that are not plain file
 * names are refused. The last tests check that the built standalone program and VST3 module find
 * every preview in the embedded catalogue, including from a copied bundle.
 */
#include "ui/views/browser/PreviewLookup.h"

#include "presets/PresetCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using vorlans::ui::views::findPreviewImage;

namespace
{
// The one name every placed image uses; placeImageIn writes it under presets/previews.
const juce::String imageName ("murk_line_preview.png");

/** A folder tree of eight levels, l0 at the top to l7, under a fresh temporary folder. */
struct FolderTree
{
    // levels[i] ends up as top/l0/…/li, so levels[7] is the deepest folder and holds the program
    // file.
    FolderTree()
    {
        auto folder = top.getChildFile ("l0");

        // The loop only builds paths; nothing exists on disk until the createDirectory call below.
        for (int level = 0; level < 8; ++level)
        {
            levels.push_back (folder);
            folder = folder.getChildFile ("l" + juce::String (level + 1));
        }

        // JUCE's createDirectory also creates missing parents, so this one call makes the whole
        // chain l0 to l7.
        levels.back().createDirectory();
        // Its contents do not matter: only the folder it sits in starts the program walk.
        program = levels.back().getChildFile ("Vorlans");
        program.replaceWithText ("program");
    }

    // Each row of a table test builds its own tree, so this removes the previous row's image
    // before the next is placed.
    ~FolderTree() { top.deleteRecursively(); }

    // Creates the previews folder on demand and returns the image's path, so tests can compare it
    // with what the lookup returns.
    juce::File placeImageIn (const juce::File& folder) const
    {
        const auto file = folder.getChildFile ("presets").getChildFile ("previews").getChildFile (imageName);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("png");
        return file;
    }

    juce::File top { TemporaryHome::makeUniqueFolder() };
    std::vector<juce::File> levels;
    juce::File program;
};
} // namespace

TEST (PreviewLookup, WorkingDirectoryAndItsFiveParentsAreSearched)
{
    struct Row
    {
        int imageLevel;
        bool found;
    };

    // The working directory is l7.
    const Row rows[] = { { 7, true }, { 6, true }, { 5, true }, { 2, true }, { 1, false }, { 0, false } };

    // A fresh tree per row means exactly one image exists when the lookup runs.
    for (const auto& row : rows)
    {
        FolderTree tree;
        const auto image = tree.placeImageIn (tree.levels[(size_t) row.imageLevel]);
        // An empty program file leaves only the working-directory walk. For example, an image in
        // l2 is five levels above l7 and is found, while l1 is six above and is not.
        const auto result = findPreviewImage (imageName, tree.levels[7], {});
        EXPECT_EQ (result == image, row.found) << "image at l" << row.imageLevel;

        // A miss must return the default juce::File, not some other file.
        if (! row.found)
        {
            EXPECT_EQ (result, juce::File()) << "image at l" << row.imageLevel;
        }
    }
}

TEST (PreviewLookup, ProgramFolderAndItsSixParentsAreSearched)
{
    struct Row
    {
        int imageLevel;
        bool found;
    };

    // The program file lies in l7; a working directory elsewhere holds no image.
    const Row rows[] = { { 7, true }, { 4, true }, { 1, true }, { 0, false } };

    for (const auto& row : rows)
    {
        FolderTree tree;
        // A sibling of l0 under top, so its own walk never passes through l0 to l7. Any hit must
        // come from the program walk.
        const auto elsewhere = tree.top.getChildFile ("elsewhere");
        elsewhere.createDirectory();
        const auto image = tree.placeImageIn (tree.levels[(size_t) row.imageLevel]);
        // The walk starts at l7, the program's folder. l1 is six parents up and is found; l0 is
        // seven up and is not.
        EXPECT_EQ (findPreviewImage (imageName, elsewhere, tree.program) == image, row.found)
            << "image at l" << row.imageLevel;
    }
}

TEST (PreviewLookup, TheWorkingDirectoryWalkComesFirst)
{
    FolderTree tree;
    const auto workingDirectory = tree.top.getChildFile ("work").getChildFile ("a").getChildFile ("b");
    workingDirectory.createDirectory();
    // The image sits in top/work, two levels above the working directory. A second image sits in
    // l7 next to the program.
    const auto nearTheWork = tree.placeImageIn (workingDirectory.getParentDirectory().getParentDirectory());
    tree.placeImageIn (tree.levels[7]);

    // Both images can be reached, but the working-directory match wins. This shows the program
    // walk runs only after the working-directory walk fails.
    EXPECT_EQ (findPreviewImage (imageName, workingDirectory, tree.program), nearTheWork);
}

TEST (PreviewLookup, AWalkEndsAtAFolderThatDoesNotExist)
{
    FolderTree tree;
    tree.placeImageIn (tree.levels[6]);
    const auto missing = tree.levels[6].getChildFile ("gone").getChildFile ("deeper");

    // From a missing working directory the walk never reaches l6; the program walk does.
    EXPECT_EQ (findPreviewImage (imageName, missing, {}), juce::File());
    // Starting from l7, the program walk reaches l6 after one step up.
    EXPECT_NE (findPreviewImage (imageName, missing, tree.program), juce::File());
    // The program file's folder does not exist either, so this walk also stops before climbing.
    EXPECT_EQ (findPreviewImage (imageName, missing, missing.getChildFile ("Vorlans")), juce::File());
}

TEST (PreviewLookup, NamesThatAreNotPlainFileNamesFindNothing)
{
    FolderTree tree;
    tree.placeImageIn (tree.levels[7]);
    // secret.png sits one level above previews, where "../secret.png" would reach it if the name
    // were accepted.
    tree.levels[7].getChildFile ("presets").getChildFile ("secret.png").replaceWithText ("png");

    // Each of these refusals holds even though a valid image and a program file are both present.
    for (const auto* name : { "", "../secret.png", "sub/murk_line_preview.png", "..", "." })
        EXPECT_EQ (findPreviewImage (name, tree.levels[7], tree.program), juce::File()) << name;

    // A folder of the image's name is not an image.
    tree.levels[7].getChildFile ("presets").getChildFile ("previews").getChildFile ("folder.png").createDirectory();
    // Only a regular file counts as a result, not a folder that happens to have the image's name.
    EXPECT_EQ (findPreviewImage ("folder.png", tree.levels[7], {}), juce::File());
}

//==============================================================================
namespace
{
/** Every manifest preview, found from the program file inside the folder that the build
    placed them in, with a working directory that has none. */
void expectEveryPreviewFoundFrom (const juce::File& programFile, const juce::File& placedIn)
{
    FolderTree tree;
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    // The working directory levels[7] is in a fresh tree with no previews, so every hit below
    // comes from the program walk.
    ASSERT_EQ (catalogue.totalPresetCount(), 64);

    for (const auto* preset : catalogue.allPresets())
    {
        const auto file = findPreviewImage (preset->previewSrc, tree.levels[7], programFile);
        ASSERT_TRUE (file.existsAsFile()) << preset->previewSrc << " from " << programFile.getFullPathName();
        // Each preview must lie inside placedIn, not in some folder further up.
        EXPECT_TRUE (file.isAChildOf (placedIn)) << file.getFullPathName();

        const auto image = juce::ImageFileFormat::loadFrom (file);
        EXPECT_TRUE (image.isValid()) << preset->previewSrc;
        // Inside the detail panel's preview box, under its caption.
        EXPECT_EQ (image.getWidth(), 348) << preset->previewSrc;
        EXPECT_LE (image.getHeight(), 54) << preset->previewSrc;
    }
}
} // namespace

TEST (PreviewLookup, TheStandaloneProgramFindsEveryFactoryPreview)
{
    const juce::File program (VORLANS_STANDALONE_FILE);
    expectEveryPreviewFoundFrom (program, program.getParentDirectory());
}

TEST (PreviewLookup, TheVst3ModuleFindsEveryFactoryPreviewInsideItsBundle)
{
    const juce::File module (VORLANS_VST3_MODULE);
    // Going up three parents from the module must land on a folder named *.vst3, which the next
    // line checks.
    const auto bundle = module.getParentDirectory().getParentDirectory().getParentDirectory();
    ASSERT_TRUE (bundle.getFileName().endsWith (".vst3")) << bundle.getFullPathName();
    expectEveryPreviewFoundFrom (module, bundle);
}

TEST (PreviewLookup, ACopiedVst3BundleStillFindsItsPreviews)
{
    const juce::File module (VORLANS_VST3_MODULE);
    const auto bundle = module.getParentDirectory().getParentDirectory().getParentDirectory();
    ASSERT_TRUE (bundle.getFileName().endsWith (".vst3")) << bundle.getFullPathName();

    TemporaryHome home;
    const auto copy = home.folder.getChildFile (".vst3").getChildFile (bundle.getFileName());
    ASSERT_TRUE (bundle.copyDirectoryTo (copy));

    // Applies the module's path inside the original bundle to the copy, to find the copied module.
    const auto copiedModule = copy.getChildFile (module.getRelativePathFrom (bundle));
    ASSERT_TRUE (copiedModule.existsAsFile());

    // Nothing above the home folder's copy may answer for it: look from the copy alone.
    const auto found = findPreviewImage ("murk_line_preview.png", home.folder.getChildFile ("nowhere"), copiedModule);
    EXPECT_TRUE (found.isAChildOf (copy)) << found.getFullPathName();
}
