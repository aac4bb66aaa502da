#include "ui/wiring/FrameClock.h"

#include <algorithm>
#include <limits>

namespace vorlans::ui
{
namespace
{
// A client is run when the frame is within half a base frame of its due time, so a timer that
// comes a little early does not push it to the frame after.
constexpr double slackMs = 500.0 / FrameClock::baseHz;

// How early a client may run to share another's wake: a third of its period, and at most
// 50 ms, so that a slow client is never cut short by much.
double earliestMs (double periodMs)
{
    return std::min (periodMs / 3.0, 50.0);
}
} // namespace

FrameClock::FrameClock (juce::Component& ownerToFollow)
    : owner (ownerToFollow)
{}

FrameClock::~FrameClock()
{
    stopTimer();
}

void FrameClock::add (int hz, std::function<void()> client)
{
    const auto rate = juce::jlimit (1, baseHz, hz);
    clients.push_back ({ 1000.0 / rate, 0.0, false, std::move (client) });
    startTimerHz (baseHz);
}

void FrameClock::tick (double nowMs, bool shareWakes)
{
    const auto isDue = [nowMs] (const Client& client) { return ! client.started || nowMs + slackMs >= client.dueMs; };
    const auto anyDue = shareWakes && std::any_of (clients.begin(), clients.end(), isDue);

    for (auto& client : clients)
    {
        if (! client.started)
        {
            client.started = true;
            client.dueMs = nowMs;
        }

        const auto ridesAlong = anyDue && nowMs + slackMs + earliestMs (client.periodMs) >= client.dueMs;

        if (nowMs + slackMs < client.dueMs && ! ridesAlong)
            continue;

        // On the schedule, so the rate holds on average whatever the frames' jitter; after a
        // stall the schedule starts again from now instead of catching up.
        client.dueMs += client.periodMs;

        if (client.dueMs + slackMs < nowMs)
            client.dueMs = nowMs + client.periodMs;

        client.run();
    }
}

double FrameClock::nextDueMs() const
{
    auto nextMs = std::numeric_limits<double>::max();

    for (const auto& client : clients)
        nextMs = std::min (nextMs, client.dueMs);

    return nextMs;
}

void FrameClock::timerCallback()
{
    // The timer is set in whole milliseconds, so it may come a fraction before the client
    // due next: that client runs in it, as if it came on time.
    const auto nowMs = juce::Time::getMillisecondCounterHiRes();
    const auto frameMs = juce::jlimit (nowMs, nowMs + 1000.0, nextDueMs());
    tick (frameMs, true);

    // Paints what the clients repainted in this wake, not in one of the window's own.
    if (auto* peer = owner.getPeer())
        peer->performAnyPendingRepaintsNow();

    // Sleeps until the next client is due, so clients due at the same time share one wake.
    const auto nextMs = std::min (nextDueMs(), frameMs + 1000.0);
    startTimer (juce::jmax (1, juce::roundToInt (nextMs - nowMs)));
}
} // namespace vorlans::ui
