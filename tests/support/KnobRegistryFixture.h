#pragma once

#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/widgets/matrix/KnobWiring.h"

#include "support/ProcessorHarness.h"
#include "support/TemporaryHome.h"
#include "support/TestKnob.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <vector>

/** The knob registry's tests, beside one synth page's cutoff and drive knobs inside a
    component standing in for their editor: matrix slots set through the parameters and the
    outputs the audio thread publishes. The registry is process-wide: each test starts from
    a pruned one. */
class KnobRegistry : public ::testing::Test
{
protected:
    KnobRegistry()
    {
        unsetenv ("VORLANS_DEBUG_GRID");
        vorlans::ui::matrix::pruneKnobRegistry();
        page.addChildComponent (cutoff);
        page.addChildComponent (drive);
    }

    struct Slot
    {
        int source, destination;
        float amount;
    };

    static void setParameter (vorlans::VorlansAudioProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** Sets slots 1.. in order and clears the rest. */
    static void setSlots (vorlans::VorlansAudioProcessor& processor, std::initializer_list<Slot> slots)
    {
        std::vector<Slot> all (slots);
        all.resize (4, { 0, 0, 0.0f });

        for (int n = 1; n <= 4; ++n)
        {
            const auto& slot = all[(size_t) n - 1];
            setParameter (processor, "mod" + juce::String (n) + "Source", (float) slot.source);
            setParameter (processor, "mod" + juce::String (n) + "Dest", (float) slot.destination);
            setParameter (processor, "mod" + juce::String (n) + "Amount", slot.amount);
        }
    }

    /** What the audio thread last published for each slot. */
    static void publishSlotOutputs (vorlans::VorlansAudioProcessor& processor, std::array<float, 4> outputs)
    {
        for (size_t i = 0; i < outputs.size(); ++i)
            processor.engine.slotOutputs[i].store (outputs[i]);
    }

    /** The cutoff and drive knobs of one synth page, wired to the fixture's processor. */
    void wireCutoffAndDrive()
    {
        vorlans::ui::matrix::wireKnob (cutoff, processor, "filterCutoff", 1);
        vorlans::ui::matrix::wireKnob (drive, processor, "drive", 2);
    }

    TemporaryHome home;
    ProcessorHarness harness;
    vorlans::VorlansAudioProcessor& processor = harness.processor;
    juce::Component page;
    TestKnob cutoff { 1, false, false }, drive { 1, false, false };
};
