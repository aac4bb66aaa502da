#pragma once

#include "ui/widgets/controls/ChoiceDropdown.h"

namespace vorlans::ui::widgets
{
/** The compact, left-aligned drop-down of a card's title row; owners size it with
    getIdealWidth. */
class HeaderChoice : public ChoiceDropdown
{
public:
    HeaderChoice (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                  const juce::String& title);
    ~HeaderChoice() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderChoice)
};
} // namespace vorlans::ui::widgets
