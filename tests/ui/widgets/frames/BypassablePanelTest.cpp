/*
 * Tests BypassablePanel, a titled panel that dims its registered children to alpha 0.4 and shows
 * BYPASSED in its title while the section is off. Children can be registered before or after the
 * switch, and a null entry is accepted. A child deleted after registration is passed over when the
 * state changes again.
 */
#include "ui/widgets/frames/BypassablePanel.h"

#include <gtest/gtest.h>

using namespace vorlans::ui::widgets;

TEST (BypassablePanel, SwitchingOffDimsRegisteredChildrenAndMarksTheTitle)
{
    BypassablePanel panel ("FILTER");
    juce::Component first, second;
    panel.addBypassable (&first);

    EXPECT_TRUE (panel.isSectionEnabled());
    EXPECT_EQ (panel.getTitle().getTitle(), "FILTER");
    EXPECT_FLOAT_EQ (first.getAlpha(), 1.0f);

    panel.setSectionEnabled (false);
    EXPECT_FLOAT_EQ (first.getAlpha(), 0.4f);
    EXPECT_EQ (panel.getTitle().getStatusText(), "BYPASSED");

    panel.addBypassable (&second);
    EXPECT_FLOAT_EQ (second.getAlpha(), 0.4f) << "a child added while off starts dimmed";

    panel.setSectionEnabled (true);
    EXPECT_FLOAT_EQ (first.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (second.getAlpha(), 1.0f);
    EXPECT_TRUE (panel.getTitle().getStatusText().isEmpty());
}

TEST (BypassablePanel, RepeatedStateChangesNothingAndDeletedChildrenAreSkipped)
{
    BypassablePanel panel ("DRIVE");
    auto doomed = std::make_unique<juce::Component>();
    juce::Component kept;
    panel.addBypassable (doomed.get());
    panel.addBypassable (&kept);
    // A null entry is accepted, and the state changes that follow run without tripping on it.
    panel.addBypassable (nullptr);

    panel.setSectionEnabled (false);
    // Setting alpha by hand lets the test tell whether a repeated false applies the dimming again.
    kept.setAlpha (0.9f);
    const auto alpha = kept.getAlpha();
    panel.setSectionEnabled (false);
    EXPECT_EQ (kept.getAlpha(), alpha) << "the second call changes nothing";

    doomed.reset();
    // After doomed is destroyed, switching on must still restore the remaining child to full
    // alpha.
    panel.setSectionEnabled (true);
    EXPECT_FLOAT_EQ (kept.getAlpha(), 1.0f);
}

// The title leaves 20 px on the left, 8 on top and 68 on the right, is at most 22 high, and clamps
// at zero. A 528 wide panel gives 528 - 88 = 440 wide, an 80 wide panel gives 0, and a 20 high
// panel gives 20 - 8 = 12 high; at 5 high the top itself is clamped to 5.
TEST (BypassablePanel, TitleSitsInTheTopRowLeavingRoomForAHeaderControl)
{
    struct Row
    {
        juce::Rectangle<int> panel;
        juce::Rectangle<int> title;
    };

    const Row rows[] = {
        { { 0, 0, 528, 312 }, { 20, 8, 440, 22 } },
        { { 0, 0, 80, 312 }, { 20, 8, 0, 22 } },
        { { 0, 0, 100, 20 }, { 20, 8, 12, 12 } },
        { { 0, 0, 30, 5 }, { 20, 5, 0, 0 } },
    };

    for (const auto& row : rows)
    {
        BypassablePanel panel ("FILTER");
        panel.setBounds (row.panel);
        EXPECT_EQ (panel.getTitle().getBounds(), row.title) << row.panel.toString();
    }
}
