#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

// The build patches JUCE's timers so that a timer due within a third of its interval (and
// within 50 ms) runs in a wake another timer brings, keeping its schedule. These tests drive real juce::Timers
// through the message loop, as the editor's clock, the pointer poll and the tooltip run.
namespace
{
struct Callback
{
    int timer;
    double ms;
};

struct RecordingTimer : juce::Timer
{
    RecordingTimer (int indexToRecord, std::vector<Callback>& logToFill)
        : index (indexToRecord),
          log (logToFill)
    {}

    ~RecordingTimer() override { stopTimer(); }

    void timerCallback() override { log.push_back ({ index, juce::Time::getMillisecondCounterHiRes() }); }

    int index;
    std::vector<Callback>& log;
};

/** Runs the message loop for the span with timers at the intervals, and returns their
    callbacks in the order they ran. */
std::vector<Callback> runTimers (std::initializer_list<int> intervalsMs, int spanMs)
{
    std::vector<Callback> log;
    log.reserve (1000);
    std::vector<std::unique_ptr<RecordingTimer>> timers;

    for (const auto intervalMs : intervalsMs)
    {
        timers.push_back (std::make_unique<RecordingTimer> ((int) timers.size(), log));
        timers.back()->startTimer (intervalMs);
    }

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) spanMs;
    ProcessorHarness::pumpUntil ([end] { return juce::Time::getMillisecondCounter() >= end; }, spanMs + 1000);
    timers.clear();
    return log;
}
} // namespace

TEST (TimerWakes, TimersAtUnrelatedIntervalsShareWakes)
{
    // The pointer poll (100 ms) and the tooltip's poll (123 ms): left each to its own
    // schedule, their callbacks fall together only when their phases happen to meet.
    const auto log = runTimers ({ 100, 123 }, 3000);

    int tooltipRuns = 0, shared = 0;

    for (size_t i = 0; i < log.size(); ++i)
    {
        if (log[i].timer != 1)
            continue;

        ++tooltipRuns;
        const auto besidePoll = [&] (size_t j) { return log[j].timer == 0 && std::abs (log[j].ms - log[i].ms) < 1.0; };

        if ((i > 0 && besidePoll (i - 1)) || (i + 1 < log.size() && besidePoll (i + 1)))
            ++shared;
    }

    ASSERT_GE (tooltipRuns, 10);
    EXPECT_GE (shared * 10, tooltipRuns * 6) << shared << " of " << tooltipRuns << " ran in the poll's wake";
}

TEST (TimerWakes, ATimerRunEarlyKeepsItsRateAndIsAtMostAThirdOfItsIntervalOr50MsEarly)
{
    // Beside the pointer poll, the tooltip's poll and a long timer such as a notice's.
    constexpr std::array<int, 3> intervals { 100, 123, 600 };
    const auto log = runTimers ({ intervals[0], intervals[1], intervals[2] }, 3000);

    for (int timer = 1; timer < (int) intervals.size(); ++timer)
    {
        const auto intervalMs = (double) intervals[(size_t) timer];
        std::vector<double> runs;

        for (const auto& callback : log)
            if (callback.timer == timer)
                runs.push_back (callback.ms);

        ASSERT_GE (runs.size(), 3u) << intervalMs << " ms";

        // Load only delays runs; running early never raises the count above the interval's.
        EXPECT_LE ((double) runs.size() - 1.0, (runs.back() - runs.front()) / intervalMs + 1.0) << intervalMs << " ms";

        // Early by at most the bound against the schedule, the first run plus whole intervals (a
        // run delivered late lets the next gap shrink, so gaps alone would not show it); 10 ms
        // allow for the first run's own delivery.
        const auto earliest = std::min (intervalMs / 3.0, 50.0) + 10.0;

        for (size_t i = 1; i < runs.size(); ++i)
            EXPECT_GE (runs[i] - runs.front(), (double) i * intervalMs - earliest)
                << intervalMs << " ms, callback " << i;
    }
}
