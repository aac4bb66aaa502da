#include "ui/frame/ClockedTooltipWindow.h"

#include <type_traits>

namespace vorlans::ui
{
namespace
{
// juce::TooltipWindow polls through a juce::Timer that it inherits privately: its timer
// callback is the poll. The C-style cast below is the one conversion that reaches a private
// base; should a JUCE drop that base, this stops the build instead of letting the cast turn
// into a reinterpretation. tests/standalone/tooltips.sh checks that a tip still shows and
// hides through poll().
static_assert (std::is_base_of_v<juce::Timer, juce::TooltipWindow>,
               "juce::TooltipWindow no longer polls through a juce::Timer: ClockedTooltipWindow needs redoing");

juce::Timer& pollTimerOf (juce::TooltipWindow& window)
{
    return (juce::Timer&) window;
}
} // namespace

ClockedTooltipWindow::ClockedTooltipWindow (juce::Component& parentToShowIn, int delayMs)
    : juce::TooltipWindow (&parentToShowIn, delayMs),
      parent (parentToShowIn)
{
    pollTimerOf (*this).stopTimer();
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    parent.addMouseListener (this, true);
}

ClockedTooltipWindow::~ClockedTooltipWindow()
{
    parent.removeMouseListener (this);
}

void ClockedTooltipWindow::poll()
{
    pollTimerOf (*this).timerCallback();
}
} // namespace vorlans::ui
