/*
 * Builds the "OSC LINK" card and keeps its DETUNE knob bound to whichever parameter "detuneMode"
 * names. Mode changes reach syncDetuneBinding by two paths: a user's switch on the card (the CT/HZ
 * toggle or the knob's submenu) passes true and carries the amount over, while the
 * ParameterRefresh on the mode passes false and only rebinds. boundDetuneId is the state both
 * paths share: a call that finds the knob already bound to the wanted ID returns at once. The
 * conversions between units take A4 = 440 Hz as their reference.
 */
#include "ui/widgets/cards/DetuneBar.h"

#include "shared/ParameterIds.h"
#include "ui/look/ValueText.h"
#include "ui/widgets/cards/ChoiceSubmenu.h"
#include "ui/widgets/controls/ParameterValueText.h"

#include <cmath>
#include <limits>

namespace vorlans::ui::widgets
{
namespace
{
const juce::String centsId (ParameterIds::osc2Detune);
const juce::String hertzId (ParameterIds::osc2DetuneHz);
const juce::String modeId (ParameterIds::detuneMode);
// The reference for both directions, so 0 ct and 0 Hz stand for the same pitch.
constexpr double referenceHertz = 440.0;

/** A parameter's value in its own range; 0 when the tree has no such parameter. */
float parameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    // The denormalised value; a missing parameter reads as 0.
    if (auto* parameter = tree.getParameter (parameterId))
        return parameter->convertFrom0to1 (parameter->getValue());

    return 0.0f;
}

/** A value in the parameter's own range snapped to its steps and clamped to it, as the
    normalised value the parameter would hold. */
float normalisedFor (const juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    // The range's own snapping where it has one, else its interval; then its ends.
    value = juce::jlimit (range.start, range.end, range.snapToLegalValue (value));
    return juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (value));
}

/** Carries the amount of one unit's parameter into the other's as one gesture. A target
    whose own amount already converts to the source's is left as it is: it holds the
    amount, maybe more precisely than the source can (a clamped one, for example). */
void carryOver (juce::AudioProcessorValueTreeState& tree, const juce::String& fromId, const juce::String& toId,
                double (*convert) (double), double (*convertBack) (double))
{
    auto* from = tree.getParameter (fromId);
    auto* to = tree.getParameter (toId);

    if (from == nullptr || to == nullptr)
        return;

    // The target's current amount is converted back into the source's units first. Example: hertz
    // at 440 converts back to 1200 ct; if the cents parameter already normalises to the same value
    // within 1e-6, nothing is written.
    const auto targetAsSource = convertBack (parameterValue (tree, toId));

    // A non-finite conversion skips this test and goes on to the carry below.
    if (std::isfinite (targetAsSource)
        && std::abs (normalisedFor (*from, (float) targetAsSource) - from->getValue()) < 1.0e-6f)
        return;

    const auto carried = convert (parameterValue (tree, fromId));

    if (! std::isfinite (carried))
        return;

    const auto normalised = normalisedFor (*to, (float) carried);

    // An equal value writes nothing, so the host gets no gesture or notification.
    if (std::abs (to->getValue() - normalised) < 1.0e-6f)
        return;

    // Begin and end wrap the single write, so the host sees the carry as one change.
    to->beginChangeGesture();
    to->setValueNotifyingHost (normalised);
    to->endChangeGesture();
}

juce::String unitWantedBy (juce::AudioProcessorValueTreeState& tree)
{
    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (modeId));
    // No mode parameter, or its first choice, means cents; any other index means hertz.
    return mode == nullptr || mode->getIndex() == 0 ? centsId : hertzId;
}
} // namespace

double DetuneBar::centsToHertz (double cents)
{
    // Example: 1200 ct gives (2 − 1) × 440 = 440 Hz; 0 ct gives 0 Hz.
    return (std::pow (2.0, cents / 1200.0) - 1.0) * referenceHertz;
}

double DetuneBar::hertzToCents (double hertz)
{
    const auto ratio = (hertz + referenceHertz) / referenceHertz;

    // −440 Hz gives a ratio of 0; the negated test also catches a NaN ratio.
    if (! (ratio > 0.0))
        return std::numeric_limits<double>::lowest();

    return 1200.0 * std::log2 (ratio);
}

juce::String DetuneBar::centsText (double cents)
{
    // Rounded to whole cents first: 12.4 is shown as 12.
    return formatSignedInteger (juce::roundToInt (cents), true, false) + " ct";
}

juce::String DetuneBar::hertzText (double hertz)
{
    return formatSignedNumber (hertz, 1, true, false, false) + " Hz";
}

juce::String DetuneBar::phaseText (double degrees)
{
    return formatSignedInteger (juce::roundToInt (degrees), true, false)
           + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
}

DetuneBar::DetuneBar (juce::AudioProcessorValueTreeState& tree)
    : state (tree)
{
    title = std::make_unique<SectionTitle> ("OSC LINK");
    title->setComponentID ("title");
    addAndMakeVisible (*title);

    detuneKnob = std::make_unique<KnobWidget> (0, true, false);
    detuneKnob->setComponentID ("detune");
    detuneKnob->setLabel ("DETUNE");
    detuneKnob->setTooltipAndDescription ("Oscillator 2 pitch offset relative to oscillator 1.");
    // After a choice in this submenu, syncDetuneBinding(true) carries the amount into the new
    // unit.
    detuneKnob->setMenuExtender (
        [this] (juce::PopupMenu& menu)
        {
            // Choosing the unit here is the user's switch: carry the amount over.
            addChoiceSubmenu (menu, state, modeId, "Detune mode", *this, [this] { syncDetuneBinding (true); });
        });
    addAndMakeVisible (*detuneKnob);

    phaseKnob = std::make_unique<KnobWidget> (0, true, false);
    phaseKnob->setComponentID ("phase");
    phaseKnob->setLabel ("PHASE");
    phaseKnob->setValueFormatter (phaseText);
    phaseKnob->setTooltipAndDescription ("Oscillator 2 phase offset relative to oscillator 1.");
    // No follow-up here: the phase mode never changes which parameter the knob is bound to.
    phaseKnob->setMenuExtender ([this] (juce::PopupMenu& menu)
                                { addChoiceSubmenu (menu, state, ParameterIds::phaseMode, "Phase mode", *this); });
    addAndMakeVisible (*phaseKnob);
    // The phase, drift and stereo knobs are bound once here; the detune knob is bound only by
    // syncDetuneBinding.
    phaseAttachment = attach (*phaseKnob, ParameterIds::osc2PhaseOffset);

    const auto percent = [] (double fraction) { return formatPercent (fraction, 1); };

    driftKnob = std::make_unique<KnobWidget> (0, false, false);
    driftKnob->setComponentID ("drift");
    driftKnob->setLabel ("Z-DRIFT");
    driftKnob->setValueFormatter (percent);
    driftKnob->setTooltipAndDescription ("Shared experimental oscillator drift for unstable beating.");
    addAndMakeVisible (*driftKnob);
    driftAttachment = attach (*driftKnob, ParameterIds::oscDrift);

    stereoKnob = std::make_unique<KnobWidget> (0, false, false);
    stereoKnob->setComponentID ("stereo");
    stereoKnob->setLabel ("STEREO");
    stereoKnob->setValueFormatter (percent);
    stereoKnob->setTooltipAndDescription ("Detune width from mono-safe to full opposing stereo.");
    addAndMakeVisible (*stereoKnob);
    stereoAttachment = attach (*stereoKnob, ParameterIds::stereoWidth);

    // The toggle and its field exist only when "detuneMode" is a choice parameter; otherwise
    // unitField stays null, and resized checks for that.
    if (auto* mode = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (modeId)))
    {
        unitToggle = std::make_unique<SegToggle> (*mode, juce::StringArray { "CT", "HZ" });
        unitToggle->setComponentID ("unit");
        unitToggle->setGap (4);
        unitToggle->getCell (0).setTooltip ("Cents detune unit.");
        unitToggle->getCell (1).setTooltip ("Hertz detune unit (relative to A4).");
        // Called only after a click changed the unit: the user's switch converts.
        unitToggle->onChange = [this] (int) { syncDetuneBinding (true); };
        unitField = std::make_unique<SegmentField> ("DETUNE", unitToggle.get());
        unitField->setComponentID ("unitField");
        addAndMakeVisible (*unitField);
    }

    phaseModeDropdown = std::make_unique<ChoiceDropdown> (state, ParameterIds::phaseMode, "Phase mode");
    phaseModeDropdown->setComponentID ("phaseMode");
    phaseModeDropdown->setCompact (true);
    phaseModeDropdown->setJustification (juce::Justification::centred);
    phaseField = std::make_unique<FieldBox> ("PHASE");
    phaseField->setComponentID ("phaseField");
    phaseField->setContent (phaseModeDropdown.get());
    addAndMakeVisible (*phaseField);

    // The first call finds boundDetuneId empty, so it binds the knob without any carry.
    modeRefresh = std::make_unique<ParameterRefresh> ([this] { syncDetuneBinding (false); });
    modeRefresh->listenTo (state, modeId);
    syncDetuneBinding (false);
}

DetuneBar::~DetuneBar()
{
    // The refresh goes first, so its callback, which rebinds the knob, cannot run on members
    // already reset; the bindings then go before the widgets they hold.
    modeRefresh.reset();
    boundDetuneId = {};
    stereoAttachment.reset();
    driftAttachment.reset();
    phaseAttachment.reset();
    detuneAttachment.reset();
    phaseModeDropdown.reset();
    unitToggle.reset();
    phaseField.reset();
    unitField.reset();
    stereoKnob.reset();
    driftKnob.reset();
    phaseKnob.reset();
    detuneKnob.reset();
    title.reset();
}

std::unique_ptr<SliderBinding> DetuneBar::attach (KnobWidget& knob, const juce::String& parameterId)
{
    // A binding needs its parameter: an unknown ID leaves the knob unbound.
    if (state.getParameter (parameterId) == nullptr)
        return {};

    return std::make_unique<SliderBinding> (state, parameterId, knob);
}

void DetuneBar::syncDetuneBinding (bool convert)
{
    const auto wanted = unitWantedBy (state);

    // The attachment check keeps a call running when an earlier attach returned null for an
    // unknown ID, so binding is tried again.
    if (wanted == boundDetuneId && detuneAttachment != nullptr)
        return;

    // A carry needs all three: a convert request, a previous binding and an actual change of unit.
    if (convert && boundDetuneId.isNotEmpty() && wanted != boundDetuneId)
    {
        // The direction follows the unit being left: leaving cents carries cents into hertz.
        if (boundDetuneId == centsId)
            carryOver (state, centsId, hertzId, centsToHertz, hertzToCents);
        else
            carryOver (state, hertzId, centsId, hertzToCents, centsToHertz);
    }

    // Recorded even when the knob is missing, so the next call with the same unit returns early.
    boundDetuneId = wanted;

    if (detuneKnob == nullptr)
        return;

    // The formatter is changed before the rebinding, so the knob's next paint shows the new unit's
    // text.
    detuneKnob->setValueFormatter (wanted == centsId ? centsText : hertzText);
    // The old attachment goes first: while it lives, the new one's setting of the knob
    // would write the new parameter's value into the old parameter.
    detuneAttachment.reset();
    detuneAttachment = attach (*detuneKnob, wanted);
    detuneKnob->repaint();
}

void DetuneBar::paint (juce::Graphics& g)
{
    SectionFrame::paint (g);
}

void DetuneBar::resized()
{
    title->setBounds (20, 8, 164, 22);

    if (unitField != nullptr)
        unitField->setBounds (0, 0, 96, 96);

    // Fixed grid on a 108-pixel pitch: 96-pixel cells at x 0 and 108, in rows at y 0, 108 and 216.
    phaseField->setBounds (108, 0, 96, 96);
    detuneKnob->setBounds (0, 108, 96, 96);
    phaseKnob->setBounds (108, 108, 96, 96);
    driftKnob->setBounds (0, 216, 96, 96);
    stereoKnob->setBounds (108, 216, 96, 96);
}
} // namespace vorlans::ui::widgets
