/*
 * Checks that a parameter change made on another thread, as host automation would make it,
 * allocates nothing on that thread and leaves every control's display alone until the message
 * thread runs. Each Bound factory builds one kind of control on a tree and returns a closure that
 * reads what the control shows. Each row gets a fresh harness. The test records the shown text,
 * sets the parameter from a std::thread under an allocation counter, checks the text is unchanged,
 * then pumps messages until it matches the expected text or two seconds pass.
 */
#include "ui/widgets/controls/ChoiceDropdown.h"
#include "ui/widgets/controls/EnableDot.h"
#include "ui/widgets/controls/HeaderChoice.h"
#include "ui/widgets/controls/RouteSwitch.h"
#include "ui/widgets/controls/SegToggle.h"
#include "ui/widgets/controls/ValueChip.h"
#include "ui/widgets/cards/OscCard.h"
#include "ui/widgets/matrix/RoutingRow.h"

#include "support/AllocationCounter.h"
#include "support/FindChild.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using namespace vorlans;
using namespace vorlans::ui::widgets;

namespace
{
/** A control bound to a parameter, and what it shows of it. */
struct Bound
{
    // Held in a shared_ptr so the reading closure, which captures the same pointer, keeps the
    // control alive for as long as the Bound lives.
    std::shared_ptr<juce::Component> control;
    std::function<juce::String()> shown;
};

using Tree = juce::AudioProcessorValueTreeState;

// The chip is read through its tooltip, which carries the "X" label, as in "X: 1.0 dB".
Bound chip (Tree& tree, const juce::String& id)
{
    auto c = std::make_shared<ValueChip> (tree, id, "X");
    return { c, [c] { return c->getTooltip(); } };
}

Bound routeSwitch (Tree& tree, const juce::String& id)
{
    auto s = std::make_shared<RouteSwitch> (tree, id, 1, RouteSwitch::Position { "PRE", "before" },
                                            RouteSwitch::Position { "POST", "after" });
    return { s, [s] { return s->getTooltip(); } };
}

Bound segToggle (Tree& tree, const juce::String& id)
{
    // The reference dynamic_cast throws std::bad_cast if the id names anything but a choice
    // parameter.
    auto t = std::make_shared<SegToggle> (dynamic_cast<juce::AudioParameterChoice&> (*tree.getParameter (id)),
                                          juce::StringArray { "LIN", "EXP" });
    return { t, [t]
             {
                 // One character per cell, "1" where toggled; choice index 1 of two cells reads
                 // "01".
                 juce::String states;

                 for (int i = 0; i < t->getNumCells(); ++i)
                     states << (t->getCell (i).getToggleState() ? "1" : "0");

                 return states;
             } };
}

Bound dropdown (Tree& tree, const juce::String& id)
{
    auto d = std::make_shared<ChoiceDropdown> (tree, id, "Choice");
    return { d, [d] { return juce::String (d->getSelectedId()); } };
}

Bound headerChoice (Tree& tree, const juce::String& id)
{
    auto d = std::make_shared<HeaderChoice> (tree, id, "Choice");
    return { d, [d] { return juce::String (d->getSelectedId()); } };
}

Bound oscWaveCells (Tree& tree, const juce::String&)
{
    // Ignores the id and builds oscillator card 1 on the tree's processor. With osc1Wave at 7,
    // only the eighth cell is lit: "0000000100".
    auto card = std::make_shared<OscCard> (dynamic_cast<VorlansAudioProcessor&> (tree.processor), 1);
    return { card, [card]
             {
                 juce::String states;

                 for (int i = 0; i < OscCard::waveCount; ++i)
                     states << (findChild<WaveCell> (*card, "wave" + juce::String (i)).getToggleState() ? "1" : "0");

                 return states;
             } };
}

Bound routingRow (Tree& tree, const juce::String& id)
{
    // Takes the single character after "mod" as the row number, so "mod2Source" builds row 2. Only
    // single-digit rows are parsed.
    auto row = std::make_shared<RoutingRow> (tree, id.substring (3, 4).getIntValue());
    return { row, [row]
             {
                 // Shows the source pill's label and the amount bar's value to two decimals, for
                 // example "OFF -0.50".
                 return findChild<RoutingRow::SourcePill> (*row, "source").getLabel() + " "
                        + juce::String (findChild<BipolarBar> (*row, "amount").getValue(), 2);
             } };
}

Bound enableDot (Tree& tree, const juce::String& id)
{
    auto d = std::make_shared<EnableDot> (tree, id, "Enable", "Enable it.");
    return { d, [d] { return juce::String (d->getShownState() ? "on" : "off"); } };
}
} // namespace

TEST (HostAutomationThread, AChangeOnTheAudioThreadAllocatesNothingThereAndShowsOnTheMessageThread)
{
    struct Row
    {
        const char* name;
        std::function<Bound (Tree&, const juce::String&)> make;
        const char* parameterId;
        float plainValue;
        const char* shownAfter;
    };

    // plainValue is in the parameter's own units and is converted with convertTo0to1 before it is
    // set.
    const Row rows[] = {
        { "value chip", chip, "outputGain", 1.0f, "X: 1.0 dB" },
        { "value chip of the LFO rate, sync switched", chip, "lfo1Sync", 1.0f, "X: 1/6" },
        { "route switch", routeSwitch, "noiseRouting", 1.0f, "after" },
        { "segment toggle", segToggle, "matrix1Curve", 1.0f, "01" },
        { "drop-down", dropdown, "filterModel", 2.0f, "3" },
        { "header choice", headerChoice, "filterModel", 1.0f, "2" },
        { "enable dot", enableDot, "filterEnabled", 0.0f, "off" },
        { "oscillator wave cells", oscWaveCells, "osc1Wave", 7.0f, "0000000100" },
        { "routing row source", routingRow, "mod2Source", 6.0f, "DCW ENV OSC 1 0.00" },
        { "routing row amount", routingRow, "mod2Amount", -0.5f, "OFF -0.50" },
    };

    for (const auto& row : rows)
    {
        ProcessorHarness harness;
        auto& tree = harness.processor.apvts;
        const juce::String id (row.parameterId);
        // The LFO rate's chip shows the division once its sync switch is on.
        auto bound = row.make (tree, id == "lfo1Sync" ? juce::String ("lfo1Rate") : id);
        ProcessorHarness::drainMessages();
        const auto before = bound.shown();

        auto& parameter = *tree.getParameter (id);
        const auto target = parameter.convertTo0to1 (row.plainValue);
        // The target must differ from the current value, or the test could not tell whether
        // anything changed.
        ASSERT_NE (parameter.getValue(), target) << row.name;
        // Written only inside the thread and read after join(), which orders the write before the
        // read.
        std::size_t allocations = 0;

        std::thread automation (
            [&]
            {
                // The counter lives only around the single setValueNotifyingHost call on the
                // automation thread.
                ScopedAllocationCounter counter;
                parameter.setValueNotifyingHost (target);
                allocations = counter.count();
            });
        automation.join();

        EXPECT_EQ (allocations, 0u) << row.name;
        // Checked before any message is pumped, so any change seen here would have come from the
        // automation thread itself.
        EXPECT_EQ (bound.shown(), before) << row.name << ": nothing of the control ran on the automation thread";

        // Posted refreshes arrive with the next messages; the dot's poll with its next tick.
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;

        // Pumps in 5 ms slices until the text matches or the two-second deadline passes. A timeout
        // is reported by the check that follows.
        while (bound.shown() != juce::String (row.shownAfter) && juce::Time::getMillisecondCounter() < deadline)
            ProcessorHarness::pumpMessages (5);

        EXPECT_EQ (bound.shown(), juce::String (row.shownAfter)) << row.name;
    }
}
