/*
 * Tests how the processor saves and restores host state, applies preset documents and handles
 * learned-controller values still pending. A saved blob is binary-wrapped XML whose PARAMS root
 * holds one PARAM per parameter, then an optional MIDILEARN table and a final UISTATE element.
 * Restore reads these back, migrating legacy ids and clamping or defaulting bad values.
 * applyPresetState takes the same PARAMS document but changes only parameter values and the dirty
 * flag. The helpers build blobs from XML text, build preset documents from id and value pairs,
 * count children and compare each written PARAM against the live value.
 */
#include "support/ProcessorHarness.h"
#include "support/StateBlobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorlans;

namespace
{
// Wraps XML text with AudioProcessor::copyXmlToBinary, the same header layout the save output is
// checked for below, so hand-written states can be fed to restore. Text that fails to parse fails
// the test and gives an empty block.
juce::MemoryBlock blobOf (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    auto xml = juce::XmlDocument::parse (xmlText);
    EXPECT_NE (xml, nullptr) << xmlText;

    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

    return block;
}

/** A preset document setting the given PARAM elements, nothing else. */
std::unique_ptr<juce::XmlElement> document (std::initializer_list<std::pair<const char*, const char*>> params,
                                            const juce::String& root = "PARAMS")
{
    // root lets a test build a document whose root is not PARAMS, to check that apply refuses it.
    auto xml = std::make_unique<juce::XmlElement> (root);

    // Each pair becomes one PARAM in the order given. Order matters for the migration rows, where
    // a legacy id may come before or after the new one.
    for (const auto& [id, value] : params)
    {
        auto* param = xml->createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    return xml;
}

// Counts direct children carrying the tag, used to prove a saved document has exactly one of each
// part.
int countChildren (const juce::XmlElement& xml, const juce::String& tag)
{
    int count = 0;
    for (auto* child : xml.getChildWithTagNameIterator (tag))
        count += child != nullptr ? 1 : 0;
    return count;
}

/** Every parameter has its own PARAM element carrying its current value. */
void expectEveryParameterWritten (VorlansAudioProcessor& processor, const juce::XmlElement& xml)
{
    // Looks up each id by attribute instead of by position, so element order does not matter, and
    // compares the value with real(processor, id).
    for (auto* parameter : processor.parameterList)
    {
        const auto id = parameter->getParameterID();
        const auto* element = xml.getChildByAttribute ("id", id);
        // ASSERT returns from this helper only, so once an element is missing the remaining
        // parameters go unchecked.
        ASSERT_NE (element, nullptr) << id;
        EXPECT_TRUE (element->hasTagName ("PARAM")) << id;
        ASSERT_TRUE (element->hasAttribute ("value")) << id;
        EXPECT_FLOAT_EQ ((float) element->getDoubleAttribute ("value"), real (processor, id)) << id;
    }
}
} // namespace

//==============================================================================
TEST (HostState, ANewInstanceStartsFromTheDefaultFactoryPreset)
{
    VorlansAudioProcessor processor;
    // A fresh instance has already loaded the default factory preset. Its name and
    // factory-prefixed source are set, it is not dirty, and loading left nothing to undo.
    EXPECT_EQ (processor.getPresetName(), "init clean");
    EXPECT_EQ (processor.getPresetSource(), "factory:init_clean.xml");
    EXPECT_FALSE (processor.presetDirty.load());
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_EQ (processor.activeView.load(), 0);

    // Values of the preset, the out-of-range level clamped, migrated and default-filled ones.
    const std::pair<const char*, float> expected[] = {
        { "osc2Level", -60.0f }, { "mod1Amount", 0.4f },    { "ampRelease", 0.18f },  { "filterCutoff", 20000.0f },
        { "stereoWidth", 0.0f }, { "driveMix", 1.0f },      { "subOctave", 1.0f },    { "osc1Semitone", 0.0f },
        { "subLevel", -90.0f },  { "filterEnabled", 1.0f }, { "lfoSyncBpm", 120.0f },
    };

    for (const auto& [id, value] : expected)
        EXPECT_FLOAT_EQ (real (processor, id), value) << id;
}

TEST (HostState, TheBlobIsJuceBinaryXmlWithParamsLearnTableAndViewState)
{
    VorlansAudioProcessor processor;
    auto block = save (processor);

    // Magic, byte count, one line of UTF-8 XML, a zero byte.
    ASSERT_GT (block.getSize(), 9u);
    // Layout: a four-byte magic, a four-byte little-endian text length, the text, then a
    // terminating zero byte. The block is therefore 4 + 4 + length + 1 = length + 9 bytes, and a
    // 10-byte block would carry one byte of text.
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (block.getSize(), (size_t) length + 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) length);
    // No CR or LF shows the XML is written as a single line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
    // One PARAM per parameter, 90 in all, even though the default preset document holds only 76.
    EXPECT_EQ (countChildren (*xml, "PARAM"), 90);
    // Nothing has been learned yet, so no MIDILEARN element is written at all.
    EXPECT_EQ (xml->getChildByName ("MIDILEARN"), nullptr);

    // The view state comes last, attributes in order; the dirty flag is written as 1 or 0.
    auto* ui = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_TRUE (ui->hasTagName ("UISTATE"));
    // Exactly four attributes in a fixed order, so saves of equal state give equal bytes.
    ASSERT_EQ (ui->getNumAttributes(), 4);
    EXPECT_EQ (ui->getAttributeName (0), "presetName");
    EXPECT_EQ (ui->getAttributeName (1), "presetSource");
    EXPECT_EQ (ui->getAttributeName (2), "presetDirty");
    EXPECT_EQ (ui->getAttributeName (3), "activeView");
    EXPECT_EQ (ui->getStringAttribute ("presetDirty"), "0");
    EXPECT_EQ (ui->getStringAttribute ("activeView"), "0");

    // Empty identity strings are left out; learned controllers are listed in controller order.
    processor.setPresetInfo ({}, {});
    processor.presetDirty = true;
    processor.activeView = 2;
    // ccToParam is indexed by controller number and holds a parameter index, or -1 when unmapped.
    // cc 74 is set before cc 1 to show the output is sorted by controller, not by assignment
    // order.
    processor.ccToParam[74] = processor.findParameterIndex ("filterCutoff");
    processor.ccToParam[1] = processor.findParameterIndex ("drive");
    xml = xmlOf (save (processor));
    ui = xml->getChildByName ("UISTATE");
    ASSERT_NE (ui, nullptr);
    EXPECT_FALSE (ui->hasAttribute ("presetName"));
    EXPECT_FALSE (ui->hasAttribute ("presetSource"));
    EXPECT_EQ (ui->getStringAttribute ("presetDirty"), "1");
    EXPECT_EQ (ui->getStringAttribute ("activeView"), "2");

    auto* learn = xml->getChildByName ("MIDILEARN");
    ASSERT_NE (learn, nullptr);
    ASSERT_EQ (learn->getNumChildElements(), 2);
    EXPECT_EQ (learn->getChildElement (0)->getIntAttribute ("cc"), 1);
    EXPECT_EQ (learn->getChildElement (0)->getStringAttribute ("param"), "drive");
    EXPECT_EQ (learn->getChildElement (1)->getIntAttribute ("cc"), 74);
    EXPECT_EQ (learn->getChildElement (1)->getStringAttribute ("param"), "filterCutoff");
    // MIDILEARN sits second to last, just before UISTATE.
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 2), learn);
}

TEST (HostState, SaveRestoreSaveRoundTripsEverythingByteForByte)
{
    // A fixed seed makes the random parameter values the same on every run.
    juce::Random random (1234);
    VorlansAudioProcessor source;

    for (auto* parameter : source.parameterList)
        parameter->setValueNotifyingHost (random.nextFloat());

    // Two controllers map to filterCutoff, which checks that several controllers may share one
    // parameter.
    source.ccToParam[1] = source.findParameterIndex ("drive");
    source.ccToParam[74] = source.findParameterIndex ("filterCutoff");
    source.ccToParam[20] = source.findParameterIndex ("filterCutoff");
    source.setPresetInfo ("my bass", "user:/tmp/my bass.xml");
    source.presetDirty = true;
    source.activeView = 3;
    const auto first = save (source);

    VorlansAudioProcessor target;
    // The target starts with an armed learn target and an undoable change. The restore must clear
    // the undo history but keep the armed target.
    target.armMidiLearn ("osc1Level");
    target.undoManager.beginNewTransaction();
    setReal (target, "drive", 5.0f);
    restore (target, first);

    for (auto* parameter : source.parameterList)
        EXPECT_FLOAT_EQ (real (target, parameter->getParameterID()), real (source, parameter->getParameterID()))
            << parameter->getParameterID();

    for (int controller = 0; controller < 128; ++controller)
        EXPECT_EQ (target.ccToParam[(size_t) controller].load(), source.ccToParam[(size_t) controller].load())
            << controller;

    EXPECT_EQ (target.getPresetName(), "my bass");
    EXPECT_EQ (target.getPresetSource(), "user:/tmp/my bass.xml");
    EXPECT_TRUE (target.presetDirty.load());
    EXPECT_EQ (target.activeView.load(), 3);
    // The restore requests a voice reset, which the next processed block consumes, as
    // ARestoreMakesTheNextBlockReleaseTheVoice shows.
    EXPECT_TRUE (target.resetRequested.load());
    EXPECT_TRUE (target.isMidiLearnArmed ("osc1Level"));
    EXPECT_FALSE (target.undoManager.canUndo());

    // The tree keeps only parameter elements; the next save writes one of each part.
    EXPECT_FALSE (target.apvts.state.getChildWithName ("MIDILEARN").isValid());
    EXPECT_FALSE (target.apvts.state.getChildWithName ("UISTATE").isValid());

    // A second save equals the first byte for byte, so the restore neither added anything nor lost
    // anything.
    const auto second = save (target);
    EXPECT_EQ (second, first);

    // Restoring the restored blob again must be stable too.
    restore (target, second);
    EXPECT_EQ (save (target), first);
    const auto xml = xmlOf (second);
    EXPECT_EQ (countChildren (*xml, "UISTATE"), 1);
    EXPECT_EQ (countChildren (*xml, "MIDILEARN"), 1);
}

TEST (HostState, BlobsThatAreNotOurStateChangeNothing)
{
    // A real blob with drive changed, from which damaged copies are made. A restore that wrongly
    // accepted one would show up as a byte difference in the later save.
    juce::MemoryBlock valid;
    {
        VorlansAudioProcessor other;
        setReal (other, "drive", 20.0f);
        valid = save (other);
    }

    juce::MemoryBlock wrongMagic (valid);
    // XOR with 0x5a flips bits in the first magic byte, so the header no longer matches.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x5a;
    const juce::MemoryBlock truncated (valid.getData(), valid.getSize() / 2);
    juce::MemoryBlock zeroLength (valid);
    // Zeroing bytes 4 to 7 sets the stored text length to 0 while the rest of the blob stays
    // intact.
    std::fill_n (static_cast<char*> (zeroLength.getData()) + 4, 4, 0);

    juce::MemoryBlock garbage (300);
    juce::Random random (42);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());

    // Raw string bytes without the terminator, that is, XML that copyXmlToBinary never wrapped.
    const auto text = [] (const char* s) { return juce::MemoryBlock (s, strlen (s)); };

    struct Row
    {
        const char* name;
        juce::MemoryBlock blob;
    };
    // Each row is either not a wrapped blob at all or a wrapped document whose root is not PARAMS,
    // and each must leave the state untouched.
    const Row rows[] = {
        { "empty", {} },
        { "garbage", garbage },
        { "plain xml text without the wrapper", text ("<PARAMS><PARAM id=\"drive\" value=\"3.0\"/></PARAMS>") },
        { "wrong magic", wrongMagic },
        { "truncated", truncated },
        { "zero length", zeroLength },
        { "foreign root", blobOf ("<PLUGINSTATE><PARAM id=\"drive\" value=\"3.0\"/></PLUGINSTATE>") },
        { "preset manifest", blobOf ("<presetManifest version=\"1\"/>") },
        { "single PARAM element", blobOf ("<PARAM id=\"drive\" value=\"3.0\"/>") },
    };

    // Puts the processor into a distinct state covering a parameter, the learn table, identity,
    // the dirty flag and the view, and returns its blob. Any change made by the bad restore then
    // shows as a byte difference.
    auto prepared = [] (VorlansAudioProcessor& processor)
    {
        setReal (processor, "filterCutoff", 500.0f);
        processor.ccToParam[10] = 3;
        processor.setPresetInfo ("kept", "user:/kept.xml");
        processor.presetDirty = true;
        processor.activeView = 1;
        return save (processor);
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        VorlansAudioProcessor processor;
        const auto before = prepared (processor);
        restore (processor, row.blob);
        EXPECT_EQ (save (processor), before);
        // A rejected blob must not request a voice reset either.
        EXPECT_FALSE (processor.resetRequested.load());
        EXPECT_FLOAT_EQ (real (processor, "filterCutoff"), 500.0f);
        EXPECT_EQ (processor.getPresetName(), "kept");
    }

    VorlansAudioProcessor processor;
    const auto before = prepared (processor);
    // Null data and non-positive sizes must change nothing, including null data with a positive
    // size.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (valid.getData(), 0);
    processor.setStateInformation (valid.getData(), -5);
    EXPECT_EQ (save (processor), before);
}

TEST (HostState, RestoredLearnTableSkipsBrokenMapsAndLetsTheLastMapWin)
{
    VorlansAudioProcessor processor;
    // This map is not in the restored table, so it must be cleared: the restored table replaces
    // the old one whole.
    processor.ccToParam[99] = 5;

    // Dropped maps: one without cc, cc outside 0 to 127, an unknown parameter, one without param
    // and a non-MAP element. For cc 14 the later map wins, and 0 and 127 are the inclusive bounds.
    restore (processor, blobOf (R"(<PARAMS><MIDILEARN>
        <MAP cc="10" param="drive"/>
        <MAP param="filterCutoff"/>
        <MAP cc="-1" param="filterCutoff"/>
        <MAP cc="128" param="filterCutoff"/>
        <MAP cc="11" param="noSuchParameter"/>
        <MAP cc="12"/>
        <OTHER cc="13" param="drive"/>
        <MAP cc="14" param="filterReso"/>
        <MAP cc="14" param="filterCutoff"/>
        <MAP cc="15" param="filterCutoff"/>
        <MAP cc="0" param="osc1Wave"/>
        <MAP cc="127" param="matrix4Curve"/>
      </MIDILEARN></PARAMS>)"));

    std::map<int, juce::String> expected {
        { 10, "drive" }, { 14, "filterCutoff" }, { 15, "filterCutoff" }, { 0, "osc1Wave" }, { 127, "matrix4Curve" }
    };

    for (int controller = 0; controller < 128; ++controller)
    {
        const auto it = expected.find (controller);
        // Controllers not listed expect -1, the unmapped value.
        const int index = it == expected.end() ? -1 : processor.findParameterIndex (it->second);
        EXPECT_EQ (processor.ccToParam[(size_t) controller].load(), index) << controller;
    }

    // A second MIDILEARN element is ignored: only the first one counts.
    restore (
        processor,
        blobOf (
            R"(<PARAMS><MIDILEARN><MAP cc="3" param="drive"/></MIDILEARN><MIDILEARN><MAP cc="4" param="drive"/></MIDILEARN></PARAMS>)"));
    EXPECT_EQ (processor.ccToParam[3].load(), processor.findParameterIndex ("drive"));
    EXPECT_EQ (processor.ccToParam[4].load(), -1);
    // cc 10 from the earlier restore is gone, so each restore starts from an empty table.
    EXPECT_EQ (processor.ccToParam[10].load(), -1);
}

TEST (HostState, MissingViewStateEmptiesTheIdentity)
{
    struct Row
    {
        const char* name;
        const char* xml;
        const char* presetName;
        const char* source;
        bool dirty;
        int view;
    };
    // A missing UISTATE, or missing attributes within it, give an empty name and source, dirty
    // false and view 0 instead of keeping earlier values.
    const Row rows[] = {
        { "no UISTATE", "<PARAMS/>", "", "", false, 0 },
        { "no name", R"(<PARAMS><UISTATE presetSource="factory:x.xml" presetDirty="1" activeView="2"/></PARAMS>)", "",
          "factory:x.xml", true, 2 },
        { "everything",
          R"(<PARAMS><UISTATE presetName="a b" presetSource="user:/a b.xml" presetDirty="0" activeView="7"/></PARAMS>)",
          "a b", "user:/a b.xml", false, 7 },
        { "only the first UISTATE counts",
          R"(<PARAMS><UISTATE presetName="first"/><UISTATE presetName="second" activeView="4"/></PARAMS>)", "first", "",
          false, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        VorlansAudioProcessor processor;
        // Dirty starts opposite to the expected value and view starts at 9, so a restore that
        // skipped them would fail.
        processor.presetDirty = ! row.dirty;
        processor.activeView = 9;
        restore (processor, blobOf (row.xml));
        EXPECT_EQ (processor.getPresetName(), row.presetName);
        EXPECT_EQ (processor.getPresetSource(), row.source);
        EXPECT_EQ (processor.presetDirty.load(), row.dirty);
        EXPECT_EQ (processor.activeView.load(), row.view);
        // Whatever was restored, the next save writes exactly one UISTATE.
        EXPECT_EQ (countChildren (*xmlOf (save (processor)), "UISTATE"), 1);
    }
}

//==============================================================================
TEST (HostState, JuceReadsNonFiniteTextsAsNonFiniteFloats)
{
    // These spellings and overflowing exponents read as non-finite floats, so non-finite values
    // can reach the processor from text and must be caught there.
    for (const char* textValue : { "nan", "NaN", "-nan", "inf", "-inf", "INF", "Infinity", "1e999", "-1e40" })
        EXPECT_FALSE (std::isfinite (juce::String (textValue).getFloatValue())) << textValue;

    // Empty and non-numeric text read as the finite value 0, not as NaN.
    for (const char* textValue : { "0", "-90.0", "3.4e38", "", "abc" })
        EXPECT_TRUE (std::isfinite (juce::String (textValue).getFloatValue())) << textValue;
}

TEST (HostState, AppliedValuesAreMigratedClampedOrDefaulted)
{
    struct Row
    {
        const char* name;
        const char* id;
        const char* value;
        float expected;
    };
    // Non-finite values give the expected defaults. Finite values are clamped into the range, so
    // 1000000 becomes 20000 and -5 becomes 20. Choices clamp to their item indices, a bool given 7
    // reads as on, and text that is not a number reads as 0.
    const Row rows[] = {
        { "nan", "filterCutoff", "nan", 20000.0f },
        { "NaN in capitals", "drive", "NaN", 0.0f },
        { "inf", "osc1Level", "inf", 0.0f },
        { "minus inf", "outputGain", "-inf", -6.0f },
        { "overflowing float", "filterReso", "1e999", 0.0f },
        { "above the range", "filterCutoff", "1000000.0", 20000.0f },
        { "below the range", "filterCutoff", "-5.0", 20.0f },
        { "choice above its items", "osc1Wave", "99", 9.0f },
        { "negative choice", "filterModel", "-3", 0.0f },
        { "bool as a number", "legato", "7", 1.0f },
        { "not a number at all", "glideTime", "fast", 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        VorlansAudioProcessor processor;
        // Each parameter first moves to its range end, so a value left unchanged is noticed
        // wherever the expected value differs from that end.
        setReal (processor, row.id, processor.apvts.getParameter (row.id)->getNormalisableRange().end);
        processor.applyPresetState (*document ({ { row.id, row.value } }));
        const float value = real (processor, row.id);
        EXPECT_TRUE (std::isfinite (value));
        EXPECT_FLOAT_EQ (value, row.expected);
        // The normalised value must match too, showing the clamped value was written to the
        // parameter itself.
        EXPECT_FLOAT_EQ (processor.apvts.getParameter (row.id)->getValue(),
                         processor.apvts.getParameter (row.id)->convertTo0to1 (row.expected));
    }

    // The same for a restored blob.
    VorlansAudioProcessor processor;
    restore (processor,
             blobOf (R"(<PARAMS><PARAM id="filterCutoff" value="nan"/><PARAM id="drive" value="inf"/></PARAMS>)"));
    EXPECT_FLOAT_EQ (real (processor, "filterCutoff"), 20000.0f);
    EXPECT_FLOAT_EQ (real (processor, "drive"), 0.0f);
}

TEST (HostState, LegacyIdsAreMigratedWithoutOverridingNewOnes)
{
    struct Row
    {
        const char* name;
        std::initializer_list<std::pair<const char*, const char*>> params;
        float stereoWidth, driveMix;
    };

    // stereoMode 0 gives full width and 1 gives none. driveEnabled 0 turns driveMix to 0, while
    // 0.5 or 1 leave it at 1. A new id given in the document wins whatever its position.
    const Row rows[] = {
        { "stereo wide", { { "stereoMode", "0" } }, 1.0f, 1.0f },
        { "stereo mono", { { "stereoMode", "1" } }, 0.0f, 1.0f },
        { "width present wins", { { "stereoMode", "0" }, { "stereoWidth", "0.3" } }, 0.3f, 1.0f },
        { "width first, mode later", { { "stereoWidth", "0.6" }, { "stereoMode", "1" } }, 0.6f, 1.0f },
        { "drive disabled", { { "driveEnabled", "0" } }, 0.0f, 0.0f },
        { "drive enabled", { { "driveEnabled", "1" } }, 0.0f, 1.0f },
        { "drive half way counts as on", { { "driveEnabled", "0.5" } }, 0.0f, 1.0f },
        { "mix present wins", { { "driveEnabled", "0" }, { "driveMix", "0.7" } }, 0.0f, 0.7f },
        { "neither", {}, 0.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        VorlansAudioProcessor processor;
        processor.applyPresetState (*document (row.params));
        EXPECT_FLOAT_EQ (real (processor, "stereoWidth"), row.stereoWidth);
        EXPECT_FLOAT_EQ (real (processor, "driveMix"), row.driveMix);
    }

    // Legacy and unknown IDs are read, not kept: what is saved is what plays.
    VorlansAudioProcessor processor;
    processor.applyPresetState (*document ({ { "driveEnabled", "0" }, { "unknownId", "3.0" } }));
    const auto xml = processor.getParameterStateXml();
    EXPECT_EQ (xml->getChildByAttribute ("id", "driveEnabled"), nullptr);
    EXPECT_EQ (xml->getChildByAttribute ("id", "unknownId"), nullptr);
    // Still 90 PARAM elements: legacy and unknown ids add none.
    EXPECT_EQ (countChildren (*xml, "PARAM"), 90);
    EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", "driveMix")->getDoubleAttribute ("value"), 0.0f);
}

TEST (HostState, MigrationWorksOnTheTreeInPlace)
{
    VorlansAudioProcessor processor;
    // Values are given as a number, a string, NaN and infinity, to show migration handles var
    // values of any type, not only text.
    juce::ValueTree tree ("PARAMS");
    auto add = [&tree] (const juce::String& id, const juce::var& value)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        tree.appendChild (param, nullptr);
    };

    add ("stereoMode", 0);
    add ("driveEnabled", "0");
    add ("filterReso", std::numeric_limits<double>::quiet_NaN());
    add ("drive", std::numeric_limits<double>::infinity());
    add ("notAParameter", "nan");
    juce::ValueTree other ("OTHER");
    other.setProperty ("id", "osc1Level", nullptr);
    tree.appendChild (other, nullptr);

    // Edits the tree itself: it adds the new ids, resets non-finite values of known parameters to
    // 0 here, and keeps legacy and unknown children as they were.
    processor.migrateLegacyState (tree);

    EXPECT_FLOAT_EQ ((float) VorlansAudioProcessor::findStateChild (tree, "stereoWidth").getProperty ("value"), 1.0f);
    EXPECT_FLOAT_EQ ((float) VorlansAudioProcessor::findStateChild (tree, "driveMix").getProperty ("value"), 0.0f);
    EXPECT_FLOAT_EQ ((float) VorlansAudioProcessor::findStateChild (tree, "filterReso").getProperty ("value"), 0.0f);
    EXPECT_FLOAT_EQ ((float) VorlansAudioProcessor::findStateChild (tree, "drive").getProperty ("value"), 0.0f);
    EXPECT_EQ (VorlansAudioProcessor::findStateChild (tree, "notAParameter").getProperty ("value").toString(), "nan");
    EXPECT_TRUE (VorlansAudioProcessor::findStateChild (tree, "stereoMode").isValid());
    EXPECT_TRUE (VorlansAudioProcessor::findStateChild (tree, "driveEnabled").isValid());

    // The lookup takes the first child of any type whose id matches.
    EXPECT_TRUE (VorlansAudioProcessor::findStateChild (tree, "osc1Level").hasType ("OTHER"));
    // Id matching is case sensitive, and an empty id finds nothing.
    EXPECT_FALSE (VorlansAudioProcessor::findStateChild (tree, "STEREOMODE").isValid());
    EXPECT_FALSE (VorlansAudioProcessor::findStateChild (tree, "").isValid());
}

//==============================================================================
TEST (PresetApplication, ApplyingReplacesEveryParameterWithoutMarkingDirty)
{
    VorlansAudioProcessor processor;
    processor.ccToParam[30] = processor.findParameterIndex ("drive");
    processor.armMidiLearn ("filterReso");
    setReal (processor, "osc1Semitone", 7.0f);
    setReal (processor, "filterCutoff", 300.0f);
    processor.undoManager.beginNewTransaction();
    // beginNewTransaction makes this change undoable, so the undo check after applying has history
    // to clear.
    setReal (processor, "drive", 12.0f);
    EXPECT_TRUE (processor.presetDirty.load());

    // Parameters the document leaves out are reset as well: osc1Semitone returns to 0 and
    // filterCutoff to 20000 instead of keeping their earlier values.
    processor.applyPresetState (*document ({ { "drive", "6.0" } }));
    EXPECT_FALSE (processor.presetDirty.load());
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_FLOAT_EQ (real (processor, "drive"), 6.0f);
    EXPECT_FLOAT_EQ (real (processor, "osc1Semitone"), 0.0f);
    EXPECT_FLOAT_EQ (real (processor, "filterCutoff"), 20000.0f);

    // Identity, learn table, learn target and the voice are the caller's business.
    EXPECT_EQ (processor.getPresetName(), "init clean");
    EXPECT_EQ (processor.ccToParam[30].load(), processor.findParameterIndex ("drive"));
    EXPECT_TRUE (processor.isMidiLearnArmed ("filterReso"));
    EXPECT_FALSE (processor.resetRequested.load());

    // Moving any knob afterwards marks the preset as changed.
    setReal (processor, "filterReso", 0.5f);
    EXPECT_TRUE (processor.presetDirty.load());
}

TEST (PresetApplication, DocumentsThatAreNotPresetsChangeNothing)
{
    VorlansAudioProcessor processor;
    setReal (processor, "drive", 9.0f);
    processor.presetDirty = true;
    const auto before = save (processor);

    // Roots other than PARAMS are refused whole, even when they hold valid PARAM children, and so
    // is a bare element with no children.
    processor.applyPresetState (*document ({ { "drive", "1.0" } }, "presetManifest"));
    processor.applyPresetState (*document ({ { "drive", "1.0" } }, "PARAM"));
    processor.applyPresetState (juce::XmlElement ("SOMETHING"));

    EXPECT_EQ (save (processor), before);
    EXPECT_FLOAT_EQ (real (processor, "drive"), 9.0f);
    EXPECT_TRUE (processor.presetDirty.load());
}

TEST (PresetApplication, IdentitySettersKeepOrClearTheDirtyFlag)
{
    VorlansAudioProcessor processor;
    // setPresetName keeps the dirty flag as it was, while setPresetInfo sets name and source
    // together and clears the flag.
    processor.presetDirty = true;
    processor.setPresetName ("renamed");
    EXPECT_EQ (processor.getPresetName(), "renamed");
    EXPECT_EQ (processor.getPresetSource(), "factory:init_clean.xml");
    EXPECT_TRUE (processor.presetDirty.load());

    processor.setPresetInfo ("other", "user:/home/u/other.xml");
    EXPECT_EQ (processor.getPresetName(), "other");
    EXPECT_EQ (processor.getPresetSource(), "user:/home/u/other.xml");
    EXPECT_FALSE (processor.presetDirty.load());

    processor.presetDirty = false;
    processor.setPresetName ("again");
    EXPECT_FALSE (processor.presetDirty.load());
}

TEST (PresetApplication, ParameterStateXmlIsAPresetDocumentOfTheCurrentValues)
{
    VorlansAudioProcessor processor;
    // A learned controller must not leak into the preset document: it holds the 90 PARAM children
    // and nothing else.
    processor.ccToParam[5] = 2;
    setReal (processor, "drive", 4.5f);
    const auto xml = processor.getParameterStateXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
    EXPECT_EQ (xml->getNumChildElements(), 90);
    EXPECT_EQ (countChildren (*xml, "PARAM"), 90);
    EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", "drive")->getDoubleAttribute ("value"), 4.5f);
    expectEveryParameterWritten (processor, *xml);

    // A saved document applied to another instance reproduces every value.
    VorlansAudioProcessor other;
    // Applying the saved document to a fresh instance reproduces each value, so the document alone
    // is a complete preset.
    other.applyPresetState (*xml);
    for (auto* parameter : processor.parameterList)
        EXPECT_FLOAT_EQ (real (other, parameter->getParameterID()), real (processor, parameter->getParameterID()));
}

TEST (PresetApplication, SavedDocumentsCarryTheValueOfParametersTheAppliedDocumentLeftOut)
{
    VorlansAudioProcessor processor;
    // Each apply resets the parameters it omits, so drive ends at its reset value and filterReso
    // at 0.25. Both documents written afterwards must still list every parameter.
    processor.applyPresetState (*document ({ { "drive", "6.0" } }));
    processor.applyPresetState (*document ({ { "filterReso", "0.25" } }));

    expectEveryParameterWritten (processor, *processor.getParameterStateXml());
    expectEveryParameterWritten (processor, *xmlOf (save (processor)));
}

TEST (PresetApplication, ADocumentCarryingStateKeepsTheSavedStateSingleAndCurrent)
{
    VorlansAudioProcessor processor;
    // The applied document carries stale MIDILEARN and UISTATE children. Apply must use only its
    // PARAMs and keep none of those children in the state.
    processor.applyPresetState (*juce::XmlDocument::parse (R"(<PARAMS>
        <PARAM id="drive" value="2.0"/>
        <MIDILEARN><MAP cc="9" param="drive"/></MIDILEARN>
        <UISTATE presetName="stale" presetDirty="1" activeView="5"/>
      </PARAMS>)"));
    processor.setPresetInfo ("current", "user:/current.xml");

    const auto xml = xmlOf (save (processor));
    EXPECT_EQ (countChildren (*xml, "UISTATE"), 1);
    // Nothing has been learned, so no MIDILEARN is written, and the single UISTATE reflects the
    // identity set afterwards.
    EXPECT_EQ (countChildren (*xml, "MIDILEARN"), 0);
    EXPECT_EQ (xml->getChildByName ("UISTATE")->getStringAttribute ("presetName"), "current");

    VorlansAudioProcessor other;
    restore (other, save (processor));
    EXPECT_EQ (other.getPresetName(), "current");
    // The restored instance has no map for cc 9 and view 0, so the stale elements never reached
    // the blob.
    EXPECT_EQ (other.ccToParam[9].load(), -1);
    EXPECT_EQ (other.activeView.load(), 0);
}

//==============================================================================
TEST (PendingControllerValues, ARestoreBeforeTheTimerKeepsTheRestoredValue)
{
    // The learned controller moves the cutoff to 20 Hz; the blob then restores its own value.
    struct Row
    {
        const char* name;
        float saved;
    };
    // The second row matters because a restored value equal to the pending one must still be kept.
    const Row rows[] = {
        { "restored value differs from the pending one", 500.0f },
        { "restored value equals the pending one", 20.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // h.send applies the controller at once. The pending value is handled later on the message
        // thread, and the restore in between must win over it.
        ProcessorHarness h;
        auto& p = h.processor;
        auto* cutoff = p.apvts.getParameter ("filterCutoff");
        setReal (p, "filterCutoff", row.saved);
        const auto blob = save (p);
        setReal (p, "filterCutoff", 500.0f);

        p.armMidiLearn ("filterCutoff");
        // Controller value 0 moves the learned cutoff to 20, the bottom of its range, as the next
        // check shows.
        h.send (cc (74, 0));
        EXPECT_FLOAT_EQ (real (p, "filterCutoff"), 20.0f);

        restore (p, blob);
        // Pumping messages lets pending work run before the checks.
        ProcessorHarness::pumpMessages (150);
        EXPECT_FLOAT_EQ (real (p, "filterCutoff"), row.saved);
        // The normalised value and the saved document must agree with the restored value, so no
        // layer still holds the pending 20.
        EXPECT_NEAR (cutoff->getValue(), cutoff->convertTo0to1 (row.saved), 1.0e-6f);
        EXPECT_NEAR (xmlOf (save (p))->getChildByAttribute ("id", "filterCutoff")->getDoubleAttribute ("value"),
                     row.saved, 1.0e-3);
    }
}

TEST (PendingControllerValues, AnAppliedPresetBeforeTheTimerKeepsThePresetValue)
{
    ProcessorHarness h;
    auto& p = h.processor;
    p.armMidiLearn ("drive");
    // cc 127 drives the learned parameter to the top of its range, 24, and 3 / 24 is the
    // normalised value checked after the apply.
    h.send (cc (20, 127));
    EXPECT_FLOAT_EQ (real (p, "drive"), 24.0f);

    p.applyPresetState (*document ({ { "drive", "3.0" } }));
    ProcessorHarness::pumpMessages (150);
    EXPECT_FLOAT_EQ (real (p, "drive"), 3.0f);
    EXPECT_FLOAT_EQ (p.apvts.getParameter ("drive")->getValue(), 3.0f / 24.0f);
    // Applying a preset clears dirty, and the late pending value must not set it again.
    EXPECT_FALSE (p.presetDirty.load());

    // The controller still works afterwards.
    h.send (cc (20, 0));
    ProcessorHarness::pumpMessages (150);
    EXPECT_FLOAT_EQ (real (p, "drive"), 0.0f);
    // A new controller move after the pump marks the preset dirty, as any knob change does.
    EXPECT_TRUE (p.presetDirty.load());
}

TEST (PendingControllerValues, ARestoreMakesTheNextBlockReleaseTheVoice)
{
    ProcessorHarness h;
    auto& p = h.processor;
    h.send (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    h.send (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100));
    EXPECT_EQ (p.heldCount, 2);

    // Restoring even the processor's own state requests a reset. The next processed block then
    // drops the held notes and sets the engine's current note to -1.
    restore (p, save (p));
    EXPECT_TRUE (p.resetRequested.load());
    h.process();
    EXPECT_FALSE (p.resetRequested.load());
    EXPECT_EQ (p.heldCount, 0);
    EXPECT_EQ (p.engine.currentNote, -1);
}

//==============================================================================
TEST (Programs, TheOneProgramIsNamedAfterThePresetOrTheProduct)
{
    VorlansAudioProcessor processor;
    // A single program whose name follows the preset name and falls back to the fixed product name
    // when that name is empty. Any other index gives an empty string.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "init clean");

    processor.setPresetName ("my bass");
    EXPECT_EQ (processor.getProgramName (0), "my bass");

    processor.setPresetInfo ({}, {});
    EXPECT_EQ (processor.getProgramName (0), "Vorlans");
    EXPECT_EQ (processor.getProgramName (1), "");

    // Selecting program 0 leaves the program count at one.
    processor.setCurrentProgram (0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
}
