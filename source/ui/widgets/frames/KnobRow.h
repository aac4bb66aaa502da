#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <initializer_list>

namespace vorlans::ui::widgets
{
/** Lays out up to 8 knobs side by side, each centred in an equal share of the row and
    no larger than the cell of the row's size variant. The row does not own its knobs. */
class KnobRow : public juce::Component
{
public:
    static constexpr int maxKnobs = 8;

    explicit KnobRow (int sizeVariant);
    ~KnobRow() override;

    /** Replaces the knobs with the first 8 of the list; a null entry keeps its slot empty. */
    void setKnobs (std::initializer_list<juce::Component*> components);
    /** Pixels between neighbouring slots; negative values count as 0. */
    void setGap (int pixels);

    int getKnobCount() const { return knobCount; }
    int getGap() const { return gap; }

    /** The largest size a knob of this variant gets. */
    static juce::Point<int> cellSizeFor (int sizeVariant);

    void resized() override;

private:
    int sizeVariant;
    std::array<juce::Component*, maxKnobs> knobs {};
    int knobCount = 0;
    int gap = 12;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobRow)
};
} // namespace vorlans::ui::widgets
