#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vorlans::ui::widgets
{
/** Marks the knobs of a hovered routing row's destination where the matrix panel covers
    them, so the user sees where they are: a ring over each dial and its caption beneath.
    It lies over its parent's whole area, above the other children, takes no mouse input and
    marks only knobs inside its parent. A mark lasts a second after the last hover.
    Message thread only. */
class DestinationMarks : public juce::Component, private juce::Timer
{
public:
    DestinationMarks();
    ~DestinationMarks() override;

    /** Marks the parent's wired knobs of the destination whose dials lie in the covered
        area (parent coordinates); the others show their own pulse. */
    void show (int destination, juce::Rectangle<int> coveredArea);
    void clear();

    void paint (juce::Graphics&) override;

    static constexpr int showMilliseconds = 1000;

private:
    struct Mark
    {
        juce::Rectangle<float> dial;
        juce::String caption;
    };

    void timerCallback() override;

    std::vector<Mark> marks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DestinationMarks)
};
} // namespace vorlans::ui::widgets
