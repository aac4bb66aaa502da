# JUCE's X11 window, compiled from a patched copy of juce_gui_basics in the build folder.
#
# JUCE 7.0.5's Linux window runs its frame timer at the display's rate (100 Hz where the X
# server reports none) for as long as the window exists, whether or not anything is to be
# painted or listens to the vertical blank, so an open editor that nobody touches wakes the
# message thread 100 times a second. The copy lets the timer sleep: a repaint or a new
# vertical blank listener starts it, and a frame with neither pending repaints nor listeners
# stops it. A frame's images are sent to the server as soon as they are drawn, and a frame
# first collects the server's word that the last one is done (which may sit in Xlib's queue,
# where the event loop does not look), so it does not find the last frame still pending and
# leave its painting to the frame timer. It also restarts the timer on a bounds change only
# when its rate changes (the check compared milliseconds with hertz). Nothing else changes.
#
# The copies are made from the installed JUCE when the build is configured. The module's
# relative includes become module includes, so it compiles from the build folder.
# Configuring stops when the lines to patch are not found.

include(${CMAKE_CURRENT_LIST_DIR}/JucePatch.cmake)
vorlans_read_module_file(windowing juce_gui_basics native/juce_linux_Windowing.cpp)

vorlans_patch_text(windowing ${windowing_file} [=[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }
]=] [=[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        // Patched at build time (cmake/LinuxWindowing.cmake): the frame timer sleeps while
        // nothing is to be painted.
        if (! vBlankManager.isTimerRunning())
            updateVBlankTimer();
    }
]=])

vorlans_patch_text(windowing ${windowing_file} [=[
    void performAnyPendingRepaintsNow() override
    {
        if (repainter != nullptr)
            repainter->performAnyPendingRepaintsNow();
    }
]=] [=[
    void performAnyPendingRepaintsNow() override
    {
        if (repainter != nullptr)
            repainter->performAnyPendingRepaintsNow();

        // Patched at build time: what is painted now needs no frame.
        stopFrameTimerIfIdle();
    }
]=])

vorlans_patch_text(windowing ${windowing_file} [=[
        void repaint (Rectangle<int> area)
        {
            regionsNeedingRepaint.add (area * peer.currentScaleFactor);
        }
]=] [=[
        void repaint (Rectangle<int> area)
        {
            regionsNeedingRepaint.add (area * peer.currentScaleFactor);
        }

        bool isRepaintPending() const  { return ! regionsNeedingRepaint.isEmpty(); }
]=])

vorlans_patch_text(windowing ${windowing_file} [=[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();
    }
]=] [=[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();

        stopFrameTimerIfIdle();
    }

    // Patched at build time: with nothing left to paint and nobody listening, the timer
    // sleeps until the next repaint or listener.
    void stopFrameTimerIfIdle()
    {
        if (vBlankListeners.isEmpty() && (repainter == nullptr || ! repainter->isRepaintPending()))
            vBlankManager.stopTimer();
    }
]=])

vorlans_patch_text(windowing ${windowing_file} [=[
        void performAnyPendingRepaintsNow()
        {
            if (XWindowSystem::getInstance()->getNumPaintsPendingForWindow (peer.windowH) > 0)
                return;
]=] [=[
        void performAnyPendingRepaintsNow()
        {
            // Patched at build time: the last frame's completion may wait in Xlib's queue, read
            // there by another request, where the event loop does not see it.
            XWindowSystem::getInstance()->processPendingPaintsForWindow (peer.windowH);

            if (XWindowSystem::getInstance()->getNumPaintsPendingForWindow (peer.windowH) > 0)
                return;
]=])

vorlans_patch_text(windowing ${windowing_file} [=[
                for (auto& i : originalRepaintRegion)
                   XWindowSystem::getInstance()->blitToWindow (peer.windowH, image, i, totalArea);
            }
]=] [=[
                for (auto& i : originalRepaintRegion)
                   XWindowSystem::getInstance()->blitToWindow (peer.windowH, image, i, totalArea);

                // Patched at build time: sent now, so the server's completion arrives before
                // the next frame instead of waiting in the output buffer for the frame timer.
                XWindowSystemUtilities::ScopedXLock xLock;
                X11Symbols::getInstance()->xFlush (XWindowSystem::getInstance()->getDisplay());
            }
]=])

vorlans_patch_text(windowing ${windowing_file} [=[
            if (vBlankManager.getTimerInterval() != frequencyToUse)
]=] [=[
            if (vBlankManager.getTimerInterval() != 1000 / frequencyToUse)
]=])

vorlans_read_module_file(attachment juce_gui_basics windows/juce_VBlankAttachement.cpp)

vorlans_patch_text(attachment ${attachment_file} [=[
            peer->addVBlankListener (this);
]=] [=[
            peer->addVBlankListener (this);

            // Patched at build time: wakes a window whose frame timer sleeps.
            peer->repaint ({});
]=])

vorlans_compile_patched_module(juce_gui_basics
    native/juce_linux_Windowing.cpp windowing
    windows/juce_VBlankAttachement.cpp attachment)
