#include "ui/widgets/controls/ChoiceDropdown.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"

namespace vorlans::ui::widgets
{
ChoiceDropdown::ChoiceDropdown (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                const juce::String& title)
{
    setUpComboBox (title);

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterId)))
        for (int i = 0; i < choice->choices.size(); ++i)
            comboBox.addItem (choice->choices[i].toUpperCase(), i + 1);

    addAndMakeVisible (comboBox);

    // JUCE's attachment asserts on an unknown ID and would bind to nothing: leave it out.
    if (state.getParameter (parameterId) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, parameterId, comboBox);
}

ChoiceDropdown::ChoiceDropdown (const juce::String& title)
{
    setUpComboBox (title);
    addAndMakeVisible (comboBox);
}

ChoiceDropdown::~ChoiceDropdown()
{
    attachment.reset();
}

void ChoiceDropdown::setUpComboBox (const juce::String& title)
{
    comboBox.setWantsKeyboardFocus (true);
    comboBox.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    comboBox.setTitle (title);
    comboBox.setTooltip (title);
    comboBox.setHelpText ("Choose " + title.toLowerCase() + ".");
    comboBox.setJustificationType (juce::Justification::centredLeft);
    comboBox.setScrollWheelEnabled (false);
}

void ChoiceDropdown::addItem (const juce::String& text, int itemId)
{
    comboBox.addItem (text, itemId);
}

int ChoiceDropdown::getSelectedId() const
{
    return comboBox.getSelectedId();
}

void ChoiceDropdown::setSelectedId (int itemId, juce::NotificationType notification)
{
    comboBox.setSelectedId (itemId, notification);
}

void ChoiceDropdown::setCompact (bool compact)
{
    comboBox.getProperties().set (LookAndFeel::compactChoiceProperty, compact);
    resized();
    // The look-and-feel places the text by the flag, also when the bounds stay the same.
    comboBox.resized();
    repaint();
}

bool ChoiceDropdown::isCompact() const
{
    return (bool) comboBox.getProperties().getWithDefault (LookAndFeel::compactChoiceProperty, false);
}

void ChoiceDropdown::setJustification (juce::Justification justification)
{
    comboBox.setJustificationType (justification);
}

int ChoiceDropdown::getIdealWidth() const
{
    const auto compact = isCompact();
    const auto font = fontForRole (compact ? TypeRole::micro : TypeRole::value);
    int widest = 0;

    for (int i = 0; i < comboBox.getNumItems(); ++i)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, comboBox.getItemText (i), 0.0f, 0.0f);
        widest = juce::jmax (widest, (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth()));
    }

    return compact ? juce::jmax (widest + 28, 56) : juce::jmax (widest + 42, 88);
}

void ChoiceDropdown::resized()
{
    comboBox.setBounds (getLocalBounds());
}
} // namespace vorlans::ui::widgets
