/*
 * Exercises the modulation-matrix helpers against the processor's four mod slots. Each slot is
 * stored as mod<N>Source, mod<N>Dest and mod<N>Amount parameters. The fixture writes and reads
 * slots through each parameter's real range, so tests can state slots as a plain source index,
 * destination index and amount. assignModulation is checked for which slot it picks and how it
 * writes. removeModulation, findModulationSlot, modulationTooltip and modAmountParameter are
 * checked for how they clear or read those same slots. Source 0 means no source throughout.
 */
#include "ui/wiring/ModulationAssignment.h"

#include "support/GestureRecorder.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui::matrix;

namespace
{
struct Slot
{
    int source, destination;
    float amount;
};

class ModulationAssignment : public ::testing::Test
{
protected:
    juce::AudioProcessorValueTreeState& tree() { return harness.processor.apvts; }
    VorlansAudioProcessor& processor() { return harness.processor; }

    juce::RangedAudioParameter& parameter (int slot, const char* part)
    {
        // The result is dereferenced directly, so slot must lie in 1 to 4 and part must be Source,
        // Dest or Amount.
        return *tree().getParameter ("mod" + juce::String (slot) + part);
    }

    void setSlots (std::initializer_list<Slot> slots)
    {
        // Slots are filled in order from slot 1. A list shorter than four leaves the later slots
        // as they were.
        int number = 1;

        for (const auto& slot : slots)
        {
            auto& source = parameter (number, "Source");
            auto& destination = parameter (number, "Dest");
            auto& amount = parameter (number, "Amount");
            // setValueNotifyingHost takes a normalised 0 to 1 value, so each plain value is first
            // converted through the parameter's own range.
            source.setValueNotifyingHost (source.convertTo0to1 ((float) slot.source));
            destination.setValueNotifyingHost (destination.convertTo0to1 ((float) slot.destination));
            amount.setValueNotifyingHost (amount.convertTo0to1 (slot.amount));
            ++number;
        }
    }

    Slot slot (int number)
    {
        auto value = [this, number] (const char* part)
        {
            auto& p = parameter (number, part);
            return p.convertFrom0to1 (p.getValue());
        };

        // Source and destination are rounded back to whole indices, because the normalised round
        // trip can land just off an integer. The amount stays a float and is compared within 1e-4.
        return { juce::roundToInt (value ("Source")), juce::roundToInt (value ("Dest")), value ("Amount") };
    }

    void expectSlot (int number, Slot expected, const char* why)
    {
        const auto actual = slot (number);
        EXPECT_EQ (actual.source, expected.source) << why << ": slot " << number << " source";
        EXPECT_EQ (actual.destination, expected.destination) << why << ": slot " << number << " destination";
        EXPECT_NEAR (actual.amount, expected.amount, 1e-4) << why << ": slot " << number << " amount";
    }

    ProcessorHarness harness;
};
} // namespace

TEST_F (ModulationAssignment, SlotRulesPlaceASourceOnADestination)
{
    struct Case
    {
        const char* why;
        std::vector<Slot> before;
        int source, destination;
        bool written;
        std::vector<Slot> after;
    };

    // The cases follow the rule order. A slot already on the destination wins, even one with a
    // source, and takes the new source. A reused slot keeps its amount unless it is near zero
    // (0.0004 becomes 0.35). Otherwise the first slot with source 0 is overwritten, even with
    // amount -0.8. With no such slot, nothing is written.
    const Case cases[] = {
        { "all slots off: slot 1 takes source, destination and 0.35",
          { { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } },
          5,
          1,
          true,
          { { 5, 1, 0.35f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } } },
        { "a slot already on the destination takes the source and keeps its amount",
          { { 0, 3, 0.0f }, { 1, 1, -0.5f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } },
          5,
          1,
          true,
          { { 0, 3, 0.0f }, { 5, 1, -0.5f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } } },
        { "a cleared slot on the destination is reused and its near-zero amount becomes 0.35",
          { { 1, 3, 0.2f }, { 2, 2, 0.1f }, { 0, 14, 0.0004f }, { 0, 0, 0.0f } },
          2,
          14,
          true,
          { { 1, 3, 0.2f }, { 2, 2, 0.1f }, { 2, 14, 0.35f }, { 0, 0, 0.0f } } },
        { "no slot on the destination: the first slot without a source, whatever its amount",
          { { 1, 3, 0.2f }, { 0, 5, -0.8f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } },
          3,
          18,
          true,
          { { 1, 3, 0.2f }, { 3, 18, 0.35f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } } },
        { "every slot busy elsewhere: nothing is written",
          { { 1, 1, 0.1f }, { 2, 2, 0.2f }, { 3, 3, 0.3f }, { 4, 4, 0.4f } },
          5,
          18,
          false,
          { { 1, 1, 0.1f }, { 2, 2, 0.2f }, { 3, 3, 0.3f }, { 4, 4, 0.4f } } },
        { "source 0 writes nothing",
          { { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } },
          0,
          1,
          false,
          { { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } } },
        { "destination 0 writes nothing",
          { { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } },
          5,
          0,
          false,
          { { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } } },
    };

    for (const auto& c : cases)
    {
        // Every case lists all four slots, so nothing carries over from the previous case.
        setSlots ({ c.before[0], c.before[1], c.before[2], c.before[3] });
        // The return value says whether anything was written. The slot checks below confirm that
        // the false cases left every slot unchanged.
        EXPECT_EQ (assignModulation (tree(), c.source, c.destination), c.written) << c.why;

        for (int n = 1; n <= 4; ++n)
            expectSlot (n, c.after[(size_t) n - 1], c.why);
    }
}

TEST_F (ModulationAssignment, ANewSlotIsWrittenSourceDestinationAmountEachAsOneGesture)
{
    setSlots ({ { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } });
    // The recorder follows slot 1's three parameters, which is the slot an all-empty matrix hands
    // to the new pair.
    GestureRecorder recorder { &parameter (1, "Source"), &parameter (1, "Dest"), &parameter (1, "Amount") };

    ASSERT_TRUE (assignModulation (tree(), 5, 1));

    // Source, then destination, then amount, each as its own gesture, one after another.
    EXPECT_EQ (recorder.order(), juce::StringArray ({ "mod1Source", "mod1Dest", "mod1Amount" }));

    for (auto* id : { "mod1Source", "mod1Dest", "mod1Amount" })
        EXPECT_EQ (recorder.kindsFor (id), "begin set end") << id;
}

TEST_F (ModulationAssignment, RemoveClearsEverySlotOnTheDestinationKeepingDestinations)
{
    // Slots 1 and 3 both target destination 2, slot 2 targets destination 1, and slot 4 is off.
    setSlots ({ { 1, 2, 0.5f }, { 3, 1, 0.3f }, { 5, 2, -0.7f }, { 0, 0, 0.0f } });

    // Every slot on destination 2 has its source and amount set to 0, while its destination index
    // stays.
    removeModulation (processor(), 2);

    expectSlot (1, { 0, 2, 0.0f }, "first slot on drive");
    expectSlot (2, { 3, 1, 0.3f }, "slot on cutoff untouched");
    expectSlot (3, { 0, 2, 0.0f }, "second slot on drive");
    // With no source left on destination 2, the lookup returns 0, meaning no slot.
    EXPECT_EQ (findModulationSlot (processor(), 2), 0);
}

TEST_F (ModulationAssignment, FindSlotTakesTheFirstSlotWithASourceOnTheDestination)
{
    // Slot 1 points at destination 1 but has source 0, so it is skipped. Of the matching slots 3
    // and 4, the lower number, 3, is returned.
    setSlots ({ { 0, 1, 0.0f }, { 2, 3, 0.1f }, { 4, 1, 0.2f }, { 5, 1, 0.3f } });

    EXPECT_EQ (findModulationSlot (processor(), 1), 3) << "slot 1 has no source";
    EXPECT_EQ (findModulationSlot (processor(), 3), 2);
    // Slot numbers are 1-based, which leaves 0 free to mean not found.
    EXPECT_EQ (findModulationSlot (processor(), 18), 0);
}

TEST_F (ModulationAssignment, TooltipSummarisesTheFirstActiveSlot)
{
    struct Row
    {
        Slot slot1, slot4;
        int destination;
        const char* expected;
    };

    // Only slots 1 and 4 vary between rows. The first row shows that a slot with source 0 is
    // skipped despite a large amount. Amounts print as signed whole percentages, so 0.35 gives +35
    // % and 0.0 gives +0 %. A destination with no active slot gives an empty string.
    const Row rows[] = {
        { { 0, 1, 0.9f }, { 3, 1, 0.5f }, 1, "Modulating: Mod wheel \xc2\xb7 +50 %" },
        { { 5, 1, 0.35f }, { 3, 1, 0.5f }, 1, "Modulating: LFO 1 \xc2\xb7 +35 %" },
        { { 5, 1, -0.2f }, { 0, 0, 0.0f }, 1, "Modulating: LFO 1 \xc2\xb7 -20 %" },
        { { 5, 1, 0.0f }, { 0, 0, 0.0f }, 1, "Modulating: LFO 1 \xc2\xb7 +0 %" },
        { { 7, 4, 1.0f }, { 0, 0, 0.0f }, 4, "Modulating: DCW env osc 2 \xc2\xb7 +100 %" },
        { { 5, 1, 0.5f }, { 0, 0, 0.0f }, 2, "" },
    };

    for (const auto& row : rows)
    {
        setSlots ({ row.slot1, { 0, 0, 0.0f }, { 0, 0, 0.0f }, row.slot4 });
        // The expected text is built as UTF-8 because it contains bytes outside ASCII.
        EXPECT_EQ (modulationTooltip (processor(), row.destination),
                   juce::String (juce::CharPointer_UTF8 (row.expected)));
    }
}

TEST_F (ModulationAssignment, AmountParameterExistsForSlotsOneToFourOnly)
{
    // Slot numbers outside 1 to 4 give nullptr.
    EXPECT_EQ (modAmountParameter (processor(), 0), nullptr);
    EXPECT_EQ (modAmountParameter (processor(), 5), nullptr);

    for (int slot = 1; slot <= 4; ++slot)
    {
        auto* amount = modAmountParameter (processor(), slot);
        ASSERT_NE (amount, nullptr) << slot;
        EXPECT_EQ (amount->getParameterID(), "mod" + juce::String (slot) + "Amount");
    }
}
