// Documents from outside (host state blobs, preset files, embedded resources) that JUCE's
// parser or the parameter tree mishandle, through every path that reads them.

#include "shared/GuardedXml.h"
#include "support/LogCapture.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

using namespace vorlans;

namespace
{
std::string repeated (const std::string& piece, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += piece;

    return result;
}

std::string manyAttributes (int count)
{
    std::string result = "<PARAMS";

    for (int i = 0; i < count; ++i)
        result += " a" + std::to_string (i) + "=\"1\"";

    return result + "><PARAM id=\"drive\" value=\"4.0\"/></PARAMS>";
}

/** Elements of every kind JUCE would carry into later saves, each with many attributes, all
    within the reader's limits. */
std::string heavyButWithinLimits()
{
    std::string attributes;

    for (int i = 0; i < 60; ++i)
        attributes += " x" + std::to_string (i) + "=\"" + std::string (20, 'v') + "\"";

    return "<PARAMS><PARAM id=\"drive\" value=\"4.0\"" + attributes + "/>" + repeated ("<JUNK" + attributes + "/>", 120)
           + "</PARAMS>";
}

struct Row
{
    const char* name;
    std::string text;
    bool refused;
    std::map<juce::String, float> expected;
};

/** The hostile documents and their kin. Refused ones change nothing; the others set exactly
    the listed values (every other parameter takes its default). */
std::vector<Row> hostileDocuments()
{
    return {
        { "processing instruction inside the root (JUCE loops forever)", "<PARAMS><?x?>z</PARAMS>", true, {} },
        { "self-referencing DTD entity (JUCE recurses until the stack overflows)",
          "<!DOCTYPE PARAMS [<!ENTITY a \"&a;&a;\">]><PARAMS><PARAM id=\"drive\" value=\"&a;\"/></PARAMS>",
          true,
          {} },
        { "2000 nested elements (overflow a 512 KB host thread)",
          "<PARAMS>" + repeated ("<UISTATE>", 2000) + repeated ("</UISTATE>", 2000) + "</PARAMS>",
          true,
          {} },
        { "invalid UTF-8 in a closing tag (JUCE reads past the buffer)",
          "<PARAMS><PARAM id=\"drive\" value=\"3.0\"></PARAM\xc3></PARAMS>",
          true,
          {} },
        { "a megabyte of attributes", manyAttributes (100000), true, {} },
        { "a parameter's id on the view state",
          "<PARAMS><PARAM id=\"outputGain\" value=\"-6.0\"/><UISTATE id=\"outputGain\" presetName=\"x\"/></PARAMS>",
          false,
          { { "outputGain", -6.0f } } },
        { "a parameter's id on the learn table",
          "<PARAMS><PARAM id=\"filterCutoff\" value=\"800.0\"/><MIDILEARN id=\"filterCutoff\"><MAP cc=\"3\" param=\"drive\"/></MIDILEARN></PARAMS>",
          false,
          { { "filterCutoff", 800.0f } } },
        { "a parameter's id on an unknown element only",
          "<PARAMS><OTHER id=\"drive\" value=\"9.0\"/></PARAMS>",
          false,
          { { "drive", 0.0f } } },
        { "PARAM nested inside another element",
          "<PARAMS><OTHER><PARAM id=\"drive\" value=\"9.0\"/></OTHER></PARAMS>",
          false,
          { { "drive", 0.0f } } },
        { "duplicate PARAM elements: the first counts",
          "<PARAMS><PARAM id=\"drive\" value=\"3.0\"/><PARAM id=\"drive\" value=\"5.0\"/></PARAMS>",
          false,
          { { "drive", 3.0f } } },
        { "duplicate value attributes: the first counts",
          "<PARAMS><PARAM id=\"drive\" value=\"3.0\" value=\"5.0\"/></PARAMS>",
          false,
          { { "drive", 3.0f } } },
        { "duplicate id attributes: the first counts",
          "<PARAMS><PARAM id=\"drive\" id=\"filterReso\" value=\"0.5\"/></PARAMS>",
          false,
          { { "drive", 0.5f }, { "filterReso", 0.0f } } },
        { "a value the range clamps is applied and saved clamped",
          "<PARAMS><PARAM id=\"osc2Level\" value=\"-90.0\"/><PARAM id=\"filterCutoff\" value=\"1e30\"/></PARAMS>",
          false,
          { { "osc2Level", -60.0f }, { "filterCutoff", 20000.0f } } },
        { "values that are not finite take the default",
          "<PARAMS><PARAM id=\"drive\" value=\"nan\"/><PARAM id=\"outputGain\" value=\"-inf\"/><PARAM id=\"filterReso\" value=\"1e999\"/></PARAMS>",
          false,
          { { "drive", 0.0f }, { "outputGain", -6.0f }, { "filterReso", 0.0f } } },
        { "values that are not numbers take the default, as values that are not finite do",
          "<PARAMS><PARAM id=\"filterCutoff\" value=\"abc\"/><PARAM id=\"outputGain\" value=\"\"/>"
          "<PARAM id=\"lfo1Rate\" value=\"0x10\"/><PARAM id=\"osc2Level\" value=\"-3 dB\"/>"
          "<PARAM id=\"drive\" value=\" 2.5e0 \"/><PARAM id=\"filterReso\" value=\".5\"/></PARAMS>",
          false,
          { { "filterCutoff", 20000.0f },
            { "outputGain", -6.0f },
            { "lfo1Rate", 1.0f },
            { "osc2Level", -60.0f },
            { "drive", 2.5f },
            { "filterReso", 0.5f } } },
        { "unknown attributes, children, texts and IDs",
          "<PARAMS junk=\"1\"><PARAM id=\"drive\" value=\"2.0\" junk=\"2\"/>text<FOO bar=\"1\"><BAR/></FOO>"
          "<PARAM id=\"noSuchParameter\" value=\"1\"/><PARAM id=\"driveEnabled\" value=\"0\"/><!-- c --></PARAMS>",
          false,
          { { "drive", 2.0f }, { "driveMix", 0.0f } } },
        { "heavy documents within the limits", heavyButWithinLimits(), false, { { "drive", 4.0f } } },
        { "a PARAM without a value or without an id",
          "<PARAMS><PARAM id=\"drive\"/><PARAM value=\"7.0\"/></PARAMS>",
          false,
          { { "drive", 0.0f } } },
        { "a byte-order mark and a declaration",
          "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMS><PARAM id=\"drive\" value=\"6.5\"/></PARAMS>\n",
          false,
          { { "drive", 6.5f } } },
    };
}

/** Plays a note for a while: every sample must be finite. */
void expectFiniteOutput (ProcessorHarness& harness)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);

    for (int block = 0; block < 40; ++block)
    {
        const auto& buffer = harness.process (block == 0 ? midi : juce::MidiBuffer());

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "block " << block;
    }
}

/** A save holds one PARAM per parameter, each with just its id and the value that plays, and
    nothing else the document brought in; restoring it elsewhere plays and saves the same. */
void expectSavedIsPlayed (VorlansAudioProcessor& processor)
{
    const auto blob = save (processor);
    const auto xml = xmlOf (blob);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 0);

    int params = 0;

    for (const auto* child : xml->getChildIterator())
    {
        if (child->hasTagName ("UISTATE") || child->hasTagName ("MIDILEARN"))
            continue;

        ASSERT_TRUE (child->hasTagName ("PARAM")) << child->getTagName();
        ASSERT_EQ (child->getNumAttributes(), 2);
        const auto id = child->getStringAttribute ("id");
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        ++params;

        const auto text = child->getStringAttribute ("value");
        const float value = text.getFloatValue();
        EXPECT_TRUE (std::isfinite (value)) << id << " " << text;
        EXPECT_FLOAT_EQ (value, real (processor, id)) << id;
        EXPECT_GE (value, parameter->getNormalisableRange().start) << id;
        EXPECT_LE (value, parameter->getNormalisableRange().end) << id;
    }

    EXPECT_EQ (params, (int) processor.parameterList.size());
    EXPECT_LE (xml->getNumChildElements(), params + 2);

    VorlansAudioProcessor other;
    restore (other, blob);
    EXPECT_EQ (save (other), blob);
}

void expectValues (VorlansAudioProcessor& processor, const std::map<juce::String, float>& expected)
{
    for (const auto& [id, value] : expected)
        EXPECT_FLOAT_EQ (real (processor, id), value) << id;
}
} // namespace

TEST (HostileState, DocumentsThroughSetStateInformation)
{
    for (const auto& row : hostileDocuments())
    {
        SCOPED_TRACE (row.name);
        ProcessorHarness harness;
        auto& processor = harness.processor;
        setReal (processor, "drive", 11.0f);
        processor.ccToParam[20] = processor.findParameterIndex ("filterReso");
        processor.setPresetInfo ("kept", "user:/kept.xml");
        const auto before = save (processor);

        LogCapture log;
        restore (processor, blobOfText (row.text));

        if (row.refused)
        {
            EXPECT_EQ (save (processor), before);
            EXPECT_FALSE (processor.resetRequested.load());
            ASSERT_EQ (log.messages.size(), 1);
            EXPECT_TRUE (log.messages[0].startsWith ("host state: document refused: ")) << log.messages[0];
        }
        else
        {
            EXPECT_TRUE (log.messages.isEmpty()) << log.messages.joinIntoString ("\n");
            expectValues (processor, row.expected);
            EXPECT_TRUE (processor.resetRequested.load());
        }

        expectFiniteOutput (harness);
        expectSavedIsPlayed (processor);
    }
}

TEST (HostileState, DocumentsThroughThePresetPaths)
{
    const auto folder = juce::File::createTempFile ("hostile-presets");
    ASSERT_TRUE (folder.createDirectory());
    int fileNumber = 0;

    for (const auto& row : hostileDocuments())
    {
        SCOPED_TRACE (row.name);

        // An embedded document and a user preset file meet the same reader.
        const auto file = folder.getChildFile ("preset" + juce::String (fileNumber++) + ".xml");
        ASSERT_TRUE (file.replaceWithData (row.text.data(), row.text.size()));

        for (const bool fromFile : { false, true })
        {
            SCOPED_TRACE (fromFile ? "user preset file" : "embedded bytes");
            ProcessorHarness harness;
            auto& processor = harness.processor;
            setReal (processor, "drive", 11.0f);
            processor.presetDirty = true;
            const auto before = save (processor);

            LogCapture log;
            const auto document = fromFile ? vorlans::readGuardedXmlFile (file)
                                           : vorlans::readGuardedXml (row.text.data(), row.text.size(), "preset");

            if (row.refused)
            {
                EXPECT_EQ (document, nullptr);
                EXPECT_EQ (log.messages.size(), 1);
                EXPECT_EQ (save (processor), before);
            }
            else
            {
                ASSERT_NE (document, nullptr);
                EXPECT_TRUE (processor.applyPresetState (*document));
                EXPECT_TRUE (log.messages.isEmpty());
                expectValues (processor, row.expected);
                EXPECT_FALSE (processor.presetDirty.load());
            }

            expectFiniteOutput (harness);
            expectSavedIsPlayed (processor);
        }
    }

    folder.deleteRecursively();
}

TEST (HostileState, AnIdOnAnotherElementDoesNotCaptureTheParameter)
{
    // The tree used to bind the parameter to the last element with its id, then delete that
    // element on restore, so later edits never reached the saved state.
    struct Row
    {
        const char* name;
        const char* document;
        const char* id;
        float edited;
    };
    const Row rows[] = {
        { "view state", R"(<PARAMS><PARAM id="outputGain" value="-6.0"/><UISTATE id="outputGain"/></PARAMS>)",
          "outputGain", 3.0f },
        { "learn table", R"(<PARAMS><PARAM id="filterCutoff" value="900.0"/><MIDILEARN id="filterCutoff"/></PARAMS>)",
          "filterCutoff", 2500.0f },
        { "view state without a PARAM", R"(<PARAMS><UISTATE id="drive" value="9.0"/></PARAMS>)", "drive", 5.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ProcessorHarness harness;
        auto& processor = harness.processor;
        const std::string text (row.document);
        restore (processor, blobOfText (text));

        setReal (processor, row.id, row.edited);
        ProcessorHarness::pumpMessages (100);

        VorlansAudioProcessor other;
        restore (other, save (processor));
        EXPECT_FLOAT_EQ (real (other, row.id), row.edited);
        EXPECT_FLOAT_EQ (
            (float) xmlOf (save (processor))->getChildByAttribute ("id", row.id)->getDoubleAttribute ("value"),
            row.edited);
    }
}

TEST (HostileState, AHostValueThatIsNotFiniteIsNeverSaved)
{
    const char* ids[] = { "drive", "filterCutoff", "osc1Wave", "legato", "mod1Amount" };

    for (const auto* id : ids)
    {
        SCOPED_TRACE (id);
        ProcessorHarness harness;
        auto& processor = harness.processor;
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

        const auto xml = xmlOf (save (processor));
        const auto text = xml->getChildByAttribute ("id", id)->getStringAttribute ("value");
        const float defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        EXPECT_TRUE (std::isfinite (text.getFloatValue())) << text;
        EXPECT_FLOAT_EQ (text.getFloatValue(), defaultValue);

        // The processor's timer puts the default back into the parameter itself.
        ProcessorHarness::pumpMessages (100);
        EXPECT_FLOAT_EQ (real (processor, id), defaultValue);
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue());
        expectFiniteOutput (harness);
        expectSavedIsPlayed (processor);
    }
}

TEST (HostileState, TheDefaultPresetSavesItsClampedLevel)
{
    // init_clean.xml sets osc2Level to -90 against a range of -60..6.
    VorlansAudioProcessor processor;
    const auto xml = xmlOf (save (processor));
    EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", "osc2Level")->getDoubleAttribute ("value"), -60.0f);
    expectSavedIsPlayed (processor);
}
