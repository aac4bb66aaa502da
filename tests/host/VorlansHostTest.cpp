// Loads the built VST3 module the way a DAW does, through JUCE's own VST3 hosting.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstring>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include "support/ByteBlocks.h"
#include "support/DamagedPngs.h"

namespace
{
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

class HostedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const juce::File bundle (juce::File (VORLANS_VST3_BUNDLE).getFullPathName());
        ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());
        ASSERT_EQ (types.size(), 1);
        description = *types[0];

        juce::String error;
        instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    /** The plug-in's own parameters come first; the wrapper appends bypass and MIDI controllers. */
    juce::AudioProcessorParameter* ownParameter (int index) const { return instance->getParameters()[index]; }

    juce::AudioProcessorParameter* findParameter (const juce::String& name) const
    {
        for (int i = 0; i < 90; ++i)
            if (ownParameter (i)->getName (100) == name)
                return ownParameter (i);
        return nullptr;
    }

    float render (int blocks, juce::MidiBuffer& firstBlockMidi)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            juce::MidiBuffer empty;
            instance->processBlock (buffer, b == 0 ? firstBlockMidi : empty);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const float s = buffer.getSample (ch, i);
                    EXPECT_TRUE (std::isfinite (s));
                    peak = std::max (peak, std::abs (s));
                }
        }
        return peak;
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F (HostedPlugin, DescribesItselfAsTheVorlansSynth)
{
    EXPECT_EQ (description.name, "Vorlans");
    EXPECT_EQ (description.manufacturerName, "Palvo Dusmor");
    EXPECT_EQ (description.version, "0.2.38");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (HostedPlugin, ExposesItsNinetyParametersFirstAndInOrder)
{
    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), 90);

    const std::pair<int, const char*> samples[] = {
        { 0, "osc 1 wave" },
        { 10, "osc 1 sync" },
        { 33, "sub" },
        { 41, "vel\xe2\x86\x92"
              "drive" },
        { 47, "cutoff" },
        { 60, "glide" },
        { 71, "sync bpm" },
        { 74, "mod 1 src" },
        { 89, "mod 4 curve" },
    };

    for (const auto& [index, name] : samples)
        EXPECT_EQ (parameters[index]->getName (100), juce::String::fromUTF8 (name)) << index;

    // The wrapper's own parameters (bypass, MIDI controllers) come after ours.
    EXPECT_NE (parameters[90]->getName (100), "osc 1 wave");

    auto* cutoff = findParameter ("cutoff");
    ASSERT_NE (cutoff, nullptr);
    EXPECT_FLOAT_EQ (cutoff->getDefaultValue(), 1.0f);
}

TEST_F (HostedPlugin, PlaysMidiIntoFiniteStereoOutput)
{
    instance->prepareToPlay (48000.0, 512);
    ASSERT_EQ (instance->getTotalNumOutputChannels(), 2);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 110), 10);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 100);
    EXPECT_GT (render (20, midi), 0.01f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer none;
    instance->processBlock (empty, none);
    instance->releaseResources();
}

TEST_F (HostedPlugin, RoundTripsItsState)
{
    auto* drive = findParameter ("drive");
    auto* model = findParameter ("filter model");
    ASSERT_NE (drive, nullptr);
    ASSERT_NE (model, nullptr);

    drive->setValueNotifyingHost (0.75f);
    model->setValueNotifyingHost (1.0f);

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 8u);

    drive->setValueNotifyingHost (0.0f);
    model->setValueNotifyingHost (0.0f);

    instance->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (drive->getValue(), 0.75f, 1e-5f);
    EXPECT_NEAR (model->getValue(), 1.0f, 1e-5f);

    juce::MemoryBlock again;
    instance->getStateInformation (again);
    EXPECT_EQ (again, state);
}

namespace
{
/** A host's saved state of the instance (JUCE's host keeps the component's state in base64
    under "IComponent") with the component's state bytes replaced. */
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* element = document != nullptr ? document->getChildByName ("IComponent") : nullptr;

    if (element == nullptr)
        return {};

    element->deleteAllTextElements();
    element->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*document, result);
    return result;
}

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (auto* element = document != nullptr ? document->getChildByName ("IComponent") : nullptr)
        component.fromBase64Encoding (element->getAllSubText());

    return component;
}
} // namespace

TEST_F (HostedPlugin, AComponentStateWhosePrivateSectionDoesNotFitChangesNothing)
{
    // JUCE's wrapper ends the component's state with its own section: a zero word, the
    // section, its size as a 64-bit word, then "JUCEPrivateData". Its unpatched reader
    // trusted that size and read outside the state.
    const juce::String magic ("JUCEPrivateData");
    auto* drive = findParameter ("drive");
    ASSERT_NE (drive, nullptr);

    drive->setValueNotifyingHost (0.75f);
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    const auto component = componentStateOf (saved);
    ASSERT_GT (component.getSize(), (size_t) magic.length() + 16);

    // The size field is written in the machine's order, little-endian here.
    auto withSize = [&] (juce::MemoryBlock bytes, juce::int64 size)
    {
        auto* field = static_cast<char*> (bytes.getData()) + bytes.getSize() - (size_t) magic.length() - 8;
        std::memcpy (field, &size, 8);
        return bytes;
    };

    // 44 bytes of anything, a size field and the name: the 67 bytes that crashed a host.
    juce::MemoryBlock short67 (44, true);
    const juce::int64 gigabyte = 1 << 30;
    short67.append (&gigabyte, 8);
    short67.append (magic.toRawUTF8(), (size_t) magic.length());
    ASSERT_EQ (short67.getSize(), 67u);

    const auto ownSize = (juce::int64) (component.getSize() - (size_t) magic.length() - 16);

    struct Row
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    const Row rows[] = {
        { "67 bytes that say 1 GB", short67 },
        { "1 GB", withSize (component, gigabyte) },
        { "negative", withSize (component, -5) },
        { "one byte more than the state holds", withSize (component, ownSize + 1) },
    };

    drive->setValueNotifyingHost (0.25f);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto hostile = withComponentState (saved, row.bytes);
        ASSERT_GT (hostile.getSize(), 0u);
        instance->setStateInformation (hostile.getData(), (int) hostile.getSize());
        EXPECT_NEAR (drive->getValue(), 0.25f, 1e-5f);
    }

    // The section as the wrapper writes it still restores.
    instance->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (drive->getValue(), 0.75f, 1e-5f);
}

namespace
{
const juce::String privateMagic ("JUCEPrivateData");

/** JUCE's private section of a component state: the bytes between the zero word after the
    plug-in's own state and the section's size field. */
juce::MemoryBlock privateSectionOf (const juce::MemoryBlock& component)
{
    const auto* bytes = static_cast<const char*> (component.getData());
    juce::int64 size = 0;
    std::memcpy (&size, bytes + component.getSize() - (size_t) privateMagic.length() - 8, 8);
    return { bytes + component.getSize() - (size_t) privateMagic.length() - 8 - (size_t) size, (size_t) size };
}

/** The component state with its private section replaced, sized as the wrapper sizes it. */
juce::MemoryBlock withPrivateSection (const juce::MemoryBlock& component, const juce::MemoryBlock& section)
{
    const auto ownSize =
        component.getSize() - (size_t) privateMagic.length() - 16 - privateSectionOf (component).getSize();
    juce::MemoryBlock result (component.getData(), ownSize);
    const juce::int64 zero = 0, size = (juce::int64) section.getSize();
    result.append (&zero, 8);
    result.append (section.getData(), section.getSize());
    result.append (&size, 8);
    result.append (privateMagic.toRawUTF8(), (size_t) privateMagic.length());
    return result;
}

void append (juce::MemoryBlock& block, const juce::MemoryBlock& more)
{
    block.append (more.getData(), more.getSize());
}

juce::MemoryBlock sectionWithBypass (bool bypassed)
{
    juce::ValueTree tree (privateMagic);
    tree.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

/** Sections that JUCE's own reader (ValueTree::readFromData) trusted. */
std::vector<std::pair<const char*, juce::MemoryBlock>> hostileSections()
{
    std::vector<std::pair<const char*, juce::MemoryBlock>> rows;
    const juce::MemoryBlock type (privateMagic.toRawUTF8(), (size_t) privateMagic.length() + 1);

    // A count is a byte giving its length, then that many little-endian bytes.
    auto properties = type;
    append (properties, bytesOf ({ 4, 0xff, 0xff, 0xff, 0x7f }));
    rows.emplace_back ("2^31 - 1 properties (over 80 s in a loop)", properties);

    auto children = type;
    append (children, bytesOf ({ 0, 4, 0xff, 0xff, 0xff, 0x7f }));
    rows.emplace_back ("2^31 - 1 children (8 GB asked for at once)", children);

    // Each level: a type "a", no properties, one child.
    juce::MemoryBlock trees;
    const auto level = bytesOf ({ 'a', 0, 0, 1, 1 });

    for (int i = 0; i < 300000; ++i)
        trees.append (level.getData(), level.getSize());

    rows.emplace_back ("300,000 nested trees (the stack overflows)", trees);

    // One property whose value is an array holding an array holding an array...
    auto arrays = type;
    append (arrays, bytesOf ({ 1, 1, 'B', 0 }));
    const auto array = bytesOf ({ 1, 5, 7, 1, 1 });

    for (int i = 0; i < 300000; ++i)
        arrays.append (array.getData(), array.getSize());

    rows.emplace_back ("300,000 nested arrays (the stack overflows)", arrays);

    auto runsOut = type;
    append (runsOut, bytesOf ({ 1, 1, 'B', 0, 1, 100, 5, 'x' }));
    rows.emplace_back ("a string longer than the section", runsOut);

    return rows;
}
} // namespace

TEST_F (HostedPlugin, APrivateSectionThatWouldHangOrOverflowIsRefusedAndTheRestRestores)
{
    auto* drive = findParameter ("drive");
    ASSERT_NE (drive, nullptr);

    drive->setValueNotifyingHost (0.75f);
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    const auto component = componentStateOf (saved);

    // The wrapper keeps its bypass in the section: it is what shows that a section was read.
    auto bypassSaved = [this]
    {
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        const auto section = privateSectionOf (componentStateOf (state));
        return (bool) juce::ValueTree::readFromData (section.getData(), section.getSize()).getProperty ("Bypass");
    };

    auto restore = [&] (const juce::MemoryBlock& section)
    {
        const auto state = withComponentState (saved, withPrivateSection (component, section));
        ASSERT_GT (state.getSize(), 0u);
        instance->setStateInformation (state.getData(), (int) state.getSize());
    };

    restore (sectionWithBypass (true));
    ASSERT_TRUE (bypassSaved());

    for (const auto& [name, section] : hostileSections())
    {
        SCOPED_TRACE (name);
        drive->setValueNotifyingHost (0.25f);
        restore (section);
        EXPECT_NEAR (drive->getValue(), 0.75f, 1e-5f) << "the plug-in's own state is restored";
        EXPECT_TRUE (bypassSaved()) << "the section is refused: the bypass stays";
    }

    restore (sectionWithBypass (false));
    EXPECT_FALSE (bypassSaved());
}

TEST_F (HostedPlugin, ListsOneProgramNamedAfterTheDefaultPreset)
{
    // JUCE's host reads program names only through a program-change parameter, which a
    // plug-in with one program does not have; validators ask the component's unit
    // information, as here, and refuse a program without a name.
    auto* component = static_cast<Steinberg::Vst::IComponent*> (instance->getPlatformSpecificData());
    ASSERT_NE (component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)),
               Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);

    EXPECT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultOk);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (name))),
               "init clean");
    units->release();
}

TEST (HostedCopy, OpensItsEditorOverDamagedPreviewsInItsBundle)
{
    // An interrupted copy of the bundle leaves its previews cut short. The editor's browser
    // decodes the first row's preview as the editor opens; JUCE's own PNG reader crashed the
    // host there.
    const juce::File bundle (juce::File (VORLANS_VST3_BUNDLE).getFullPathName());
    const auto top = juce::File::createTempFile ("vorlans-host");
    ASSERT_TRUE (top.createDirectory());
    const auto copy = top.getChildFile ("Vorlans.vst3");
    ASSERT_TRUE (bundle.copyDirectoryTo (copy));

    const auto previews = copy.getChildFile ("Contents").getChildFile ("presets").getChildFile ("previews");
    const auto files = previews.findChildFiles (juce::File::findFiles, false, "*.png");
    ASSERT_EQ (files.size(), 64);

    // Nothing around the working directory holds previews: the bundle's are the ones found.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    const auto work = top.getChildFile ("work");
    ASSERT_TRUE (work.createDirectory());
    work.setAsCurrentWorkingDirectory();

    juce::VST3PluginFormat format;

    for (const auto& damaged : damagedPngs::damagedFrom (damagedPngs::validPng()))
    {
        SCOPED_TRACE (damaged.name);

        for (const auto& file : files)
            ASSERT_TRUE (file.replaceWithData (damaged.bytes.getData(), damaged.bytes.getSize()));

        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, copy.getFullPathName());
        ASSERT_EQ (types.size(), 1);

        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;

        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
        editor.reset();
    }

    previous.setAsCurrentWorkingDirectory();
    top.deleteRecursively();
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
