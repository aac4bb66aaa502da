/*
 * Checks that cleanPresetName drops control characters, noncharacters and lone surrogates, trims
 * white space, and cuts to maxPresetNameLength characters. It also checks that both processor
 * setters store names through that cleaning, so a saved state restores them unchanged and logs
 * nothing. The last case restores a state written with an oversized name and source.
 */
#include "processor/PresetName.h"
#include "processor/VorlansAudioProcessor.h"

#include "support/LogCapture.h"
#include "support/StateBlobs.h"

#include <gtest/gtest.h>

using namespace vorlans;

namespace
{
// Puts one code point between two literal parts, so values a narrow literal cannot carry, such as
// a lone surrogate or U+FFFE, can be built.
juce::String withCharacter (const char* before, juce::juce_wchar c, const char* after)
{
    return juce::String (before) + juce::String::charToString (c) + after;
}

const juce::String cjk = juce::String::fromUTF8 ("\xe4\xbd\x8e"); // one CJK character, three bytes
} // namespace

// Trimming comes after dropping and after the cut. So " \x01 " + U+0085 + " x  " loses two
// controls and trims to "x". The maxPresetNameLength - 1 x's plus " yz" is cut to end in a space,
// which is then removed.
TEST (PresetName, DropsWhatTheReadersRefuseTrimsAndCuts)
{
    struct Row
    {
        const char* name;
        juce::String in, kept;
    };

    const Row rows[] = {
        { "plain", "Murk Line", "Murk Line" },
        { "escape pasted with a colour code", "Bass\x1b[31m", "Bass[31m" },
        { "U+0001", withCharacter ("A", 0x01, "B"), "AB" },
        { "tab, line feed and carriage return", "Sub\tBass\r\nLine", "SubBassLine" },
        { "DEL and a C1 control", withCharacter ("x", 0x7f, "") + withCharacter ("", 0x85, "y"), "xy" },
        { "U+FFFE and U+FFFF", withCharacter ("Wide", 0xfffe, "") + withCharacter ("", 0xffff, "Bass"), "WideBass" },
        { "a lone surrogate", withCharacter ("a", 0xd800, "b"), "ab" },
        { "white space at both ends, also behind a control", withCharacter (" \x01 ", 0x85, " x  "), "x" },
        { "markup and quotes stay", "<a href=\"x\">&amp;'", "<a href=\"x\">&amp;'" },
        { "letters of other scripts and above the basic plane stay",
          juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9 \xe4\xbd\x8e\xe9\x9f\xb3 \xf0\x9f\x8e\xb9"),
          juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9 \xe4\xbd\x8e\xe9\x9f\xb3 \xf0\x9f\x8e\xb9") },
        { "86,000 CJK characters", juce::String::repeatedString (cjk, 86000),
          juce::String::repeatedString (cjk, maxPresetNameLength) },
        { "259,000 double quotes", juce::String::repeatedString ("\"", 259000),
          juce::String::repeatedString ("\"", maxPresetNameLength) },
        { "a cut that leaves a space last", juce::String::repeatedString ("x", maxPresetNameLength - 1) + " yz",
          juce::String::repeatedString ("x", maxPresetNameLength - 1) },
        { "only controls", "\x01\x02\x1b", "" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (cleanPresetName (row.in), row.kept) << row.name;
}

TEST (PresetName, EveryNameSetReadsBackFromTheStateItIsSavedIn)
{
    const juce::String names[] = {
        "Bass\x1b[31m",
        withCharacter ("A", 0x01, "B"),
        withCharacter ("Wide", 0xfffe, "Bass"),
        juce::String::repeatedString (cjk, 86000),
        juce::String::repeatedString ("\"", 259000),
        juce::String::repeatedString (juce::String::charToString (0x10ffff), 1000),
    };

    for (const auto& name : names)
    {
        // Only the first 12 characters label the trace, since some names run to hundreds of
        // thousands of characters.
        SCOPED_TRACE (name.substring (0, 12).toStdString());

        // Both setters must clean the name the same way.
        for (const bool withInfo : { false, true })
        {
            VorlansAudioProcessor processor;

            if (withInfo)
                processor.setPresetInfo (name, "user:/presets/x.xml");
            else
                processor.setPresetName (name);

            const auto kept = processor.getPresetName();
            EXPECT_EQ (kept, cleanPresetName (name));

            const auto blob = save (processor);
            VorlansAudioProcessor later;
            // Collects log output during restore; an empty list shows the saved name raised no
            // complaint when read back.
            LogCapture log;
            restore (later, blob);
            EXPECT_TRUE (log.messages.isEmpty()) << log.messages.joinIntoString ("\n");
            EXPECT_EQ (later.getPresetName(), kept);
        }
    }
}

TEST (PresetName, ARestoredStateKeepsItsNameInsideWhatTheReadersTake)
{
    // An older version kept any name it was given; a state it saved still loads, and what
    // this one saves from it loads again.
    const auto name = juce::String::repeatedString ("'", 200000);
    // 5006 characters in all.
    const auto source = "user:/" + juce::String::repeatedString ("s", 5000);
    const auto text = "<PARAMS><UISTATE presetName=\"" + name + "\" presetSource=\"" + source
                      + "\" presetDirty=\"1\" activeView=\"2\"/></PARAMS>";

    VorlansAudioProcessor processor;
    // blobOfText turns this XML into a saved-state blob, as a state holding the uncut name and
    // source.
    restore (processor, blobOfText (text.toStdString()));
    // The name is cut to the limit on restore, while the overlong source is dropped to empty.
    EXPECT_EQ (processor.getPresetName(), juce::String::repeatedString ("'", maxPresetNameLength));
    EXPECT_EQ (processor.getPresetSource(), "") << "longer than any path";
    EXPECT_TRUE (processor.presetDirty.load());

    VorlansAudioProcessor later;
    LogCapture log;
    // Saving the cut state and restoring it into a second processor must log nothing and keep the
    // same name.
    restore (later, save (processor));
    EXPECT_TRUE (log.messages.isEmpty()) << log.messages.joinIntoString ("\n");
    EXPECT_EQ (later.getPresetName(), processor.getPresetName());
}
