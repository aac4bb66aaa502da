#pragma once

#include "ui/frame/Editor.h"

#include "support/PaletteGuard.h"
#include "support/ProcessorHarness.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

/** A prepared processor and its editor under a temporary home folder, with the debug grid
    variable cleared. Tests that need stored settings write them before open(). */
struct EditorFixture : ::testing::Test
{
    EditorFixture() { unsetenv ("VORLANS_DEBUG_GRID"); }

    ~EditorFixture() override { editor.reset(); }

    vorlans::ui::Editor& open()
    {
        editor = std::make_unique<vorlans::ui::Editor> (harness.processor);
        return *editor;
    }

    /** An editor on a catalogue or with dialogs of the test's own. */
    vorlans::ui::Editor& open (vorlans::ui::Editor::Setup setup)
    {
        editor = std::make_unique<vorlans::ui::Editor> (harness.processor, std::move (setup));
        return *editor;
    }

    /** Shows or hides the layout grid as the user does, with Ctrl+Shift+G. */
    static void showGrid (vorlans::ui::Editor& e, bool on)
    {
        const juce::KeyPress key ('G', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 'G');

        if (e.isDebugGridShown() != on)
            e.keyPressed (key);

        ASSERT_EQ (e.isDebugGridShown(), on);
    }

    vorlans::VorlansAudioProcessor& processor() { return harness.processor; }

    /** Sets a parameter as a user edit would: one gesture with host notification. */
    void edit (const juce::String& parameterId, float normalisedValue)
    {
        auto* parameter = processor().apvts.getParameter (parameterId);
        ASSERT_NE (parameter, nullptr) << parameterId;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalisedValue);
        parameter->endChangeGesture();
    }

    void setChoice (const juce::String& parameterId, int index)
    {
        auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (processor().apvts.getParameter (parameterId));
        ASSERT_NE (parameter, nullptr) << parameterId;
        edit (parameterId, parameter->convertTo0to1 ((float) index));
    }

    // An editor applies the stored theme to the process-wide palette; the next test
    // starts from the colours this one found.
    PaletteGuard palette;
    TemporaryHome home;
    ProcessorHarness harness;
    std::unique_ptr<vorlans::ui::Editor> editor;
};
