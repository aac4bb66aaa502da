#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vorlans::ui
{
/** The one clock of a window's moving parts: each client runs at its own rate, a division
    of baseHz (30 every second frame, 20 every third, 15 every fourth, 12 every fifth), and
    clients due at the same time run in the same wake.

    A timer of its own drives it, set each time for the next client due, so the clock wakes
    only when a client runs, and clients share the wakes they can. While its owner is shown
    in a window, the clock paints what the clients repainted right after them, in the same
    wake; the window's own frame timer sleeps while nothing else is to be painted. Message
    thread only. */
class FrameClock : private juce::Timer
{
public:
    static constexpr int baseHz = 60;

    explicit FrameClock (juce::Component& owner);
    ~FrameClock() override;

    /** Runs the client at the rate in Hz (at most baseHz), from the next frame on, for the
        clock's life. */
    void add (int hz, std::function<void()> client);

    /** One frame at this time in milliseconds (juce::Time::getMillisecondCounterHiRes):
        runs the clients that are due, each at most once. With shareWakes, a client due
        within a third of its period (at most 50 ms) runs early when another one is due, so clients at
        rates that are not divisions of one another (20 and 30 Hz) share wakes instead of
        each waking the thread; each keeps its rate on average. */
    void tick (double nowMs, bool shareWakes = false);

    /** When the next client is due, in the same milliseconds. */
    double nextDueMs() const;

    /** True while the owner is shown in a window, whose repaints the clock paints. */
    bool isOnWindow() const { return owner.getPeer() != nullptr; }

private:
    struct Client
    {
        double periodMs;
        double dueMs;
        bool started;
        std::function<void()> run;
    };

    void timerCallback() override;

    juce::Component& owner;
    std::vector<Client> clients;

    JUCE_DECLARE_NON_COPYABLE (FrameClock)
};
} // namespace vorlans::ui
