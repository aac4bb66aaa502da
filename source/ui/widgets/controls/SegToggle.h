#pragma once

#include "ui/widgets/controls/SegCell.h"
#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace vorlans::ui::widgets
{
/** A row of mutually exclusive segment cells, cell i standing for choice i of a choice
    parameter. A click on another cell sets the parameter as one change gesture; the cells
    follow the parameter whoever changes it, on any thread.

    Each toggle takes a radio group ID from one counter that starts at 1000, so the first
    toggle of a process gets 1001. Message thread only. */
class SegToggle : public juce::Component
{
public:
    SegToggle (juce::AudioParameterChoice& parameter, juce::StringArray labels);
    ~SegToggle() override;

    /** Called with the new choice index after a click changed the parameter. */
    std::function<void (int)> onChange;

    /** The pixels between cells; the toggle's width becomes the cells' ideal widths plus
        the gaps. */
    void setGap (int gap);
    int getGap() const noexcept { return gap; }
    /** Turns on the cell of the parameter's current index, the others off. */
    void refreshFromParameter();

    int getNumCells() const noexcept { return (int) cells.size(); }
    SegCell& getCell (int index) { return *cells[(size_t) index]; }
    int getRadioGroupId() const noexcept { return radioGroupId; }

    void resized() override;

private:
    void cellClicked (int index);
    void updateTotalWidth();

    juce::AudioParameterChoice& parameter;
    std::vector<std::unique_ptr<SegCell>> cells;
    std::vector<int> cellWidths;
    int gap = 0;
    int totalWidth = 0;
    int radioGroupId = 0;
    // Declared last: it stops before the cells go.
    ParameterRefresh parameterRefresh { [this] { refreshFromParameter(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegToggle)
};
} // namespace vorlans::ui::widgets
