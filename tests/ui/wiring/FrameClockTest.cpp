#include "ui/wiring/FrameClock.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using vorlans::ui::FrameClock;

namespace
{
/** A clock on a component with no window, and a count of runs for a client at each rate. */
struct Clients
{
    static constexpr std::array<int, 6> rates { 60, 30, 20, 15, 12, 1 };

    Clients()
    {
        for (size_t i = 0; i < rates.size(); ++i)
            clock.add (rates[i], [this, i] { ++runs[i]; });
    }

    juce::Component owner;
    FrameClock clock { owner };
    std::array<int, rates.size()> runs {};
};
} // namespace

TEST (FrameClock, EachClientRunsAtItsRateAsADivisionOfTheFrames)
{
    Clients clients;

    // Two seconds of frames at 60 Hz, a little early or late by turns, as frames come.
    for (int frame = 0; frame < 2 * FrameClock::baseHz; ++frame)
        clients.clock.tick (frame * 1000.0 / FrameClock::baseHz + (frame % 2 == 0 ? 2.0 : -2.0));

    for (size_t i = 0; i < Clients::rates.size(); ++i)
        EXPECT_EQ (clients.runs[i], 2 * Clients::rates[i]) << Clients::rates[i] << " Hz";
}

TEST (FrameClock, FramesFasterThanTheBaseKeepEachRate)
{
    // A display that blanks 100 or 144 times a second drives the clock at its own pace.
    for (const auto framesPerSecond : { 62.5, 100.0, 144.0 })
    {
        Clients clients;

        for (int frame = 0; frame < juce::roundToInt (2.0 * framesPerSecond); ++frame)
            clients.clock.tick (frame * 1000.0 / framesPerSecond);

        for (size_t i = 0; i < Clients::rates.size(); ++i)
            EXPECT_NEAR (clients.runs[i], 2 * Clients::rates[i], 1)
                << Clients::rates[i] << " Hz at " << framesPerSecond;
    }
}

TEST (FrameClock, AStallRunsEachClientOnceAndDoesNotCatchUp)
{
    Clients clients;
    clients.clock.tick (0.0);
    clients.clock.tick (5000.0);

    for (size_t i = 0; i < Clients::rates.size(); ++i)
        EXPECT_EQ (clients.runs[i], 2) << Clients::rates[i] << " Hz";

    clients.clock.tick (5000.0 + 1000.0 / FrameClock::baseHz);
    EXPECT_EQ (clients.runs[0], 3) << "the base rate goes on from the stall";
    EXPECT_EQ (clients.runs[1], 2) << "30 Hz waits for its next frame";
}

TEST (FrameClock, WithoutAWindowItsOwnTimerDrivesTheClients)
{
    Clients clients;
    EXPECT_FALSE (clients.clock.isOnWindow());

    EXPECT_TRUE (ProcessorHarness::pumpUntil ([&] { return clients.runs[2] >= 3; })) << "the 20 Hz client ran";
    EXPECT_GE (clients.runs[0], clients.runs[2]) << "the base rate runs at least as often";
}

TEST (FrameClock, ClientsAtUnrelatedRatesShareTheClocksOwnWakes)
{
    // The editor's 20 Hz refresh beside its 30 Hz parts: woken only when a client is due, the
    // clock runs both on 30 wakes a second instead of 40, and each keeps its rate.
    for (const auto shareWakes : { false, true })
    {
        juce::Component owner;
        FrameClock clock { owner };
        int refreshes = 0, steps = 0, wakes = 0;
        clock.add (20, [&] { ++refreshes; });
        clock.add (30, [&] { ++steps; });

        clock.tick (0.0, shareWakes);

        // Each wake comes when the timer set for the next client due would fire: at a whole
        // millisecond, up to one late.
        for (double nowMs = 0.0; nowMs < 9990.0; ++wakes)
        {
            nowMs = std::ceil (clock.nextDueMs()) + (wakes % 3 == 0 ? 1.0 : 0.0);
            clock.tick (nowMs, shareWakes);
        }

        EXPECT_NEAR (refreshes, 200, 1) << "shared: " << shareWakes;
        EXPECT_NEAR (steps, 300, 1) << "shared: " << shareWakes;
        EXPECT_NEAR (wakes, shareWakes ? 300 : 400, 2) << "shared: " << shareWakes;
    }
}
