#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui
{
/** JUCE's tooltip window, polled by its owner's clock instead of by a timer of its own.

    A juce::TooltipWindow polls the pointer every 123 ms, wherever the pointer is, and hears
    clicks through a global mouse listener, which keeps the desktop's own pointer poll (every
    100 ms) running. This window stops its timer and leaves the desktop's listeners as it is
    made: its owner calls poll() from a clock that wakes anyway, and the clicks and wheel moves
    that dismiss a tip reach it from the parent's components. What a tip says, when it shows,
    where and how it hides stay JUCE's. Message thread only. */
class ClockedTooltipWindow : public juce::TooltipWindow
{
public:
    /** A child of the parent that shows a tip once the pointer has rested on a component for
        delayMs, as juce::TooltipWindow (&parent, delayMs) does. */
    ClockedTooltipWindow (juce::Component& parent, int delayMs);
    ~ClockedTooltipWindow() override;

    /** What the window's own timer would do at this moment: follows the component under the
        pointer and shows, changes or hides the tip. */
    void poll();

private:
    juce::Component& parent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClockedTooltipWindow)
};
} // namespace vorlans::ui
