# JUCE's X11 window, compiled from a patched copy of juce_gui_basics in the build folder.
#
# JUCE 7.0.5's Linux window runs a frame timer at the display's rate (100 Hz where the X
# server reports none) for as long as the window exists, whether or not anything is to be
# painted or listens to the vertical blank, so an open editor that nobody touches wakes the
# message thread 100 times a second. What the copy changes, in every window of the process
# (the editor's, the stand-alone program's, menus, alert windows):
#
# - The frame timer sleeps after a frame that leaves no repaint pending and no vertical blank
#   listener, and after a paint asked for directly (performAnyPendingRepaintsNow). A repaint,
#   or a vertical blank listener (juce::VBlankAttachment), starts it again.
# - While it sleeps holding the window's back buffer (about 11 MB for a 1998 x 1350 editor),
#   it wakes every 3.5 s instead, and a frame lets the buffer go once it has not been painted
#   into for 3 s, as JUCE's running timer does: 3 to 6.5 s after the last paint instead of 3.
#   Then it sleeps until the next repaint.
# - Each frame sends its images to the X server (XFlush) as soon as they are drawn, and a frame
#   first collects the server's word that the last one is done, which may sit in Xlib's queue
#   where the event loop does not look; without both, a frame drawn outside the frame timer
#   would find the last one still pending and leave its painting to the timer.
# - A bounds change restarts the timer only when its rate changes (JUCE compared milliseconds
#   with hertz, so it restarted the timer every time).
# - Events that a request made outside the event loop's X callback read into Xlib's queue (a
#   frame's look for the last one's completion, the pointer position a tooltip asks for) would
#   wait there until the server sends something more, as the loop only looks when the
#   connection has data: a click's release stayed unseen until the pointer moved. After such a
#   request, events left in the queue post a message that takes them as the loop's X callback
#   does (one function for both).
#
# Measured with bench/idle_editor.sh (the stand-alone program, untouched, on Xvfb, which
# reports no rate: 100 Hz), alternating with JUCE's own window on a machine busy with other
# builds: 1.5 to 1.6 % of a core with the copy, 1.5 to 2.8 % without; 49 and 147 message
# thread wakes a second. Resident memory is the same (27 MB): the editor's LFO preview paints
# 30 times a second, so its buffer stays in use. tests/standalone/WindowFramesApp.cpp checks
# that the timer sleeps, wakes for a repaint and for a listener, and lets the buffer go, and
# that a click read into Xlib's queue outside the event loop still arrives.
#
# The copies are made from the installed JUCE when the build is configured; the module's
# relative includes become module includes, so it compiles from the build folder. With a JUCE
# whose text differs, or -DVORLANS_PATCH_JUCE_WINDOW=OFF, the window is JUCE's own: the
# program works the same and costs more when idle.

# VORLANS_JUCE_WINDOW_PATCHED tells the tests whether the copy is built.
set(VORLANS_JUCE_WINDOW_PATCHED OFF)
option(VORLANS_PATCH_JUCE_WINDOW "Compile JUCE's X11 window from a copy whose frame timer sleeps while nothing is painted" ON)
if(NOT VORLANS_PATCH_JUCE_WINDOW)
    return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/JucePatch.cmake)
set(unmatched)
vorlans_read_module_file(windowing juce_gui_basics native/juce_linux_Windowing.cpp)

vorlans_patch_text(windowing ${windowing_file} [=[
//==============================================================================
class LinuxComponentPeer  : public ComponentPeer,
]=] [=[
//==============================================================================
// Patched at build time (cmake/LinuxWindowing.cmake): events read into Xlib's queue by a
// request made outside the event loop's X callback leave the connection without data, so the
// loop would not look at them until the server sends more. A message on the message queue,
// which does not depend on the connection, takes them as the callback does. XWindowSystem
// sets the function when it opens the display.
static std::function<void()> takeQueuedXEvents;

static void releaseQueuedXEvents()
{
    auto* xWindow = XWindowSystem::getInstanceWithoutCreating();
    auto* display = xWindow != nullptr ? xWindow->getDisplay() : nullptr;

    if (display == nullptr)
        return;

    {
        XWindowSystemUtilities::ScopedXLock xLock;

        if (X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) == 0)
            return;
    }

    MessageManager::callAsync ([]
    {
        if (takeQueuedXEvents != nullptr)
            takeQueuedXEvents();
    });
}

//==============================================================================
class LinuxComponentPeer  : public ComponentPeer,
]=] MISSING unmatched)

vorlans_patch_text(windowing ${windowing_file} [=[
        void dispatchDeferredRepaints()
        {
            XWindowSystem::getInstance()->processPendingPaintsForWindow (peer.windowH);
]=] [=[
        void dispatchDeferredRepaints()
        {
            XWindowSystem::getInstance()->processPendingPaintsForWindow (peer.windowH);
            releaseQueuedXEvents();
]=] MISSING unmatched)

vorlans_patch_text(windowing ${windowing_file} [=[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }
]=] [=[
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        // Patched at build time (cmake/LinuxWindowing.cmake): the frame timer sleeps while
        // nothing is to be painted.
        if (frameTimerAsleep)
        {
            frameTimerAsleep = false;
            updateVBlankTimer();
        }
    }
]=] MISSING unmatched)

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
        sleepFrameTimerIfIdle();
    }
]=] MISSING unmatched)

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
        bool holdsImage() const        { return image.isValid(); }
]=] MISSING unmatched)

vorlans_patch_text(windowing ${windowing_file} [=[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();
    }
]=] [=[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();

        sleepFrameTimerIfIdle();
    }

    // Patched at build time: with nothing left to paint and nobody listening, the timer
    // sleeps until the next repaint or listener. While the back buffer is kept it wakes every
    // 3.5 s, so that a frame lets the buffer go once it has been idle for 3 s.
    void sleepFrameTimerIfIdle()
    {
        if (! vBlankListeners.isEmpty() || (repainter != nullptr && repainter->isRepaintPending()))
            return;

        frameTimerAsleep = true;
        constexpr int bufferCheckMs = 3500;

        if (repainter != nullptr && repainter->holdsImage())
        {
            if (vBlankManager.getTimerInterval() != bufferCheckMs)
                vBlankManager.startTimer (bufferCheckMs);
        }
        else
        {
            vBlankManager.stopTimer();
        }
    }

    bool frameTimerAsleep = false;
]=] MISSING unmatched)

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
            releaseQueuedXEvents();

            if (XWindowSystem::getInstance()->getNumPaintsPendingForWindow (peer.windowH) > 0)
                return;
]=] MISSING unmatched)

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
]=] MISSING unmatched)

vorlans_patch_text(windowing ${windowing_file} [=[
            if (vBlankManager.getTimerInterval() != frequencyToUse)
]=] [=[
            if (vBlankManager.getTimerInterval() != 1000 / frequencyToUse)
]=] MISSING unmatched)

vorlans_read_module_file(xwindow juce_gui_basics native/x11/juce_linux_XWindowSystem.cpp)

vorlans_patch_text(xwindow ${xwindow_file} [=[
    XWindowSystemUtilities::ScopedXLock xLock;

    if (X11Symbols::getInstance()->xQueryPointer (display,
                                                  X11Symbols::getInstance()->xRootWindow (display,
                                                                                          X11Symbols::getInstance()->xDefaultScreen (display)),
                                                  &root, &child,
                                                  &x, &y, &winx, &winy, &mask) == False)
    {
        x = y = -1;
    }

    return { (float) x, (float) y };
]=] [=[
    {
        XWindowSystemUtilities::ScopedXLock xLock;

        if (X11Symbols::getInstance()->xQueryPointer (display,
                                                      X11Symbols::getInstance()->xRootWindow (display,
                                                                                              X11Symbols::getInstance()->xDefaultScreen (display)),
                                                      &root, &child,
                                                      &x, &y, &winx, &winy, &mask) == False)
        {
            x = y = -1;
        }
    }

    // Patched at build time: the reply's wait read the events before it into Xlib's queue.
    releaseQueuedXEvents();

    return { (float) x, (float) y };
]=] MISSING unmatched)

vorlans_patch_text(xwindow ${xwindow_file} [=[
    // Setup input event handler
    LinuxEventLoop::registerFdCallback (X11Symbols::getInstance()->xConnectionNumber (display),
                                        [this] (int)
                                        {
                                            do
                                            {
]=] [=[
    // Setup input event handler. Patched at build time: the same function takes events left in
    // Xlib's queue by a request made outside this callback (releaseQueuedXEvents).
    takeQueuedXEvents = [this]
                                        {
                                            do
                                            {
                                                if (display == nullptr)
                                                    return;

]=] MISSING unmatched)

vorlans_patch_text(xwindow ${xwindow_file} [=[
                                                    windowMessageReceive (evt);
                                                }

                                            } while (display != nullptr);
                                        });
]=] [=[
                                                    windowMessageReceive (evt);
                                                }

                                            } while (display != nullptr);
                                        };

    LinuxEventLoop::registerFdCallback (X11Symbols::getInstance()->xConnectionNumber (display),
                                        [] (int) { takeQueuedXEvents(); });
]=] MISSING unmatched)

vorlans_read_module_file(attachment juce_gui_basics windows/juce_VBlankAttachement.cpp)

vorlans_patch_text(attachment ${attachment_file} [=[
            peer->addVBlankListener (this);
]=] [=[
            peer->addVBlankListener (this);

            // Patched at build time: wakes a window whose frame timer sleeps.
            peer->repaint ({});
]=] MISSING unmatched)

vorlans_compile_patched_module(juce_gui_basics
    native/juce_linux_Windowing.cpp windowing
    native/x11/juce_linux_XWindowSystem.cpp xwindow
    windows/juce_VBlankAttachement.cpp attachment
    MISSING unmatched)

if(unmatched)
    list(JOIN unmatched "\n  " files)
    message(WARNING
        "JUCE's X11 window is built as it ships: cmake/LinuxWindowing.cmake patches the text of "
        "JUCE ${VORLANS_PATCHED_JUCE_VERSION}, which these files of JUCE ${JUCE_VERSION} do not hold:\n  "
        "${files}\n"
        "The program works the same, but an open editor that nobody touches wakes the message "
        "thread at the display's rate. Redo the patch for this JUCE, or configure with "
        "-DVORLANS_PATCH_JUCE_WINDOW=OFF to build JUCE's window without this warning.")
else()
    set(VORLANS_JUCE_WINDOW_PATCHED ON)
endif()
