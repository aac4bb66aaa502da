#include "support/AllocationCounter.h"
#include "support/EditorFixture.h"
#include "support/FindChild.h"

#include <thread>

using vorlans::ui::Header;
using vorlans::ui::widgets::KnobWidget;

namespace
{
/** What one automated block cost its thread: host automation of one parameter (the wrapper
    sets the value and notifies its listeners on the audio thread), then the block. */
struct BlockCost
{
    std::size_t allocations = 0, locks = 0, writes = 0;
};

struct EditorAutomation : EditorFixture
{
    /** Automates the parameter to a new value and plays one block on a thread of its own,
        as a host's audio thread would, while this thread stays the message thread. */
    BlockCost automatedBlock (juce::RangedAudioParameter& parameter, float normalisedValue)
    {
        BlockCost cost;

        std::thread audio (
            [&]
            {
                ScopedAllocationCounter counter;
                parameter.setValueNotifyingHost (normalisedValue);
                harness.process (notes);
                cost = { counter.count(), counter.lockCount(), counter.writeCount() };
            });

        audio.join();
        return cost;
    }

    /** The cost of each parameter's automation, the worst of a few blocks, with the message
        thread running its refreshes between them as it would beside the audio thread. */
    std::vector<BlockCost> automateEveryParameter()
    {
        std::vector<BlockCost> costs;

        for (auto* p : processor().getParameters())
        {
            auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*p);
            const auto start = parameter.getValue();
            BlockCost worst;

            for (const auto value : { 1.0f, 0.37f, start })
            {
                const auto cost = automatedBlock (parameter, value);
                worst = { std::max (worst.allocations, cost.allocations), std::max (worst.locks, cost.locks),
                          std::max (worst.writes, cost.writes) };
                ProcessorHarness::drainMessages();
            }

            costs.push_back (worst);
        }

        return costs;
    }

    juce::MidiBuffer notes;
};
} // namespace

TEST_F (EditorAutomation, AutomatingEveryParameterWithTheEditorOpenAllocatesLocksAndWritesNoMoreThanWithItClosed)
{
    notes.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);
    harness.process (notes);
    notes.clear();
    notes.ensureSize (64);

    // What the processor itself costs: JUCE takes the parameter's listener lock once per change.
    ProcessorHarness::drainMessages();
    const auto closed = automateEveryParameter();

    // Every view's widgets are bound while the editor lives; the matrix's are shown too.
    auto& e = open();
    e.setViewMode (vorlans::ui::Editor::View::matrix);
    ProcessorHarness::drainMessages();
    const auto withEditor = automateEveryParameter();

    const auto& parameters = processor().getParameters();
    ASSERT_EQ (withEditor.size(), closed.size());

    for (size_t i = 0; i < withEditor.size(); ++i)
    {
        const auto name = dynamic_cast<juce::RangedAudioParameter&> (*parameters[(int) i]).getParameterID();
        EXPECT_EQ (closed[i].allocations, 0u) << name << " with the editor closed";
        EXPECT_EQ (withEditor[i].allocations, 0u) << name;
        EXPECT_EQ (withEditor[i].writes, 0u) << name << ": a message posted to the message thread";
        EXPECT_EQ (withEditor[i].locks, closed[i].locks) << name;
    }

    if (ScopedAllocationCounter::countsLocksAndWrites())
    {
        EXPECT_GT (closed.front().locks, 0u) << "the lock count sees JUCE's own listener lock";
    }

    // The editor still follows what the host set, once the message thread has run: the
    // knobs through their bindings, the header's legato switch through its own.
    auto& cutoffKnob = findChild<KnobWidget> (e, "canvas/filter/cutoff");
    auto& cutoff = *processor().apvts.getParameter ("filterCutoff");
    auto& legato = *processor().apvts.getParameter ("legato");
    const auto wantedLegato = legato.getValue() < 0.5f;
    automatedBlock (cutoff, 0.25f);
    automatedBlock (legato, wantedLegato ? 1.0f : 0.0f);

    const auto shown = [&]
    {
        return std::abs (cutoffKnob.getValue() - cutoff.convertFrom0to1 (0.25f)) < 1.0e-3 * cutoffKnob.getMaximum()
               && findChild<Header> (e, "header").legatoButton.getToggleState() == wantedLegato;
    };

    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    while (! shown() && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (5);

    EXPECT_TRUE (shown());
}
