/*
 * Checks the compiled-in resource table and the preset catalogue built from the embedded manifest.
 * The resource tests compare BinaryData's identifier and file-name arrays against a list built
 * from presetStems plus fixed manifest, font and icon rows. They also confirm that no two
 * identifiers share a lookup hash. Preset loading goes from a file name to a resource identifier
 * and then to parsed XML, and the catalogue tests check that loadEmbedded groups the sixty-four
 * presets into eleven categories in stem order. The manifest tests feed hand-written XML or raw
 * bytes through parse or fromManifestData and compare the log lines captured for each broken case.
 */
#include "presets/EmbeddedPresets.h"
#include "presets/PresetCatalogue.h"
#include "support/EmbeddedFaces.h"
#include "support/LogCapture.h"

#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vorlans::presets;

namespace
{
// Stem of each preset in catalogue order. Every stem yields resource identifier stem_xml and file
// stem.xml. The catalogue tests index this array in step with allPresets, so its order must follow
// the manifest's category order: 4 + 10 + 7 + 8 + 7 + 5 + 7 + 5 + 5 + 3 + 3 = 64 entries.
const char* const presetStems[] = {
    "init_clean",   "init_shape",    "init_reese",      "init_sub",      "murk_line",       "glass_reese",
    "hollow_drift", "pressure_fold", "constant_beat",   "diode_weight",  "wide_crawl",      "rubber_void",
    "iron_split",   "steady_roller", "foundation_sine", "warm_hollow",   "glide_floor",     "knock_root",
    "low_air",      "low_grit",      "octave_shadow",   "square_bite",   "wood_grain",      "concrete_edge",
    "nasal_block",  "folded_plank",  "rubber_stab",     "hollow_cut",    "dry_punch",       "pulse_well",
    "vowel_bend",   "sweep_range",   "pressure_bloom",  "rising_growl",  "sweep_shove",     "drift_engine",
    "acid_runner",  "squelch_knot",  "ladder_throat",   "liquid_notch",  "clipped_chirp",   "clean_ribbon",
    "glass_cry",    "folded_horn",   "reed_line",       "sweep_flare",   "resonant_scream", "thin_whistle",
    "glass_tine",   "wood_key",      "clipped_clav",    "hollow_bell",   "soft_mallet",     "tide_bed",
    "pink_vorlan",  "pressure_dust", "frozen_wire",     "distant_choir", "root_kick",       "noise_body",
    "metal_tick",   "lift_shaft",    "drop_stone",      "sonar_ping",
};

// One row of the expected resource table: the identifier passed to getNamedResource and the file
// name BinaryData reports for it.
struct NamedResource
{
    juce::String identifier, fileName;
};

// Builds the expected table in BinaryData order: the 64 preset documents first, then the manifest,
// the six font faces and the icon, giving 64 + 1 + 6 + 1 = 72 rows.
std::vector<NamedResource> expectedResources()
{
    std::vector<NamedResource> resources;

    // For stem init_clean this pushes { init_clean_xml, init_clean.xml }.
    for (auto* stem : presetStems)
        resources.push_back ({ juce::String (stem) + "_xml", juce::String (stem) + ".xml" });

    resources.push_back ({ "manifest_xml", "manifest.xml" });
    resources.push_back ({ "SohneBuch_otf", "Sohne-Buch.otf" });
    resources.push_back ({ "SohneBuchKursiv_otf", "Sohne-BuchKursiv.otf" });
    resources.push_back ({ "SohneHalbfett_otf", "Sohne-Halbfett.otf" });
    resources.push_back ({ "SohneFett_otf", "Sohne-Fett.otf" });
    resources.push_back ({ "SohneBreitBuch_otf", "SohneBreit-Buch.otf" });
    resources.push_back ({ "SohneBreitFett_otf", "SohneBreit-Fett.otf" });
    resources.push_back ({ "icon_1024_png", "icon_1024.png" });
    return resources;
}

// Parses manifest text into a catalogue for the ManifestParsing tests. Text that is not XML fails
// the calling test and returns the default-constructed catalogue without calling parseManifest.
Catalogue parse (const juce::String& text)
{
    Catalogue catalogue;
    const auto root = juce::XmlDocument::parse (text);
    EXPECT_NE (root, nullptr) << text;

    if (root != nullptr)
        catalogue.parseManifest (*root);

    return catalogue;
}
} // namespace

//==============================================================================
TEST (EmbeddedResources, TheTableHoldsTheSeventyTwoResourcesInOrder)
{
    // Both sizes are asserted first, so the loop below can index expected by BinaryData position
    // without running past its end.
    const auto expected = expectedResources();
    ASSERT_EQ (BinaryData::namedResourceListSize, 72);
    ASSERT_EQ (expected.size(), 72u);

    std::set<juce::uint32> hashes;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto& row = expected[(size_t) i];
        // Tags every failure in this iteration with the identifier, so a mismatch names the
        // resource instead of only the loop position.
        SCOPED_TRACE (row.identifier);
        EXPECT_EQ (juce::String (BinaryData::namedResourceList[i]), row.identifier);
        EXPECT_EQ (juce::String (BinaryData::originalFilenames[i]), row.fileName);

        // Starting at -1 means a lookup that leaves size untouched still fails the positive-size
        // check.
        int size = -1;
        EXPECT_NE (BinaryData::getNamedResource (row.identifier.toRawUTF8(), size), nullptr);
        EXPECT_GT (size, 0);

        // The lookup hashes h = h * 31 + byte; two identifiers with one hash could never both be found.
        juce::uint32 hash = 0;
        // Worked example: identifier "ab" hashes to (0 * 31 + 97) * 31 + 98 = 3105. The unsigned
        // type wraps modulo 2^32 on longer names.
        for (auto* c = row.identifier.toRawUTF8(); *c != 0; ++c)
            hash = hash * 31u + (juce::uint8) *c;
        // set::insert reports false in .second when the hash is already present, so a duplicate
        // hash fails here.
        EXPECT_TRUE (hashes.insert (hash).second);
    }
}

TEST (EmbeddedResources, LookupOfUnknownNamesGivesNullAndSizeZero)
{
    // Each name is close to a real identifier but is not one: a file name, an empty string, a stem
    // without suffix, the wrong case, a font file name and a shortened icon identifier.
    for (const char* name : { "manifest.xml", "", "init_clean", "INIT_CLEAN_XML", "Sohne-Buch.otf", "icon_1024" })
    {
        // size starts nonzero, so the check below proves that a miss writes 0 instead of leaving
        // the argument alone.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    int size = 123;
    // A null name must also give null and size 0.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, DirectArraysMatchTheLookupAndHoldRealFacesAndIcon)
{
    int size = 0;
    // The lookup must return the same arrays that BinaryData exposes by name, so the pointers are
    // compared directly.
    EXPECT_EQ (BinaryData::getNamedResource ("SohneBuch_otf", size), BinaryData::SohneBuch_otf);
    EXPECT_EQ (size, BinaryData::SohneBuch_otfSize);
    EXPECT_EQ (BinaryData::getNamedResource ("manifest_xml", size), BinaryData::manifest_xml);
    EXPECT_EQ (size, BinaryData::manifest_xmlSize);
    EXPECT_EQ (BinaryData::getNamedResource ("init_clean_xml", size), BinaryData::init_clean_xml);
    EXPECT_EQ (size, BinaryData::init_clean_xmlSize);

    // A non-null typeface shows that each embedded face's bytes load as a font.
    for (const auto& face : embeddedFaces)
        EXPECT_NE (juce::Typeface::createSystemTypefaceFor (face.data, (size_t) face.size), nullptr);

    // Decoding the PNG and getting 1024 x 1024 shows the icon bytes form a whole image. A failed
    // load gives an empty image whose size does not match.
    const auto icon =
        juce::ImageFileFormat::loadFrom (BinaryData::icon_1024_png, (size_t) BinaryData::icon_1024_pngSize);
    EXPECT_EQ (icon.getWidth(), 1024);
    EXPECT_EQ (icon.getHeight(), 1024);
}

//==============================================================================
TEST (EmbeddedPresets, LoadsAPresetDocumentByFileName)
{
    // The file name maps to the identifier form BinaryData uses: init_clean.xml becomes
    // init_clean_xml.
    EXPECT_EQ (resourceNameForFile ("init_clean.xml"), "init_clean_xml");

    const auto document = loadEmbeddedPresetXml ("init_clean.xml");
    ASSERT_NE (document, nullptr);
    EXPECT_TRUE (document->hasTagName ("PARAMS"));
    // The default preset holds 76 children, and the PARAM count below is also 76, so it contains
    // nothing but PARAM elements.
    EXPECT_EQ (document->getNumChildElements(), 76);
    int params = 0;
    for (auto* child : document->getChildWithTagNameIterator ("PARAM"))
        params += child != nullptr ? 1 : 0;
    EXPECT_EQ (params, 76);

    // Lookups are exact: no case folding and no added extension, and an empty name gives null.
    for (const char* missing : { "", "no_such_preset.xml", "INIT_CLEAN.xml", "init_clean", "manifest" })
        EXPECT_EQ (loadEmbeddedPresetXml (missing), nullptr) << missing;

    // The manifest is a resource as well, but not a preset document.
    const auto manifest = loadEmbeddedPresetXml ("manifest.xml");
    ASSERT_NE (manifest, nullptr);
    EXPECT_TRUE (manifest->hasTagName ("presetManifest"));

    // Binary resources are not text: they give null instead of being read as broken UTF-8.
    EXPECT_EQ (loadEmbeddedPresetXml ("icon_1024.png"), nullptr);
    EXPECT_EQ (loadEmbeddedPresetXml ("Sohne-Fett.otf"), nullptr);
}

//==============================================================================
TEST (EmbeddedCatalogue, HoldsElevenCategoriesAndSixtyFourPresetsInOrder)
{
    // Collects the messages logged during loading. An empty list proves the shipped manifest
    // parses without any fallback warnings.
    LogCapture log;
    const auto catalogue = Catalogue::loadEmbedded();
    EXPECT_TRUE (log.messages.isEmpty()) << log.messages.joinIntoString ("\n");

    struct CategoryRow
    {
        const char* id;
        const char* name;
        int count;
    };
    // Expected categories in manifest order. name holds UTF-8 bytes, so it is converted with
    // fromUTF8 before comparing. count is checked against both displayCount and the number of
    // presets actually parsed.
    const CategoryRow expected[] = {
        { "init", "INIT", 4 },
        { "bass-reese", "BASS \xc2\xb7 REESE", 10 },
        { "bass-sub", "BASS \xc2\xb7 SUB", 7 },
        { "bass-mid", "BASS \xc2\xb7 MID", 8 },
        { "bass-motion", "BASS \xc2\xb7 MOTION", 7 },
        { "bass-resonant", "BASS \xc2\xb7 RESONANT", 5 },
        { "leads", "LEADS", 7 },
        { "plucks", "PLUCKS", 5 },
        { "textures", "TEXTURES", 5 },
        { "percussion", "PERCUSSION", 3 },
        { "fx", "FX", 3 },
    };

    ASSERT_EQ (catalogue.categories.size(), std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& category = catalogue.categories[i];
        EXPECT_EQ (category.id, expected[i].id);
        EXPECT_EQ (category.name, juce::String::fromUTF8 (expected[i].name));
        EXPECT_EQ (category.displayCount, expected[i].count);
        EXPECT_EQ ((int) category.presets.size(), expected[i].count) << expected[i].id;
    }

    // totalPresetCount and allPresets must agree with the per-category sums above, 64 in total.
    EXPECT_EQ (catalogue.totalPresetCount(), 64);
    const auto all = catalogue.allPresets();
    ASSERT_EQ (all.size(), 64u);
    EXPECT_EQ (all.front()->displayName, "init clean");
    EXPECT_EQ (all.back()->displayName, "sonar ping");

    // allPresets flattens the categories in order, so index i lines up with presetStems[i].
    for (size_t i = 0; i < all.size(); ++i)
    {
        const auto& preset = *all[i];
        SCOPED_TRACE (preset.displayName);
        EXPECT_EQ (preset.xml, juce::String (presetStems[i]) + ".xml");
        // The display name is the stem with each underscore turned into a space: glass_reese
        // becomes "glass reese".
        EXPECT_EQ (preset.displayName, juce::String (presetStems[i]).replaceCharacter ('_', ' '));
        EXPECT_EQ (preset.previewSrc, juce::String (presetStems[i]) + "_preview.png");
        EXPECT_TRUE (preset.available);

        // One line of two phrases joined by " · ".
        const auto separator = juce::String::fromUTF8 (" \xc2\xb7 ");
        // Equal first and last index means the separator appears exactly once.
        EXPECT_TRUE (preset.description.contains (separator));
        EXPECT_EQ (preset.description.indexOf (separator), preset.description.lastIndexOf (separator));
        EXPECT_FALSE (preset.description.containsAnyOf ("\r\n"));
        // Only flagship presets carry a signature, and a flagship's signature has exactly six
        // pairs.
        EXPECT_EQ (preset.signature.size(), preset.flagship ? 6u : 0u);
    }
}

TEST (EmbeddedCatalogue, FlagshipsCarryTheirSignatures)
{
    const auto catalogue = Catalogue::loadEmbedded();

    struct FlagshipRow
    {
        const char* xml;
        std::vector<std::pair<const char*, const char*>> pairs;
    };
    // Signatures of the eight flagships, with pairs in manifest order. Values may contain UTF-8
    // bytes, hence the fromUTF8 below.
    const FlagshipRow expected[] = {
        { "murk_line.xml",
          { { "DETUNE", "+60\xc2\xa2" },
            { "CUTOFF", "700 hz" },
            { "DRIVE", "4 db" },
            { "SUB", "-6 db" },
            { "FILTER", "ladder" },
            { "MOD", "wheel top" } } },
        { "constant_beat.xml",
          { { "DETUNE", "+4.5 hz" },
            { "CUTOFF", "950 hz" },
            { "DRIVE", "3 db" },
            { "SUB", "-9 db" },
            { "MODE", "hz" },
            { "MOD", "wheel beat" } } },
        { "foundation_sine.xml",
          { { "SOURCE", "sub sine" },
            { "DRIVE", "off" },
            { "FILTER", "open" },
            { "GLIDE", "40 ms" },
            { "NOISE", "off" },
            { "ROLE", "layer" } } },
        { "concrete_edge.xml",
          { { "DRIVE", "12 db soft" },
            { "OSC", "square pair" },
            { "CUTOFF", "760 hz" },
            { "SUB", "off" },
            { "VEL", "drive" },
            { "ROLE", "mid bass" } } },
        { "pulse_well.xml",
          { { "LFO", "4 hz square" },
            { "DEST", "cutoff" },
            { "DRIVE", "3 db" },
            { "RESO", "0.42" },
            { "SUB", "-9 db" },
            { "ROLE", "pulse" } } },
        { "acid_runner.xml",
          { { "FILTER", "acid" },
            { "RESO", "0.85" },
            { "ENV", "+36 semi" },
            { "GLIDE", "40 ms" },
            { "VEL", "accent" },
            { "MOD", "wheel cutoff" } } },
        { "glass_cry.xml",
          { { "GLIDE", "60 ms" },
            { "PRESSURE", "DCW" },
            { "DETUNE", "+3\xc2\xa2" },
            { "CUTOFF", "3.2 khz" },
            { "DRIVE", "2 db" },
            { "ROLE", "lead" } } },
        { "tide_bed.xml",
          { { "LFO", "0.1 hz" },
            { "MOD", "cutoff + DCW" },
            { "ATTACK", "500 ms" },
            { "RELEASE", "1 s" },
            { "SUB", "-9 db" },
            { "ROLE", "bed" } } },
    };

    // The count runs over every preset, so a flagship flag set on a preset missing from the table
    // also fails.
    int flagships = 0;
    for (const auto* preset : catalogue.allPresets())
        flagships += preset->flagship ? 1 : 0;
    EXPECT_EQ (flagships, 8);

    for (const auto& row : expected)
    {
        // findByXml returns a pointer into the catalogue or null, so ASSERT stops before a null
        // pointer is dereferenced.
        const auto* preset = catalogue.findByXml (row.xml);
        ASSERT_NE (preset, nullptr) << row.xml;
        EXPECT_TRUE (preset->flagship) << row.xml;
        ASSERT_EQ (preset->signature.size(), row.pairs.size()) << row.xml;

        for (size_t i = 0; i < row.pairs.size(); ++i)
        {
            EXPECT_EQ (preset->signature[i].label, row.pairs[i].first) << row.xml;
            EXPECT_EQ (preset->signature[i].value, juce::String::fromUTF8 (row.pairs[i].second)) << row.xml;
        }
    }
}

TEST (EmbeddedCatalogue, FindByXmlMatchesTheFileNameExactly)
{
    const auto catalogue = Catalogue::loadEmbedded();
    const auto* entry = catalogue.findByXml ("init_clean.xml");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->displayName, "init clean");
    // Pointer equality shows findByXml returns the stored entry that allPresets also lists.
    EXPECT_EQ (entry, catalogue.allPresets().front());

    // Matching is exact on the xml attribute: upper case, no extension, the display name, an empty
    // string and a leading space all miss.
    for (const char* other : { "INIT_CLEAN.XML", "init_clean", "init clean", "", " init_clean.xml" })
        EXPECT_EQ (catalogue.findByXml (other), nullptr) << other;

    EXPECT_EQ (catalogue.findByXml ("sonar_ping.xml"), catalogue.allPresets().back());
}

//==============================================================================
TEST (ManifestParsing, BrokenManifestsAndEntriesAreLoggedWithTheirFallback)
{
    // Builds the character from code point 0x2014 so the expected messages contain the same
    // separator the parser logs between the reason and the consequence.
    const auto dash = juce::String::charToString (0x2014);

    // Each row gives manifest text, the expected category and preset counts, and the exact log
    // lines in order.
    struct Row
    {
        const char* name;
        juce::String document;
        int categories, presets;
        juce::StringArray messages;
    };

    // Only a wrong root drops everything. A category missing its id or name is logged but still
    // counted. An entry missing xml is kept and also reported unavailable, giving two lines. A
    // five-pair signature is logged once. Foreign children are skipped silently.
    const Row rows[] = {
        { "wrong root",
          R"(<presets><category id="a" name="A"/></presets>)",
          0,
          0,
          { "preset manifest: root element is 'presets', expected 'presetManifest'" } },
        { "preset document as manifest",
          R"(<PARAMS><PARAM id="drive" value="1.0"/></PARAMS>)",
          0,
          0,
          { "preset manifest: root element is 'PARAMS', expected 'presetManifest'" } },
        { "category without id",
          R"(<presetManifest><category name="A"/></presetManifest>)",
          1,
          0,
          { "preset manifest: category missing id" } },
        { "category without name",
          R"(<presetManifest><category id="a"/></presetManifest>)",
          1,
          0,
          { "preset manifest: category 'a' missing name" } },
        { "entry without xml",
          R"(<presetManifest><category id="a" name="A"><preset displayName="x"/></category></presetManifest>)",
          1,
          1,
          { "preset manifest: entry 'x' missing xml attribute",
            "preset manifest: referenced xml '' not available " + dash + " entry 'x' marked unavailable" } },
        { "entry without display name",
          R"(<presetManifest><category id="a" name="A"><preset xml="init_clean.xml"/></category></presetManifest>)",
          1,
          1,
          { "preset manifest: entry with xml='init_clean.xml' missing displayName attribute" } },
        { "entry naming no resource",
          R"(<presetManifest><category id="a" name="A"><preset xml="gone.xml" displayName="gone"/></category></presetManifest>)",
          1,
          1,
          { "preset manifest: referenced xml 'gone.xml' not available " + dash + " entry 'gone' marked unavailable" } },
        { "five signature pairs",
          R"(<presetManifest><category id="a" name="A"><preset xml="init_clean.xml" displayName="five"><signature><pair label="1" value="a"/><pair label="2" value="b"/><pair label="3" value="c"/><pair label="4" value="d"/><pair label="5" value="e"/></signature></preset></category></presetManifest>)",
          1,
          1,
          { "preset manifest: 'five' has 5 signature pairs (expected 0 or 6)" } },
        { "empty signature and foreign children",
          R"(<presetManifest><note/><category id="a" name="A"><note/><preset xml="init_clean.xml" displayName="ok"><signature><other/></signature></preset></category></presetManifest>)",
          1,
          1,
          {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A fresh capture per row keeps one row's messages out of the next row's comparison.
        LogCapture log;
        const auto catalogue = parse (row.document);
        EXPECT_EQ ((int) catalogue.categories.size(), row.categories);
        EXPECT_EQ (catalogue.totalPresetCount(), row.presets);
        EXPECT_EQ (log.messages, row.messages) << log.messages.joinIntoString ("\n");
    }
}

TEST (ManifestParsing, EntriesKeepWhatTheyHaveAndDefaultTheRest)
{
    LogCapture log;
    // The description sits between newlines and indentation in the XML, and the test expects it
    // trimmed to the bare line. Category b gives a displayCount but holds no presets.
    const auto catalogue = parse (juce::String::fromUTF8 (R"(<presetManifest version="1">
      <category id="a" name="A">
        <preset xml="gone.xml" displayName="gone">
          <description>
             first part · second part
          </description>
          <signature><pair label="1" value="a"/><pair label="2" value="b"/><pair label="3" value="c"/><pair label="4" value="d"/><pair label="5" value="e"/></signature>
          <preview src="gone_preview.png"/>
        </preset>
        <preset xml="init_clean.xml" displayName="plain" flagship="true"/>
      </category>
      <category id="b" name="B" displayCount="9"/>
    </presetManifest>)"));

    ASSERT_EQ (catalogue.categories.size(), 2u);
    // Category a has no displayCount attribute, so it defaults to 0 instead of counting its
    // presets. b keeps its 9 even though it holds none.
    EXPECT_EQ (catalogue.categories[0].displayCount, 0);
    EXPECT_EQ (catalogue.categories[1].displayCount, 9);
    EXPECT_EQ (catalogue.totalPresetCount(), 2);

    const auto& gone = catalogue.categories[0].presets[0];
    // gone.xml names no resource, so the entry is marked unavailable but keeps its description,
    // its five-pair signature and its preview.
    EXPECT_FALSE (gone.available);
    EXPECT_FALSE (gone.flagship);
    EXPECT_EQ (gone.description, juce::String::fromUTF8 ("first part \xc2\xb7 second part"));
    ASSERT_EQ (gone.signature.size(), 5u);
    EXPECT_EQ (gone.signature[4].label, "5");
    EXPECT_EQ (gone.signature[4].value, "e");
    EXPECT_EQ (gone.previewSrc, "gone_preview.png");

    const auto& plain = catalogue.categories[0].presets[1];
    // flagship="true" is taken as given even though this entry has no signature. A missing
    // description or preview stays empty.
    EXPECT_TRUE (plain.available);
    EXPECT_TRUE (plain.flagship);
    EXPECT_TRUE (plain.description.isEmpty());
    EXPECT_TRUE (plain.previewSrc.isEmpty());

    // Unavailable entries are still found and listed.
    EXPECT_EQ (catalogue.findByXml ("gone.xml"), &gone);
    EXPECT_EQ (catalogue.allPresets().front(), &gone);
    // The two lines are the unavailable gone.xml and the five-pair signature; the signature-less
    // flagship adds none.
    EXPECT_EQ (log.messages.size(), 2);
}

TEST (ManifestParsing, MissingOrUnparsableManifestDataGivesAnEmptyCatalogue)
{
    struct Row
    {
        const char* name;
        const char* data;
        int size;
        const char* message;
    };
    const char garbage[] = "\x01\x02 not xml <<<";
    const char truncated[] = "<?xml version='1.0'?><presetManifest><category id=\"a\"";
    const char badUtf8[] = "<presetManifest version=\"1\"><category id=\"\xff\xfe\"/></presetManifest>";
    // Text after a processing instruction inside the root must end in the parse-failure message,
    // as the row below expects.
    const char looping[] = "<presetManifest version=\"1\"><?x?>z</presetManifest>";
    // 3000 nested, unclosed category elements must be rejected as a parse failure.
    std::string deep = "<presetManifest>";
    for (int i = 0; i < 3000; ++i)
        deep += "<category>";

    // Null data and a zero size are both reported as not embedded, even when the pointer is valid.
    // Any bytes that do not parse as a manifest give the parse-failure message.
    const Row rows[] = {
        { "no data", nullptr, 0, "preset manifest: manifest_xml not embedded in BinaryData" },
        { "zero size", truncated, 0, "preset manifest: manifest_xml not embedded in BinaryData" },
        { "garbage", garbage, (int) sizeof (garbage) - 1, "preset manifest: failed to parse embedded manifest_xml" },
        { "truncated", truncated, (int) sizeof (truncated) - 1,
          "preset manifest: failed to parse embedded manifest_xml" },
        { "invalid UTF-8", badUtf8, (int) sizeof (badUtf8) - 1,
          "preset manifest: failed to parse embedded manifest_xml" },
        { "processing instruction", looping, (int) sizeof (looping) - 1,
          "preset manifest: failed to parse embedded manifest_xml" },
        { "3000 nested elements", deep.c_str(), (int) deep.size(),
          "preset manifest: failed to parse embedded manifest_xml" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        LogCapture log;
        // fromManifestData takes raw bytes and a byte count, which lets these rows feed data the
        // embedded table does not hold.
        const auto catalogue = Catalogue::fromManifestData (row.data, row.size);
        EXPECT_TRUE (catalogue.categories.empty());
        EXPECT_EQ (catalogue.totalPresetCount(), 0);
        EXPECT_TRUE (catalogue.allPresets().empty());
        // Exactly one message per row, whatever the failure.
        EXPECT_EQ (log.messages, juce::StringArray (row.message));
    }
}
