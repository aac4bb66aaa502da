/*
 * Makes a title-row drop-down by setting the compact drawing and left-aligned text on a bound
 * ChoiceDropdown.
 */
#include "ui/widgets/controls/HeaderChoice.h"

namespace vorlans::ui::widgets
{
HeaderChoice::HeaderChoice (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                            const juce::String& title)
    : ChoiceDropdown (state, parameterId, title)
{
    setCompact (true);
    setJustification (juce::Justification::centredLeft);
}

HeaderChoice::~HeaderChoice() = default;
} // namespace vorlans::ui::widgets
