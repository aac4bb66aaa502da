/*
 * Tests ChoiceDropdown and HeaderChoice. When bound to a choice parameter, the dropdown fills its
 * combo box with upper-case choice names whose item IDs are index + 1, and it follows the
 * parameter in both directions, with each selection sent as one gesture. A missing id or a
 * non-choice parameter leaves the list empty. An unbound dropdown is filled by its owner. The
 * ideal width comes from the widest item plus a margin, above a floor, and the compact flag lives
 * as a combo box property that the LookAndFeel reads.
 */
#include "ui/widgets/controls/ChoiceDropdown.h"
#include "ui/widgets/controls/HeaderChoice.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"

#include "support/GestureRecorder.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using vorlans::ui::widgets::ChoiceDropdown;
using vorlans::ui::widgets::HeaderChoice;

namespace
{
// Joins each item's ID and text, e.g. "1 LIN", so a whole list can be compared as one string.
juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;

    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (juce::String (box.getItemId (i)) + " " + box.getItemText (i));

    return items;
}

// Lays the text out at the origin in the role's font and takes the bounding width including
// whitespace, rounded up, to compare against getIdealWidth.
int textWidth (int role, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (vorlans::ui::fontForRole (role), text, 0.0f, 0.0f);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}
} // namespace

// Title and tooltip both equal the given title. The help text is "Choose " plus the title in lower
// case plus a full stop.
TEST (ChoiceDropdown, ABoundDropdownListsTheChoicesInUpperCaseWithItsTitles)
{
    ProcessorHarness harness;
    ChoiceDropdown dropdown (harness.processor.apvts, "matrix1Curve", "Modulation curve");
    auto& box = dropdown.getComboBox();

    EXPECT_EQ (itemsOf (box).joinIntoString ("|"), "1 LIN|2 EXP");
    EXPECT_EQ (box.getTitle(), "Modulation curve");
    EXPECT_EQ (box.getTooltip(), "Modulation curve");
    EXPECT_EQ (box.getHelpText(), "Choose modulation curve.");
    EXPECT_EQ (box.getName(), "");
    EXPECT_TRUE (box.getWantsKeyboardFocus());
    // A synthetic downward wheel event on the box; the selection must not change.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    const auto selected = box.getSelectedId();
    box.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                          0.0f, 0.0f, &box, &box, juce::Time::getCurrentTime(), {},
                                          juce::Time::getCurrentTime(), 0, false),
                        wheel);
    EXPECT_EQ (box.getSelectedId(), selected) << "the wheel does not scroll the items";
    EXPECT_EQ (box.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_TRUE (dropdown.isAttached());
    EXPECT_EQ (box.getParentComponent(), &dropdown);

    dropdown.setSize (120, 30);
    // The combo box fills the whole dropdown after a resize.
    EXPECT_EQ (box.getBounds(), dropdown.getLocalBounds());
}

TEST (ChoiceDropdown, SelectionAndParameterFollowEachOtherAndASelectionIsOneGesture)
{
    ProcessorHarness harness;
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (harness.processor.apvts.getParameter ("filterModel"));
    ASSERT_NE (parameter, nullptr);
    ChoiceDropdown dropdown (harness.processor.apvts, "filterModel", "Filter model");
    GestureRecorder recorder ({ parameter });

    // Item ID is index + 1 from the start, before any change.
    EXPECT_EQ (dropdown.getSelectedId(), parameter->getIndex() + 1);

    dropdown.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getIndex(), 2);
    // One synchronous selection must record exactly a begin, one set and an end for the parameter.
    EXPECT_EQ (recorder.kindsFor ("filterModel"), "begin set end");

    // Real value 1 is choice index 1, so the dropdown must show ID 2 after the drain.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (1.0f));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (dropdown.getSelectedId(), 2);
}

TEST (ChoiceDropdown, AMissingOrNonChoiceParameterLeavesTheListEmpty)
{
    ProcessorHarness harness;

    ChoiceDropdown missing (harness.processor.apvts, "noSuchParameter", "Nothing");
    EXPECT_EQ (missing.getComboBox().getNumItems(), 0);
    EXPECT_FALSE (missing.isAttached());

    // A continuous parameter still counts as attached, but adds no items, and getSelectedId is 0
    // with nothing selected.
    ChoiceDropdown continuous (harness.processor.apvts, "filterReso", "Resonance");
    EXPECT_EQ (continuous.getComboBox().getNumItems(), 0);
    EXPECT_TRUE (continuous.isAttached());
    EXPECT_EQ (continuous.getSelectedId(), 0);
}

TEST (ChoiceDropdown, AnUnboundDropdownIsItsOwnersToFill)
{
    ChoiceDropdown dropdown ("Sub wave");
    EXPECT_FALSE (dropdown.isAttached());
    EXPECT_EQ (dropdown.getComboBox().getNumItems(), 0);
    EXPECT_EQ (dropdown.getComboBox().getHelpText(), "Choose sub wave.");

    // onChange must fire once for the one notifying selection; addItem alone does not raise it.
    int changes = 0;
    dropdown.getComboBox().onChange = [&changes] { ++changes; };
    dropdown.addItem ("SAW", 1);
    dropdown.addItem ("SQUARE", 2);
    dropdown.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (dropdown.getSelectedId(), 2);
    EXPECT_EQ (changes, 1);
}

TEST (ChoiceDropdown, IdealWidthFitsTheWidestItemWithTheCompactOrNormalMargins)
{
    using vorlans::ui::TypeRole;

    // With no items the floor is 88 normal and 56 compact.
    ChoiceDropdown empty ("Empty");
    EXPECT_EQ (empty.getIdealWidth(), 88);
    empty.setCompact (true);
    EXPECT_EQ (empty.getIdealWidth(), 56);

    ChoiceDropdown dropdown ("Items");
    dropdown.addItem ("LP", 1);
    dropdown.addItem ("BANDPASS NOTCH LADDER", 2);
    const auto widest = textWidth (TypeRole::value, "BANDPASS NOTCH LADDER");
    // Makes sure the long item really beats the floor, so the next line tests the 42 margin and
    // not the floor.
    ASSERT_GT (widest + 42, 88);
    EXPECT_EQ (dropdown.getIdealWidth(), widest + 42);

    dropdown.setCompact (true);
    // Compact measures in the micro role with a 28 margin, still floored at 56.
    EXPECT_EQ (dropdown.getIdealWidth(), juce::jmax (56, textWidth (TypeRole::micro, "BANDPASS NOTCH LADDER") + 28));

    // A short item keeps the floor.
    ChoiceDropdown narrow ("Narrow");
    narrow.addItem ("A", 1);
    EXPECT_EQ (narrow.getIdealWidth(), 88);
}

TEST (ChoiceDropdown, TheCompactFlagIsAPropertyOfTheComboBoxThatTheLookReads)
{
    ChoiceDropdown dropdown ("Mode");
    auto& box = dropdown.getComboBox();
    // A fresh box has no property at all, which the look reads as normal.
    EXPECT_FALSE (box.getProperties().contains (vorlans::ui::LookAndFeel::compactChoiceProperty))
        << "absent means normal";

    dropdown.setCompact (true);
    EXPECT_TRUE ((bool) box.getProperties()[vorlans::ui::LookAndFeel::compactChoiceProperty]);
    dropdown.setCompact (false);
    // Turning compact off stores false rather than removing the property.
    EXPECT_FALSE ((bool) box.getProperties()[vorlans::ui::LookAndFeel::compactChoiceProperty]);

    dropdown.setJustification (juce::Justification::centred);
    EXPECT_EQ (box.getJustificationType(), juce::Justification::centred);
}

TEST (HeaderChoice, IsACompactLeftAlignedBoundDropdown)
{
    ProcessorHarness harness;
    // A HeaderChoice is bound like a ChoiceDropdown but is compact and left-aligned from
    // construction.
    HeaderChoice choice (harness.processor.apvts, "lfo1Sync", "LFO mode");
    EXPECT_TRUE (choice.isCompact());
    EXPECT_TRUE (choice.isAttached());
    EXPECT_EQ (choice.getComboBox().getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (choice.getComboBox().getTitle(), "LFO mode");
    EXPECT_GE (choice.getIdealWidth(), 56);
}
