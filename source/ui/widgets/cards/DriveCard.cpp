/*
 * Builds the "DRIVE" card on top of BypassablePanel: a thumbnail, the mode dropdown in a field,
 * and the amount and mix knobs in a row. The amount knob is bound and wired into the modulation
 * matrix only when the drive parameter exists, and the mix knob is bound only when its parameter
 * does. resized runs the base layout first and then sets the title and every child at fixed
 * positions.
 */
#include "ui/widgets/cards/DriveCard.h"

#include "shared/ParameterIds.h"
#include "ui/look/ValueText.h"
#include "ui/widgets/matrix/KnobWiring.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr int driveDestination = 2;
} // namespace

juce::String DriveCard::amountText (double decibels)
{
    return formatSignedNumber (decibels, 1, false, false, false) + " dB";
}

juce::String DriveCard::mixText (double mix)
{
    // Example: a mix of 0.456 rounds to 46 and reads "46 %".
    return juce::String (juce::roundToInt (mix * 100.0)) + " %";
}

DriveCard::DriveCard (juce::AudioProcessorValueTreeState& s, VorlansAudioProcessor& processor)
    : BypassablePanel ("DRIVE"),
      state (s)
{
    thumbnail = std::make_unique<DriveThumbnail> (state);
    thumbnail->setComponentID ("thumbnail");
    addAndMakeVisible (*thumbnail);

    modeChoice = std::make_unique<ChoiceDropdown> (state, ParameterIds::driveMode, "Drive mode");
    modeChoice->setComponentID ("mode");
    modeChoice->setJustification (juce::Justification::centredLeft);
    modeField = std::make_unique<FieldBox> ("MODE");
    modeField->setComponentID ("modeField");
    modeField->setContent (modeChoice.get());
    addAndMakeVisible (*modeField);

    amountKnob = std::make_unique<KnobWidget> (0, false, false);
    amountKnob->setComponentID ("amount");
    amountKnob->setLabel ("AMOUNT");
    amountKnob->setTooltipAndDescription ("Drive amount into the shaper.");
    amountKnob->setValueFormatter (amountText);

    // An unknown ID leaves the knob unbound rather than attaching to a null parameter.
    if (state.getParameter (ParameterIds::drive) != nullptr)
    {
        amountAttachment = std::make_unique<SliderBinding> (state, ParameterIds::drive, *amountKnob);
        // The matrix wiring sits inside the same check, so it gets the drive ID only when that
        // parameter exists.
        matrix::wireKnob (*amountKnob, processor, ParameterIds::drive, driveDestination);
    }

    mixKnob = std::make_unique<KnobWidget> (0, false, false);
    mixKnob->setComponentID ("mix");
    mixKnob->setLabel ("MIX");
    mixKnob->setTooltipAndDescription ("Mix of the dry and the driven signal.");
    mixKnob->setValueFormatter (mixText);

    if (state.getParameter (ParameterIds::driveMix) != nullptr)
        mixAttachment = std::make_unique<SliderBinding> (state, ParameterIds::driveMix, *mixKnob);

    knobRow = std::make_unique<KnobRow> (0);
    knobRow->setComponentID ("knobRow");
    // The row takes raw pointers to knobs the card owns; the destructor resets the row before
    // those knobs.
    knobRow->setKnobs ({ amountKnob.get(), mixKnob.get() });
    addAndMakeVisible (*knobRow);
}

DriveCard::~DriveCard()
{
    // The bindings go first, then the row, then the knobs it points to.
    mixAttachment.reset();
    amountAttachment.reset();
    knobRow.reset();
    mixKnob.reset();
    amountKnob.reset();
    modeField.reset();
    modeChoice.reset();
    thumbnail.reset();
}

void DriveCard::paint (juce::Graphics& g)
{
    BypassablePanel::paint (g);
}

void DriveCard::resized()
{
    // The base layout runs first; the title's bounds set below replace whatever it gave the title.
    BypassablePanel::resized();

    const auto w = getWidth();
    const auto h = getHeight();
    const auto top = std::min (8, h);

    // Nothing sits at the right of the title row: the title takes all of it.
    getTitle().setBounds (20, top, std::max (w - 40, 0), std::max (std::min (22, h - top), 0));
    thumbnail->setBounds (16, 46, 172, 34);
    knobRow->setBounds (0, 108, 204, 96);
    // Example: a card 204 or fewer pixels wide gets a 172-wide field, a wider one 188; the height
    // is 80 up to a card height of 312, else 96.
    modeField->setBounds (16, 216, 204 >= w ? 172 : 188, 312 >= h ? 80 : 96);
}
} // namespace vorlans::ui::widgets
