// What the program writes, it reads back: the input is a preset name as a user could paste it
// into the rename field or the naming alert, and values for the parameters. The name and
// the values go in through the processor as the editor hands them over; the host state and
// the user preset file written from them must then read back to the same name and values.

#include "FuzzSupport.h"

#include "processor/PresetName.h"
#include "ui/presets/UserPresetActions.h"
#include "ui/presets/UserPresets.h"

#include <cstdlib>
#include <vector>

namespace
{
/** Failed writes are the target's to report; no window is opened. */
struct NoDialogs : vorlans::ui::PresetDialogs
{
    void tellWriteFailed (const juce::File&, const juce::String&) override
    {
        fuzz::fail ("a user preset was not written");
    }
};

/** A name from the bytes. The first picks how the rest is read: as UTF-8 (invalid sequences
    included), as code points of three bytes each (controls, noncharacters and surrogates
    included), or as a short piece repeated into a very long name. */
juce::String nameFrom (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};

    const auto mode = data[0] % 3;
    ++data;
    --size;

    if (mode == 0)
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);

    juce::String name;

    for (std::size_t i = 0; i + 3 <= size; i += 3)
    {
        const auto code =
            ((juce::uint32) data[i] | (juce::uint32) data[i + 1] << 8 | (juce::uint32) data[i + 2] << 16) % 0x110000u;
        name += juce::String::charToString ((juce::juce_wchar) (code == 0 ? 1 : code));
    }

    if (mode == 2 && name.isNotEmpty())
        name = juce::String::repeatedString (name, 300000 / name.length() + 1);

    return name;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();

    // The per-user folder (user presets) lies in a folder of this process.
    const auto home = fuzz::inputFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // One instance each for the whole run: a restore or a load replaces all of their state.
    static auto* processor = fuzz::preparedProcessor().release();
    static auto* other = new vorlans::VorlansAudioProcessor();

    // One byte of value for each parameter, as far as the input goes, then the name.
    const auto& parameters = processor->parameterList;
    const auto valueBytes = std::min (size, parameters.size());

    for (std::size_t i = 0; i < valueBytes; ++i)
        parameters[i]->setValueNotifyingHost (data[i] / 255.0f);

    const auto typed = nameFrom (data + valueBytes, size - valueBytes);
    processor->setPresetName (typed);
    const auto name = processor->getPresetName();

    if (name != vorlans::cleanPresetName (typed) || name.length() > vorlans::maxPresetNameLength)
        fuzz::fail ("the processor keeps a name other than the cleaned one");

    // The host state.
    const auto blob = fuzz::save (*processor);
    other->setPresetName ("not restored");
    other->setStateInformation (blob.getData(), (int) blob.getSize());

    if (other->getPresetName() != name)
        fuzz::fail ("a saved name does not read back from the host state");

    fuzz::expectSavedIsPlayed (*processor);

    std::vector<float> restored;

    for (const auto* parameter : other->parameterList)
        restored.push_back (parameter->getValue());

    // A user preset saved under the name, and loaded again.
    if (name.isEmpty())
        return 0;

    vorlans::ui::UserPresetActions saving (*processor, std::make_unique<NoDialogs>());

    if (! saving.writeUserPresetFile (typed))
        fuzz::fail ("a user preset was not written");

    const auto file = vorlans::ui::userPresetFileFor (name);
    vorlans::ui::UserPresetActions loading (*other);
    other->setPresetName ("not loaded");

    if (! loading.loadUserPresetFile (file) || other->getPresetName() != name)
        fuzz::fail ("a saved user preset does not load back under its name");

    // The file holds the values as the state does, as text: they read back alike.
    for (std::size_t i = 0; i < restored.size(); ++i)
        if (other->parameterList[i]->getValue() != restored[i])
            fuzz::fail ("a loaded user preset does not play what the host state restores");

    file.deleteFile();
    return 0;
}
