# JUCE's timers, compiled from a patched copy of juce_events in the build folder.
#
# JUCE 7.0.5 runs every timer on its own schedule: timers at unrelated intervals (the
# editor's frames, the pointer poll, the tooltip's poll, the caret) each wake the timer
# thread and then the message thread at their own moments. The copy lets a timer due within
# a third of its interval (at most 50 ms, so a long one-shot such as a notice's is not cut
# short) run in a wake that another timer's callback brings, keeping its schedule, so such
# timers share wakes and each keeps its rate on average. It also signals
# the timer thread after releasing the timers' lock rather than before, so the woken thread
# does not at once block on it. Nothing else changes.
#
# The copies are made from the installed JUCE when the build is configured. The module's
# relative includes become module includes, so it compiles from the build folder.
# Configuring stops when the lines to patch are not found.

include(${CMAKE_CURRENT_LIST_DIR}/JucePatch.cmake)
vorlans_read_module_file(timer juce_events timers/juce_Timer.cpp)

vorlans_patch_text(timer ${timer_file} [=[
    void callTimers()
    {
        auto timeout = Time::getMillisecondCounter() + 100;

        const LockType::ScopedLockType sl (lock);

        while (! timers.empty())
        {
            auto& first = timers.front();

            if (first.countdownMs > 0)
                break;

            auto* timer = first.timer;
            first.countdownMs = timer->timerPeriodMs;
            shuffleTimerBackInQueue (0);
            notify();

            const LockType::ScopedUnlockType ul (lock);

            JUCE_TRY
            {
                timer->timerCallback();
            }
            JUCE_CATCH_EXCEPTION

            // avoid getting stuck in a loop if a timer callback repeatedly takes too long
            if (Time::getMillisecondCounter() > timeout)
                break;
        }

        callbackArrived.signal();
    }
]=] [=[
    void callTimers()
    {
        auto timeout = Time::getMillisecondCounter() + 100;

        {
            const LockType::ScopedLockType sl (lock);

            // Patched at build time (cmake/Timers.cmake): timers nearly due run in this wake
            // too, and keep their schedule.
            if (! timers.empty() && timers.front().countdownMs <= 0)
                bringForwardTimersNearlyDue();

            while (! timers.empty())
            {
                auto& first = timers.front();

                if (first.countdownMs > 0)
                    break;

                auto* timer = first.timer;
                first.countdownMs = timer->timerPeriodMs + first.earlyMs;
                first.earlyMs = 0;
                shuffleTimerBackInQueue (0);
                notify();

                const LockType::ScopedUnlockType ul (lock);

                JUCE_TRY
                {
                    timer->timerCallback();
                }
                JUCE_CATCH_EXCEPTION

                // avoid getting stuck in a loop if a timer callback repeatedly takes too long
                if (Time::getMillisecondCounter() > timeout)
                    break;
            }
        }

        // Patched at build time: after the lock is released, which the woken thread takes next.
        callbackArrived.signal();
    }

    // Patched at build time: marks the timers due within a third of their interval, and
    // within 50 ms, as due now, remembering how early, and puts the queue back in order.
    void bringForwardTimersNearlyDue()
    {
        auto moved = false;

        for (auto& t : timers)
        {
            if (t.countdownMs > 0 && t.countdownMs <= jmin (t.timer->timerPeriodMs / 3, 50))
            {
                t.earlyMs = t.countdownMs;
                t.countdownMs = 0;
                moved = true;
            }
        }

        if (! moved)
            return;

        std::stable_sort (timers.begin(), timers.end(),
                          [] (const TimerCountdown& a, const TimerCountdown& b) { return a.countdownMs < b.countdownMs; });

        for (size_t i = 0; i < timers.size(); ++i)
            timers[i].timer->positionInQueue = i;
    }
]=])

vorlans_patch_text(timer ${timer_file} [=[
    struct TimerCountdown
    {
        Timer* timer;
        int countdownMs;
    };
]=] [=[
    struct TimerCountdown
    {
        Timer* timer;
        int countdownMs;
        int earlyMs = 0; // Patched at build time: how early a timer brought forward runs.
    };
]=])

vorlans_patch_text(timer ${timer_file} [=[
        timers.push_back ({ t, t->timerPeriodMs });
]=] [=[
        timers.push_back ({ t, t->timerPeriodMs, 0 });
]=])

vorlans_patch_text(timer ${timer_file} [=[
        auto lastCountdown = timers[pos].countdownMs;
        auto newCountdown = t->timerPeriodMs;

        if (newCountdown != lastCountdown)
        {
            timers[pos].countdownMs = newCountdown;
]=] [=[
        auto lastCountdown = timers[pos].countdownMs;
        auto newCountdown = t->timerPeriodMs;
        timers[pos].earlyMs = 0;

        if (newCountdown != lastCountdown)
        {
            timers[pos].countdownMs = newCountdown;
]=])

vorlans_compile_patched_module(juce_events timers/juce_Timer.cpp timer)
