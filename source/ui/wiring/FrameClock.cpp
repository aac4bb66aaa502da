#include "ui/wiring/FrameClock.h"

namespace vorlans::ui
{
namespace
{
// A client is run when the frame is within half a base frame of its due time, so a vertical
// blank or timer that comes a little early does not push it to the frame after.
constexpr double slackMs = 500.0 / FrameClock::baseHz;
} // namespace

FrameClock::FrameClock (juce::Component& ownerToFollow)
    : owner (ownerToFollow)
{
    owner.addComponentListener (this);
    followWindow();
}

FrameClock::~FrameClock()
{
    stopTimer();
    vblank.reset();
    owner.removeComponentListener (this);
}

void FrameClock::add (int hz, std::function<void()> client)
{
    const auto rate = juce::jlimit (1, baseHz, hz);
    clients.push_back ({ 1000.0 / rate, 0.0, false, std::move (client) });
}

void FrameClock::tick (double nowMs)
{
    for (auto& client : clients)
    {
        if (! client.started)
        {
            client.started = true;
            client.dueMs = nowMs;
        }

        if (nowMs + slackMs < client.dueMs)
            continue;

        // On the schedule, so the rate holds on average whatever the frames' jitter; after a
        // stall the schedule starts again from now instead of catching up.
        client.dueMs += client.periodMs;

        if (client.dueMs + slackMs < nowMs)
            client.dueMs = nowMs + client.periodMs;

        client.run();
    }
}

void FrameClock::componentParentHierarchyChanged (juce::Component&)
{
    followWindow();
}

void FrameClock::timerCallback()
{
    tick (juce::Time::getMillisecondCounterHiRes());
}

void FrameClock::followWindow()
{
    if (owner.getPeer() != nullptr)
    {
        stopTimer();

        if (vblank == nullptr)
            vblank = std::make_unique<juce::VBlankAttachment> (&owner, [this]
                                                               { tick (juce::Time::getMillisecondCounterHiRes()); });

        return;
    }

    vblank.reset();

    if (! isTimerRunning())
        startTimerHz (baseHz);
}
} // namespace vorlans::ui
