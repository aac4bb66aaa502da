#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorlans::ui
{
/** The user-preset folder "User" inside the program's folder; not created. */
juce::File userPresetFolder();

/** The file-name stem for a preset name: trimmed, letters, digits, space, '-', '.' and '_'
    kept, every other character replaced by '_'; "preset" when nothing is left. A leading
    dot becomes '_' (no hidden files), and the stem is cut to maxPresetFileStemBytes of
    UTF-8 at a character boundary so that every file system takes the name. */
juce::String sanitisePresetFileName (const juce::String& name);

/** The longest stem, in UTF-8 bytes. With ".xml", and with the hidden temporary file a
    save writes first, it stays inside the 143 bytes of the tightest common file system
    (an encrypted home folder); most allow 255. */
constexpr int maxPresetFileStemBytes = 100;

/** The file a preset of this display name is saved to, in the user-preset folder. */
juce::File userPresetFileFor (const juce::String& displayName);

/** The preset source of a user preset: "user:" and the file's full path. */
juce::String userPresetSource (const juce::File& file);
/** Whether a preset source names a user's preset file. */
bool isUserPresetSource (const juce::String& source);
/** The file a user preset source names. */
juce::File userPresetFileOf (const juce::String& source);

/** Reads a file as a preset document through the guarded reader. Null, with one log line
    and the reason in why (when given), when the reader refuses it (not a regular file, over
    its limits, UTF-16 or other text that is not UTF-8, markup JUCE's parser cannot take) or
    it does not parse; whether it is a parameter state is the processor's to say. */
std::unique_ptr<juce::XmlElement> readUserPresetDocument (const juce::File& file, juce::String* why = nullptr);

/** What the user is told when a user preset is not loaded: the file's name and the reason
    (as readUserPresetDocument gives it) in plain words. */
juce::String presetNotLoadedText (const juce::File& file, const juce::String& why);

/** The name a loaded user preset takes: the root's "displayName" when present (even empty),
    else the file name without its extension. */
juce::String userPresetDisplayName (const juce::XmlElement& document, const juce::File& file);

/** Writes a preset document as UTF-8 text with "\r\n" line ends, replacing the file only once
    the whole text is on disk, so a failed write leaves an older file as it was. */
juce::Result writeUserPresetDocument (const juce::XmlElement& document, const juce::File& file);

//==============================================================================
/** The windows of the user-preset operations: the file dialog, the naming alert, the
    question before replacing another preset's file and the notice of a failed write. Each
    answer arrives later on the message thread; the windows are deleted once answered. */
class PresetDialogs
{
public:
    virtual ~PresetDialogs() = default;

    /** The file dialog "Load Vorlans preset"; the answer is the empty file when cancelled. */
    virtual void chooseFileToLoad (const juce::File& folder, std::function<void (juce::File)> answer);
    /** The alert "Save preset"; the answer is the trimmed name, empty when cancelled. */
    virtual void askForName (const juce::String& initialName, std::function<void (juce::String)> answer);
    /** Asks before replacing the file of another preset; the answer is true to replace. */
    virtual void confirmReplace (const juce::File& file, std::function<void (bool)> answer);
    /** Tells that the preset could not be written. */
    virtual void tellWriteFailed (const juce::File& file, const juce::String& reason);
};
} // namespace vorlans::ui
