#pragma once

#include "ui/look/MainButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** The tooltip text of a wave index 0..9; empty for any other. */
juce::String waveDescription (int waveIndex);

/** A toggle cell of the oscillator card's wave grid, showing the wave's icon on a chip. */
class WaveCell : public MainButtonOnly<juce::Button>
{
public:
    explicit WaveCell (int waveIndex);
    ~WaveCell() override;

    /** The icon of a wave index in a 28 by 9 box; built once per process. Any index other
        than 1..9 gives the sawtooth. */
    static const juce::Path& waveIcon (int waveIndex);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    int waveIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveCell)
};
} // namespace vorlans::ui::widgets
