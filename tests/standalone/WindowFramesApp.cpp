// A program that opens a bare window on an X display and checks its frame timer as the build
// patches it (cmake/LinuxWindowing.cmake): once the window has painted, the timer sleeps; a
// repaint and a vertical blank listener wake it, and it sleeps again after them; the window's
// back buffer goes once it has been idle for a few seconds; a click that a request outside the
// event loop read into Xlib's queue still reaches the window. Prints what it found and exits 0
// when all hold, 1 when one does not.
//
// A sleeping timer shows in the message thread's wakes: a tick of the program's own every
// 100 ms wakes it once, a running frame timer (60 or 100 Hz) six times more. The back buffer
// is a shared memory segment the process maps (/proc/self/maps) while it holds it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

// After JUCE's headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>

#include <functional>
#include <iostream>

namespace
{
/** Voluntary context switches of the calling thread so far: one each time it waits. */
long threadWaits()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

/** Shared memory segments the process maps, as X images in shared memory are. */
int sharedSegments()
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/maps").loadFileAsString());
    int count = 0;

    for (const auto& line : lines)
        if (line.contains ("/SYSV"))
            ++count;

    return count;
}

struct Probe : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::darkslategrey);
    }

    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++clicks; }

    int paints = 0, presses = 0, clicks = 0;
};

class WindowFramesApp : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "VorlansWindowFrames"; }
    const juce::String getApplicationVersion() override { return "1"; }

    void initialise (const juce::String&) override
    {
        segmentsBefore = sharedSegments();
        probe.setBounds (60, 60, 640, 480);
        probe.addToDesktop (0);
        probe.setVisible (true);
        next (&WindowFramesApp::settle);
        startTimer (tickMs);
    }

    void shutdown() override
    {
        stopTimer();
        attachment.reset();
        probe.removeFromDesktop();
    }

private:
    static constexpr int tickMs = 100;
    // Ticks over which the message thread's wakes are counted, and the most it may wait
    // for one thing.
    static constexpr int countedTicks = 20;
    static constexpr int patienceTicks = 150;

    using Step = void (WindowFramesApp::*)();

    void next (Step step)
    {
        current = step;
        ticksInStep = 0;
    }

    void timerCallback() override
    {
        ++ticksInStep;
        (this->*current)();
    }

    void fail (const juce::String& what)
    {
        std::cout << "FAILED: " << what << std::endl;
        failed = true;
        finish();
    }

    void finish()
    {
        stopTimer();
        setApplicationReturnValue (failed ? 1 : 0);
        quit();
    }

    /** Waits until the window has painted and no paint came for three ticks. */
    bool quiet()
    {
        if (probe.paints != lastPaints)
        {
            lastPaints = probe.paints;
            quietTicks = 0;
            return false;
        }

        return probe.paints > 0 && ++quietTicks >= 3;
    }

    /** Counts the message thread's wakes over countedTicks ticks; then the step after. */
    void countWakes (const char* when, Step after)
    {
        if (ticksInStep == 1)
            waitsAtStart = threadWaits();

        if (ticksInStep <= countedTicks)
            return;

        const auto waitsPerTick = (double) (threadWaits() - waitsAtStart) / countedTicks;
        std::cout << when << ": " << waitsPerTick << " message thread wakes a tick" << std::endl;

        if (waitsPerTick >= 3.0)
            return fail (juce::String ("the frame timer kept running ") + when);

        next (after);
    }

    void settle()
    {
        if (quiet())
            next (&WindowFramesApp::sleepsOncePainted);
        else if (ticksInStep > patienceTicks)
            fail ("the window did not paint and settle");
    }

    void sleepsOncePainted()
    {
        if (ticksInStep == 1 && sharedSegments() <= segmentsBefore)
            return fail ("the window's back buffer is not in shared memory, where this program looks for it");

        countWakes ("once painted", &WindowFramesApp::repaintWakesIt);
    }

    void repaintWakesIt()
    {
        if (ticksInStep == 1)
        {
            paintsBefore = probe.paints;
            probe.repaint();
            return;
        }

        if (probe.paints > paintsBefore)
        {
            std::cout << "a repaint was painted after " << ticksInStep - 1 << " ticks" << std::endl;
            next (&WindowFramesApp::settleAfterRepaint);
        }
        else if (ticksInStep > patienceTicks)
        {
            fail ("a repaint was never painted: the sleeping frame timer did not wake");
        }
    }

    void settleAfterRepaint()
    {
        if (quiet())
            next (&WindowFramesApp::sleepsAfterRepaint);
        else if (ticksInStep > patienceTicks)
            fail ("the window kept painting after a repaint");
    }

    void sleepsAfterRepaint() { countWakes ("after a repaint", &WindowFramesApp::listenerWakesIt); }

    void listenerWakesIt()
    {
        if (ticksInStep == 1)
        {
            attachment = std::make_unique<juce::VBlankAttachment> (&probe, [this] { ++blanks; });
            return;
        }

        if (blanks >= 10)
        {
            std::cout << "a vertical blank listener had " << blanks << " blanks" << std::endl;
            attachment.reset();
            next (&WindowFramesApp::sleepsAfterListener);
        }
        else if (ticksInStep > patienceTicks)
        {
            fail ("a vertical blank listener had " + juce::String (blanks)
                  + " blanks: the sleeping frame timer did not wake");
        }
    }

    void sleepsAfterListener() { countWakes ("after the listener left", &WindowFramesApp::letsTheBufferGo); }

    void letsTheBufferGo()
    {
        if (sharedSegments() <= segmentsBefore)
        {
            std::cout << "the back buffer went " << ticksInStep * tickMs << " ms after the frame timer slept"
                      << std::endl;
            return next (&WindowFramesApp::queuedClickArrives);
        }

        if (ticksInStep > patienceTicks)
            fail ("the back buffer was still held " + juce::String (ticksInStep * tickMs)
                  + " ms after the frame timer slept");
    }

    /** A click sent from another connection, then a round trip on the program's own, as a
        tooltip's look at the pointer makes: its reply comes after the click, so Xlib reads the
        click into its queue on the way and the connection is left without data. */
    void queuedClickArrives()
    {
        if (ticksInStep == 1)
        {
            clicksBefore = probe.clicks;

            if (! sendClick())
                return fail ("could not send a click from a second connection to the display");

            juce::Desktop::getMousePosition();
            return;
        }

        if (probe.clicks > clicksBefore)
        {
            std::cout << "a click read into Xlib's queue arrived after " << ticksInStep - 1 << " ticks" << std::endl;
            finish();
        }
        else if (ticksInStep > patienceTicks)
        {
            fail ("a click read into Xlib's queue outside the event loop never reached the window ("
                  + juce::String (probe.presses) + " presses, " + juce::String (probe.clicks) + " releases)");
        }
    }

    bool sendClick()
    {
        auto* other = XOpenDisplay (nullptr);

        if (other == nullptr)
            return false;

        const auto window = (::Window) (juce::pointer_sized_uint) probe.getWindowHandle();
        const auto topLeft = probe.getScreenPosition();
        XEvent event {};
        auto& button = event.xbutton;
        button.window = window;
        button.root = DefaultRootWindow (other);
        button.x = button.y = 20;
        button.x_root = topLeft.x + 20;
        button.y_root = topLeft.y + 20;
        button.button = Button1;
        button.same_screen = True;

        button.type = ButtonPress;
        auto sent = XSendEvent (other, window, False, ButtonPressMask, &event) != 0;
        button.type = ButtonRelease;
        button.state = Button1Mask;
        sent = XSendEvent (other, window, False, ButtonReleaseMask, &event) != 0 && sent;

        // Once the server has taken both, they stand before any later reply to this program.
        XSync (other, False);
        XCloseDisplay (other);
        return sent;
    }

    Probe probe;
    std::unique_ptr<juce::VBlankAttachment> attachment;
    Step current = nullptr;
    int ticksInStep = 0;
    int lastPaints = 0, quietTicks = 0, paintsBefore = 0, blanks = 0, segmentsBefore = 0, clicksBefore = 0;
    long waitsAtStart = 0;
    bool failed = false;
};
} // namespace

// The plug-in's shared code forbids START_JUCE_APPLICATION; this is what it expands to.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new WindowFramesApp();
}

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
