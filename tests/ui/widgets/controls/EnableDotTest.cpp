/*
 * Checks the header toggle dot bound to a boolean parameter. It has a fixed header placement, and
 * a click, Space or Return each flip the parameter inside one begin/set/end host gesture. Its
 * tooltip and shown state follow changes made elsewhere, it paints differently on and off, a
 * bypassed panel leaves it undimmed, and a missing or non-boolean parameter leaves it showing on
 * and ignoring input. Each test builds a fresh FilterDot, whose processor, recorder and dot live
 * together so the recorder sees every change the dot makes.
 */
#include "ui/widgets/controls/EnableDot.h"

#include "shared/Palette.h"
#include "ui/widgets/frames/BypassablePanel.h"

#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::widgets::EnableDot;

namespace
{
// Members are initialised in declaration order, so the harness exists before the initialiser list
// reads its parameter tree for the recorder and the dot.
struct FilterDot
{
    // The recorder always watches "filterEnabled", even when the dot is bound to another id. This
    // lets the last test prove that a dot bound elsewhere leaves that parameter and its gestures
    // untouched.
    explicit FilterDot (const juce::String& id = "filterEnabled")
        : recorder ({ harness.processor.apvts.getParameter ("filterEnabled") }),
          dot (harness.processor.apvts, id, "Filter enable", "Enable filter.")
    {
        // The same 28 x 22 that headerBounds returns, so the press point (14, 11) used throughout
        // is the dot's centre.
        dot.setSize (28, 22);
    }

    // The normalised value of a boolean parameter: 1 for on, 0 for off.
    float value() { return harness.processor.apvts.getParameter ("filterEnabled")->getValue(); }
    // The recorder accumulates from construction, so each call shows every gesture so far,
    // space-separated.
    juce::String gestures() const { return recorder.kindsFor ("filterEnabled"); }

    ProcessorHarness harness;
    GestureRecorder recorder;
    EnableDot dot;
};
} // namespace

TEST (EnableDot, HeaderBoundsSitInsetFromTheRight)
{
    // Worked: 600 - 16 - 28 = 556 and 580 - 20 - 28 = 532. The second argument is the top edge,
    // and the size stays 28 x 22.
    EXPECT_EQ (EnableDot::headerBounds (600, 16, 16), juce::Rectangle<int> (556, 16, 28, 22));
    EXPECT_EQ (EnableDot::headerBounds (580, 8, 20), juce::Rectangle<int> (532, 8, 28, 22));
}

TEST (EnableDot, ClickSpaceAndReturnToggleAsOneGestureEach)
{
    FilterDot filter;
    EXPECT_EQ (filter.dot.getTitle(), "Filter enable");
    EXPECT_EQ (filter.dot.getHelpText(), "Enable filter.");
    EXPECT_TRUE (filter.dot.getWantsKeyboardFocus());
    // The harness starts the filter on, so the first click turns it off.
    EXPECT_TRUE (filter.dot.isOn());

    filter.dot.mouseDown (mouseEventAt (filter.dot, { 14.0f, 11.0f }, leftButton()));
    EXPECT_EQ (filter.value(), 0.0f);
    EXPECT_EQ (filter.gestures(), "begin set end");

    EXPECT_TRUE (filter.dot.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (filter.value(), 1.0f);
    EXPECT_TRUE (filter.dot.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (filter.value(), 0.0f);
    // Three toggles give three separate gestures, one complete begin/set/end each.
    EXPECT_EQ (filter.gestures(), "begin set end begin set end begin set end");

    // An unhandled key returns false, which leaves it free for the parent, and the value is
    // unchanged.
    EXPECT_FALSE (filter.dot.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (filter.value(), 0.0f);
}

TEST (EnableDot, ItsTooltipNamesItAndItsStateAsItStandsNow)
{
    FilterDot filter;
    // The tooltip window finds a component's tip as JUCE's tooltip window does.
    juce::Component& component = filter.dot;
    // The lookup goes through a juce::Component reference and a dynamic_cast, so it exercises the
    // TooltipClient base as a tooltip window would see it.
    auto* client = dynamic_cast<juce::TooltipClient*> (&component);
    ASSERT_NE (client, nullptr);
    EXPECT_EQ (client->getTooltip(), "Filter enable: on. Click to switch it off.");

    // Changed elsewhere (the host, a preset), the tip follows at once.
    filter.harness.processor.apvts.getParameter ("filterEnabled")->setValueNotifyingHost (0.0f);
    // No messages are pumped between the change and the read, so the tip is built from the
    // parameter when asked.
    EXPECT_EQ (client->getTooltip(), "Filter enable: off. Click to switch it on.");
}

TEST (EnableDot, AHostChangeShowsOnTheMessageThreadSoonAfter)
{
    FilterDot filter;
    EXPECT_TRUE (filter.dot.getShownState());

    auto* parameter = filter.harness.processor.apvts.getParameter ("filterEnabled");
    parameter->setValueNotifyingHost (0.0f);

    // The dot follows the parameter through a posted refresh; a loaded machine may deliver
    // it late, so wait for it.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    // Polls in 10 ms slices until the dot shows off or two seconds have passed. The loop exits
    // early as soon as the refresh lands.
    while (filter.dot.getShownState() && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (10);

    EXPECT_FALSE (filter.dot.getShownState());
}

TEST (EnableDot, OffDimsTheDotAndItsRing)
{
    FilterDot filter;
    // At scale 4 the dot's centre (14, 11) lands on image pixel (56, 44).
    const auto on = renderComponent (filter.dot, Palette::bg.surface, 4.0f);
    EXPECT_TRUE (pixelNear (on.getPixelAt (56, 44), Palette::accent.primary)) << "the dot's centre";

    filter.dot.mouseDown (mouseEventAt (filter.dot, { 14.0f, 11.0f }, leftButton()));
    const auto off = renderComponent (filter.dot, Palette::bg.surface, 4.0f);
    EXPECT_TRUE (pixelNear (off.getPixelAt (56, 44), Palette::text.disabled));
    // The ring runs through (14 + 10.5, 11) at radius 10.5.
    EXPECT_TRUE (pixelNear (off.getPixelAt (98 - 2, 44), Palette::border.hair, 40));
}

TEST (EnableDot, TheDotStaysBrightInABypassedPanelThatDimsItsSiblings)
{
    FilterDot filter;
    vorlans::ui::widgets::BypassablePanel panel ("Filter");
    juce::Component cutoff;
    panel.addAndMakeVisible (cutoff);
    // Only the cutoff is registered as bypassable, while the dot is added as a plain child.
    panel.addBypassable (&cutoff);
    panel.addAndMakeVisible (filter.dot);

    filter.dot.mouseDown (mouseEventAt (filter.dot, { 14.0f, 11.0f }, leftButton()));
    // The click turned the dot off, so the section is disabled, which must dim the cutoff but not
    // the dot.
    panel.setSectionEnabled (filter.dot.isOn());
    EXPECT_LT (cutoff.getAlpha(), 1.0f);
    EXPECT_EQ (filter.dot.getAlpha(), 1.0f);
    // The dot belongs to the fixture, so it is taken out of the panel before the panel goes out of
    // scope.
    panel.removeChildComponent (&filter.dot);
}

TEST (EnableDot, WithoutABoolParameterTheDotShowsOnAndIgnoresInput)
{
    // The first id names no parameter. The second names a parameter that this test treats as not
    // boolean.
    for (const auto* id : { "noSuchParameter", "filterReso" })
    {
        FilterDot filter (id);
        EXPECT_TRUE (filter.dot.isOn()) << id;
        filter.dot.mouseDown (mouseEventAt (filter.dot, { 14.0f, 11.0f }, leftButton()));
        filter.dot.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
        // The recorder still watches "filterEnabled", so no gestures and a value of 1 show the
        // input reached no parameter.
        EXPECT_EQ (filter.gestures(), "") << id;
        EXPECT_EQ (filter.value(), 1.0f) << id;
    }
}
