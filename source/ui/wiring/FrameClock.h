#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vorlans::ui
{
/** The one clock of a window's moving parts: each client runs at its own rate, a division
    of baseHz (30 every second frame, 20 every third, 15 every fourth, 12 every fifth), and
    clients due at the same time run in the same wake.

    While its owner is shown in a window, the clock rides that window's vertical blank,
    which wakes the message thread anyway and paints what the clients repainted right
    after them; so the clock adds no wake of its own. While the owner has no window (not
    yet shown, or rendered off screen), a timer of its own at baseHz drives it. Message
    thread only. */
class FrameClock : private juce::ComponentListener, private juce::Timer
{
public:
    static constexpr int baseHz = 60;

    explicit FrameClock (juce::Component& owner);
    ~FrameClock() override;

    /** Runs the client at the rate in Hz (at most baseHz), from the next frame on, for the
        clock's life. */
    void add (int hz, std::function<void()> client);

    /** One frame at this time in milliseconds (juce::Time::getMillisecondCounterHiRes):
        runs the clients that are due, each at most once. */
    void tick (double nowMs);

    /** True while the window's vertical blank drives the clock, false while its own timer does. */
    bool isOnWindow() const noexcept { return vblank != nullptr; }

private:
    struct Client
    {
        double periodMs;
        double dueMs;
        bool started;
        std::function<void()> run;
    };

    void componentParentHierarchyChanged (juce::Component&) override;
    void timerCallback() override;
    void followWindow();

    juce::Component& owner;
    std::vector<Client> clients;
    std::unique_ptr<juce::VBlankAttachment> vblank;

    JUCE_DECLARE_NON_COPYABLE (FrameClock)
};
} // namespace vorlans::ui
