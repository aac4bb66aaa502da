/*
 * Tests KnobRow's layout. The row's width less its gaps is split into equal slots, with the last
 * slot taking the rounding remainder. Each knob gets its variant's cell size, shrunk to fit its
 * slot and centred in it.
 */
#include "ui/widgets/frames/KnobRow.h"

#include <gtest/gtest.h>

#include <array>

using namespace vorlans::ui::widgets;

// At 200 wide with gap 12, 176 px remain, so the slots are 58, 58 and 60 at x 0, 70 and 140, and a
// 52 px knob centres at 3, 73 and 144. At 120 high the 96 px cell sits at y 12. Where the slot
// (60) or the height (50) is smaller than the cell, the knob takes that size instead.
TEST (KnobRow, KnobsAreCentredInEqualSlotsWithTheLastTakingTheRest)
{
    struct Row
    {
        const char* name;
        int variant, width, height, gap;
        std::vector<juce::Rectangle<int>> expected;
    };

    const Row rows[] = {
        { "three small knobs", 0, 200, 120, 12, { { 3, 12, 52, 96 }, { 73, 12, 52, 96 }, { 144, 12, 52, 96 } } },
        { "row lower than the cell", 0, 200, 50, 12, { { 3, 0, 52, 50 }, { 73, 0, 52, 50 }, { 144, 0, 52, 50 } } },
        { "slots narrower than the cell",
          3,
          200,
          132,
          10,
          { { 0, 0, 60, 132 }, { 70, 0, 60, 132 }, { 140, 0, 60, 132 } } },
        { "default variant", 1, 400, 100, 0, { { 38, 0, 56, 100 }, { 171, 0, 56, 100 }, { 305, 0, 56, 100 } } },
        { "variant 2", 2, 228, 120, 12, { { 22, 6, 64, 108 }, { 142, 6, 64, 108 } } },
    };

    for (const auto& row : rows)
    {
        // The variant selects the cell size listed in ACellSizeForEachVariant.
        KnobRow knobRow (row.variant);
        knobRow.setBounds (0, 0, row.width, row.height);
        knobRow.setGap (row.gap);

        std::array<juce::Component, 3> knobs;

        if (row.expected.size() == 3)
            knobRow.setKnobs ({ &knobs[0], &knobs[1], &knobs[2] });
        else
            knobRow.setKnobs ({ &knobs[0], &knobs[1] });

        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_EQ (knobs[i].getBounds(), row.expected[i]) << row.name << ", knob " << i;
    }
}

// Only the first eight pointers are kept: at 800 wide each slot is 100, so knob 7 sits at 700 +
// (100 - 52) / 2 = 724, and the ninth and tenth get no parent. A new list removes the old knobs. A
// null entry adds no child but keeps its slot, so with slots of 266, 266 and 268 the third knob
// starts at 532 + 108.
TEST (KnobRow, TakesTheFirstEightAndKeepsTheSlotOfANullEntry)
{
    KnobRow knobRow (0);
    knobRow.setGap (0);
    knobRow.setBounds (0, 0, 800, 100);

    std::array<juce::Component, 10> knobs;
    knobRow.setKnobs ({ &knobs[0], &knobs[1], &knobs[2], &knobs[3], &knobs[4], &knobs[5], &knobs[6], &knobs[7],
                        &knobs[8], &knobs[9] });

    EXPECT_EQ (knobRow.getKnobCount(), 8);
    EXPECT_EQ (knobRow.getNumChildComponents(), 8);
    EXPECT_EQ (knobs[7].getX(), 700 + 24);
    EXPECT_EQ (knobs[8].getParentComponent(), nullptr);

    knobRow.setKnobs ({ &knobs[0], nullptr, &knobs[2] });
    EXPECT_EQ (knobRow.getNumChildComponents(), 2) << "the previous knobs were removed";
    EXPECT_EQ (knobs[5].getParentComponent(), nullptr);
    EXPECT_EQ (knobs[2].getX(), 532 + (268 - 52) / 2) << "the null entry still takes its share";
}

TEST (KnobRow, NegativeGapCountsAsZero)
{
    KnobRow knobRow (0);
    knobRow.setGap (-5);
    EXPECT_EQ (knobRow.getGap(), 0);
}

TEST (KnobRow, ACellSizeForEachVariant)
{
    EXPECT_EQ (KnobRow::cellSizeFor (0), juce::Point<int> (52, 96));
    EXPECT_EQ (KnobRow::cellSizeFor (1), juce::Point<int> (56, 100));
    EXPECT_EQ (KnobRow::cellSizeFor (2), juce::Point<int> (64, 108));
    EXPECT_EQ (KnobRow::cellSizeFor (3), juce::Point<int> (96, 132));
    // A variant with no listed size falls back to the cell size of variant 1.
    EXPECT_EQ (KnobRow::cellSizeFor (7), juce::Point<int> (56, 100));
}
