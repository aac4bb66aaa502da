/*
 * Wraps a ComboBox that is either bound to a choice parameter or filled and driven by its owner.
 * When bound, the parameter's value flows into the list through refreshFromParameter, and a user
 * selection flows back in comboBoxChanged as one change gesture. settingFromParameter stops the
 * first direction from triggering the second. Layout helpers set the compact flag the
 * look-and-feel reads and measure the widest item.
 */
#include "ui/widgets/controls/ChoiceDropdown.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"

namespace vorlans::ui::widgets
{
ChoiceDropdown::ChoiceDropdown (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                const juce::String& title)
{
    setUpComboBox (title);

    // Item IDs are index + 1 because a ComboBox reserves ID 0 for "nothing selected".
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterId)))
        for (int i = 0; i < choice->choices.size(); ++i)
            comboBox.addItem (choice->choices[i].toUpperCase(), i + 1);

    addAndMakeVisible (comboBox);

    // An unknown ID leaves the list unbound.
    if (auto* bound = state.getParameter (parameterId))
    {
        parameter = bound;
        // The list is filled from the value before the listener is added, so this first selection
        // writes nothing back.
        refreshFromParameter();
        comboBox.addListener (this);
        parameterRefresh.listenTo (*bound);
    }
}

ChoiceDropdown::ChoiceDropdown (const juce::String& title)
{
    setUpComboBox (title);
    addAndMakeVisible (comboBox);
}

ChoiceDropdown::~ChoiceDropdown()
{
    // Stopped before the combo box listener goes, so no refresh runs during teardown.
    parameterRefresh.stopListening();
    comboBox.removeListener (this);
}

void ChoiceDropdown::refreshFromParameter()
{
    if (parameter == nullptr)
        return;

    // The normalised value is spread over the items: with 3 items, 0.5 gives index 1; an empty
    // list gives index 0.
    const auto index = juce::roundToInt (parameter->getValue() * (float) (comboBox.getNumItems() - 1));

    if (index == comboBox.getSelectedItemIndex())
        return;

    // The selection below notifies synchronously while this flag is still set, so comboBoxChanged
    // sees it and does not echo the value back.
    const juce::ScopedValueSetter<bool> setting (settingFromParameter, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void ChoiceDropdown::comboBoxChanged (juce::ComboBox*)
{
    if (settingFromParameter || parameter == nullptr)
        return;

    const auto items = comboBox.getNumItems();
    const auto selected = comboBox.getSelectedItemIndex();

    // -1 means nothing is selected, which gives no value to write.
    if (selected < 0)
        return;

    // Through the parameter's range and back, so the value compared is one it can hold.
    const auto proportion = items > 1 ? (float) selected / (float) (items - 1) : 0.0f;
    const auto value = parameter->convertTo0to1 (parameter->convertFrom0to1 (proportion));

    // Re-selecting the current value starts no gesture and reaches no host.
    if (juce::approximatelyEqual (parameter->getValue(), value))
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

void ChoiceDropdown::setUpComboBox (const juce::String& title)
{
    comboBox.setWantsKeyboardFocus (true);
    comboBox.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    comboBox.setTitle (title);
    comboBox.setTooltip (title);
    comboBox.setHelpText ("Choose " + title.toLowerCase() + ".");
    comboBox.setJustificationType (juce::Justification::centredLeft);
    // Turning the mouse wheel over the list must not change the parameter.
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
    // The look-and-feel reads this property to pick the compact drawing.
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

    // Text width plus the look-and-feel's margins, with a floor: a 40-pixel widest item gives 68
    // compact and 88 otherwise.
    return compact ? juce::jmax (widest + 28, 56) : juce::jmax (widest + 42, 88);
}

void ChoiceDropdown::resized()
{
    comboBox.setBounds (getLocalBounds());
}
} // namespace vorlans::ui::widgets
