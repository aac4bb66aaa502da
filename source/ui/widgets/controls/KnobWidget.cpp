/*
 * Draws and drives a rotary knob built on juce::Slider. paintKnob derives all positions from
 * geometry(), which scales the size variant's metrics into the component, and reads the slider
 * value, the modulation flags and the amount the getter callback supplies. A press takes one of
 * three paths: the context menu, an amount drag on the modulation ring that goes through the
 * amount callbacks, or a value drag the knob computes itself inside the gesture the slider opened.
 * Values the knob sets by itself (reset, arrow keys, typed, pasted) pass through
 * setValueAsUserEdit, so the host sees one gesture. A single timer serves both the MIDI-learn
 * pulse and the flash, and stops once neither needs it.
 */
#include "ui/widgets/controls/KnobWidget.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/MainButton.h"
#include "ui/look/Typography.h"
#include "ui/look/ValueText.h"
#include "ui/wiring/ModulationSources.h"
#include "ui/wiring/ValueParsing.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Travel runs from 1.25π to 2.75π, a 1.5π (270 degree) sweep whose middle, 2π, is 12 o'clock; the
// constructor hands the same angles to setRotaryParameters, so the slider's mapping matches the
// drawing.
constexpr float rotaryStart = 1.25f * pi;
constexpr float rotaryEnd = 2.75f * pi;
constexpr float rotarySpan = rotaryEnd - rotaryStart;
// 2π rather than 0, so it lies inside the travel: angleFor(0.5) = 1.25π + 0.75π = 2π, which is
// both the bipolar zero and the amount arc's origin.
constexpr float topCentre = 2.0f * pi;

constexpr float textRowHeight = 22.0f;
// Pixels beyond the ring's radius that still count as a ring press in isOnRing.
constexpr float ringGrabDistance = 5.0f;
// A Shift drag covers the range in ten times the pixels of a plain one.
constexpr double fineDragFactor = 10.0;
// An arrow key moves the knob a hundredth of its travel.
constexpr double keyStep = 0.01;
// The pulse phase advances 1/30 per tick, so one full pulse takes a second.
constexpr int pulseHz = 30;
constexpr juce::uint32 flashMilliseconds = 1000;
// Steps of the live dot and of the amount arc smaller than these move neither by a
// visible fraction of a pixel, on the largest knob at the largest scale.
constexpr double liveStep = 0.002;
constexpr float amountStep = 0.004f;

// The ids are non-zero because a dismissed popup returns 0, and the sources start at 101 so they
// cannot collide with the fixed items.
enum MenuItem
{
    midiLearnItem = 2,
    resetItem = 3,
    copyItem = 4,
    pasteItem = 5,
    enterValueItem = 6,
    revealItem = 7,
    removeModulationItem = 8,
    firstSourceItem = 101
};

// Rejects any index a drag description or menu yields outside ModSource::velocity up to, but not
// including, ModSource::count.
bool isSourceIndex (int source)
{
    return source >= ModSource::velocity && source < ModSource::count;
}

// Maps a 0..1 proportion onto the travel: 0 gives 1.25π and 1 gives 2.75π.
float angleFor (float proportion)
{
    return rotaryStart + proportion * rotarySpan;
}

/** The point at a distance from the centre along a JUCE arc angle (clockwise from 12 o'clock). */
juce::Point<float> pointOnCircle (float centreX, float centreY, float radius, float angle)
{
    // Subtracting a quarter turn moves angle 0 from 3 o'clock, where std::cos and std::sin start,
    // to 12 o'clock. Because y grows downward, growing angles then run clockwise, as JUCE arc
    // angles do.
    return { centreX + radius * std::cos (angle - pi * 0.5f), centreY + radius * std::sin (angle - pi * 0.5f) };
}

/** A short line across a circle at a JUCE arc angle, from one radius out to another. */
void strokeRadial (juce::Graphics& g, float centreX, float centreY, float inner, float outer, float angle,
                   float thickness)
{
    g.drawLine ({ pointOnCircle (centreX, centreY, inner, angle), pointOnCircle (centreX, centreY, outer, angle) },
                thickness);
}

void strokeArc (juce::Graphics& g, float centreX, float centreY, float radius, float from, float to, float thickness)
{
    // Equal angles mean an empty arc, such as a zero amount or a bipolar value at zero, and
    // nothing is stroked.
    if (juce::approximatelyEqual (from, to))
        return;

    juce::Path arc;
    // Ordering the ends lets a caller pass an end before its start, as the amount arc does when it
    // runs anticlockwise from the top for a negative amount.
    arc.addCentredArc (centreX, centreY, radius, radius, 0.0f, juce::jmin (from, to), juce::jmax (from, to), true);
    g.strokePath (arc, juce::PathStrokeType (thickness));
}
} // namespace

juce::String defaultKnobValueText (double value)
{
    // Fixed decimals, so 0.5 reads "0.50".
    return juce::String (value, 2);
}

//==============================================================================
KnobWidget::PulseTimer::~PulseTimer()
{
    stopTimer();
}

void KnobWidget::PulseTimer::timerCallback()
{
    if (owner.midiLearnActive)
    {
        // Thirty ticks of 1/30 make one cycle; the wrap keeps the phase in 0..1 for the sine in
        // paintKnob.
        owner.pulsePhase += 1.0f / (float) pulseHz;

        if (owner.pulsePhase > 1.0f)
            owner.pulsePhase -= 1.0f;

        owner.repaint();
    }

    // Ends the flash once the deadline startPulse set has passed, with a last repaint to drop the
    // tint.
    if (owner.flashActive && juce::Time::getMillisecondCounter() > owner.flashEnd)
    {
        owner.flashActive = false;
        owner.repaint();
    }

    // Both MIDI learn and the flash share this timer, so it stops only when neither is active.
    if (! owner.midiLearnActive && ! owner.flashActive)
        stopTimer();
}

//==============================================================================
KnobWidget::KnobMetrics KnobWidget::metricsFor (int variant)
{
    // The fields are width, height, box, arc, cap and ring. For example, variant 0 makes a 52 by
    // 96 component with a 52 box, 40 arc, 30 cap and 50 ring. Any variant other than 0, 2 or 3
    // gets variant 1's values.
    switch (variant)
    {
        case 0: return { 52, 96, 52, 40, 30, 50 };
        case 2: return { 64, 108, 64, 52, 42, 62 };
        case 3: return { 96, 132, 88, 76, 62, 88 };
        default: return { 56, 100, 56, 44, 34, 54 };
    }
}

KnobWidget::KnobWidget (int variant, bool isBipolar, bool isModulated)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      HighlightingDropTarget (static_cast<juce::Component&> (*this)),
      sizeVariant (variant),
      bipolar (isBipolar),
      modulated (isModulated),
      valueFormatter (defaultKnobValueText)
{
    // Same angles as angleFor; stopAtEnd true keeps the slider from wrapping past the ends.
    setRotaryParameters (rotaryStart, rotaryEnd, true);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    const auto metrics = metricsFor (sizeVariant);
    setSize (metrics.width, metrics.height);
}

KnobWidget::~KnobWidget()
{
    // Stops the shared timer and removes the inline entry while every member is still alive.
    pulseTimer.stopTimer();
    valueEntry.remove();
}

//==============================================================================
void KnobWidget::setLabel (const juce::String& text)
{
    caption = text;
    setTitle (text);
    repaint();
}

void KnobWidget::setTooltipAndDescription (const juce::String& text)
{
    setTooltip (text);
    setHelpText (text);
}

void KnobWidget::setValueFormatter (std::function<juce::String (double)> formatter)
{
    // An empty function falls back to the default, so paint and getValueText always have a
    // formatter to call.
    valueFormatter = formatter != nullptr ? std::move (formatter) : defaultKnobValueText;
    repaint();
}

void KnobWidget::setMenuExtender (std::function<void (juce::PopupMenu&)> extender)
{
    menuExtender = std::move (extender);
}

void KnobWidget::setSnapToZero (bool enabled, double threshold)
{
    snapToZero = enabled;
    // A negative threshold becomes 0, which snaps only a value already exactly 0.
    snapThreshold = threshold > 0.0 ? threshold : 0.0;
}

void KnobWidget::setMidiLearnActive (bool active)
{
    midiLearnActive = active;

    if (active)
    {
        // Restarting a timer that a flash already runs keeps a single timer at the same rate.
        pulseTimer.startTimerHz (pulseHz);
    }
    else
    {
        // A flash still running keeps the timer until it ends.
        if (! flashActive)
            pulseTimer.stopTimer();

        // Resetting the phase makes the next arming start its pulse from the same brightness.
        pulsePhase = 0.0f;
    }

    repaint();
}

void KnobWidget::setModulatable (bool shouldAccept)
{
    modulatable = shouldAccept;

    // Withdrawing acceptance during a hover drops the highlight; the repaint below shows that.
    if (! shouldAccept)
        clearDropHighlight();

    repaint();
}

void KnobWidget::setModulated (bool isTargeted)
{
    if (isTargeted == modulated)
        return;

    modulated = isTargeted;
    repaint();
}

void KnobWidget::setLiveModulation (double position)
{
    // A NaN or infinite position shows as 0.5, the no-modulation middle; finite positions are
    // clamped to 0..1.
    liveModulation = std::isfinite (position) ? juce::jlimit (0.0, 1.0, position) : 0.5;

    // The dot shows only on a modulated knob.
    if (modulated && std::abs (liveModulation - liveModulationShown) > liveStep)
    {
        // The comparison is against the last repainted position, so small moves accumulate until
        // one passes liveStep. For example, with 0.500 shown, 0.501 does nothing but 0.5025
        // repaints.
        liveModulationShown = liveModulation;
        repaint();
    }
}

void KnobWidget::refreshModulationAmount (float amount)
{
    // The amount only decides whether to repaint; the arc itself is redrawn from amountGet, and
    // amountShown records what was last painted.
    if (modulated && std::abs (amount - amountShown) > amountStep)
    {
        amountShown = amount;
        repaint();
    }
}

void KnobWidget::setModulationSummary (std::function<juce::String()> summary, std::function<void()> remove)
{
    modulationSummary = std::move (summary);
    removeModulation = std::move (remove);
}

void KnobWidget::setModulationAmountCallbacks (std::function<float()> get, std::function<void()> begin,
                                               std::function<void (float)> set, std::function<void()> end)
{
    amountGet = std::move (get);
    amountBegin = std::move (begin);
    amountSet = std::move (set);
    amountEnd = std::move (end);
}

void KnobWidget::setModulationSources (const juce::StringArray& names, std::function<void (int)> chosen)
{
    // names[i] becomes source index i + 1 in handleMenuResult.
    sourceNames = names;
    sourceChosen = std::move (chosen);
}

void KnobWidget::setOnMidiLearn (std::function<void()> action)
{
    midiLearn = std::move (action);
}

void KnobWidget::setOnRevealInMatrix (std::function<void()> action)
{
    revealInMatrix = std::move (action);
}

void KnobWidget::setOnSourceDropped (std::function<bool (int)> action)
{
    sourceDropped = std::move (action);
}

void KnobWidget::startPulse()
{
    flashActive = true;
    // Both the timer callback and paintKnob compare the millisecond counter against this deadline.
    flashEnd = juce::Time::getMillisecondCounter() + flashMilliseconds;

    // The pulse timer ends the flash; MIDI learn may have it running already.
    if (! pulseTimer.isTimerRunning())
        pulseTimer.startTimerHz (pulseHz);

    repaint();
}

//==============================================================================
KnobWidget::Geometry KnobWidget::geometry() const
{
    const auto metrics = metricsFor (sizeVariant);
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // The knob box is the smallest of width, height and the variant's box, so a narrow component
    // shrinks the knob rather than clipping it. For example, variant 1 in a 44-pixel-wide
    // component has side 44 and scale 44/56 ≈ 0.79, so the arc radius is 22 × 0.79 ≈ 17.3.
    const auto side = juce::jmin (width, height, (float) metrics.box);
    const auto scale = side / (float) metrics.box;
    const auto left = (width - side) * 0.5f;
    // Each text row takes at most 22 pixels of what remains below the box. Variant 1's 56 by 100
    // leaves 44, which gives both rows 22; a shorter component shrinks or empties the value row
    // first.
    const auto captionHeight = juce::jmin (height - side, textRowHeight);
    const auto valueHeight = juce::jmin (height - side - captionHeight, textRowHeight);

    // The box is centred horizontally and sits at the top, so centre y is half the side.
    return { left,
             side,
             left + side * 0.5f,
             side * 0.5f,
             scale * (float) metrics.arc * 0.5f,
             scale * (float) metrics.cap,
             scale * (float) metrics.ring,
             { 0.0f, side, width, captionHeight },
             { 0.0f, side + captionHeight, width, valueHeight } };
}

bool KnobWidget::isOnRing (juce::Point<float> position) const
{
    // The grab reaches in only halfway to the value arc: a press on the arc drags the value.
    const auto geo = geometry();
    const auto distance = position.getDistanceFrom ({ geo.centreX, geo.centreY });
    const auto ringRadius = geo.ringDiameter * 0.5f;
    // At variant 1's full size the arc radius is 22 and the ring radius 27, so presses from 24.5
    // to 32 pixels from the centre edit the amount.
    return distance >= (geo.arcRadius + ringRadius) * 0.5f && distance <= ringRadius + ringGrabDistance;
}

//==============================================================================
void KnobWidget::paint (juce::Graphics& g)
{
    paintKnob (g, showsFocusRing (*this));
}

void KnobWidget::paintKnob (juce::Graphics& g, bool focused)
{
    // The pulse timer ends the flash; a repaint after its time ends it too.
    if (flashActive && juce::Time::getMillisecondCounter() > flashEnd)
        flashActive = false;

    const auto geo = geometry();
    const auto cx = geo.centreX;
    const auto cy = geo.centreY;
    const auto dropHighlight = isDropHighlighted();
    // A drop hover and a flash share the accent halo; hover or a drag alone gets the neutral veil.
    const auto tinted = dropHighlight || flashActive;

    if (hover || dragging || tinted)
    {
        // The halo is inset 2 pixels inside the box and clamped at zero size for tiny boxes.
        const auto size = juce::jmax (0.0f, geo.side - 4.0f);
        const juce::Rectangle<float> halo (geo.left + 2.0f, 2.0f, size, size);
        g.setColour (tinted ? accentVeil() : hoverVeil());
        g.fillEllipse (halo);
        g.setColour (tinted ? Palette::accent.modRing : Palette::border.hair.withAlpha (0.65f));
        g.drawEllipse (halo, tinted ? 1.5f : 1.0f);
    }

    const auto ringRadius = geo.ringDiameter * 0.5f;

    // The ring is a faint track, so the amount arc on it reads at a glance: a thick stroke
    // from the zero tick at 12 o'clock, clockwise for a positive amount and anticlockwise
    // for a negative one, ending in a tick across the ring.
    if (modulated || dropHighlight)
    {
        // During a drop hover the ring shows opaque and thicker, even on an unmodulated knob, to
        // mark where the source will land.
        g.setColour (Palette::accent.modRing.withAlpha (dropHighlight ? 1.0f : 0.35f));
        g.drawEllipse (cx - ringRadius, cy - ringRadius, geo.ringDiameter, geo.ringDiameter,
                       dropHighlight ? 1.5f : 1.0f);
    }

    if (modulated)
    {
        if (amountGet != nullptr)
        {
            // Clamped, so a getter value outside -1..1 cannot push the arc past the travel.
            const auto amount = juce::jlimit (-1.0f, 1.0f, amountGet());
            // Amount 0.5 gives proportion 0.75, so the angle is 1.25π + 1.125π = 2.375π, 67.5
            // degrees clockwise of the top. Amount 1 reaches 2.75π and amount -1 reaches 1.25π.
            const auto end = angleFor ((amount + 1.0f) * 0.5f);
            g.setColour (Palette::text.secondary);
            // The zero tick at 12 o'clock is drawn at every amount, so a zero amount still has a
            // marker.
            strokeRadial (g, cx, cy, ringRadius - 3.5f, ringRadius + 0.5f, topCentre, 1.0f);
            g.setColour (Palette::accent.modRing);
            strokeArc (g, cx, cy, ringRadius - 0.5f, topCentre, end, editingAmount ? 3.5f : 3.0f);

            // Near zero the end tick would sit on the zero tick, so it is skipped.
            if (std::abs (amount) > 0.001f)
                strokeRadial (g, cx, cy, ringRadius - 3.5f, ringRadius + 1.5f, end, 1.5f);
        }

        // A live position of 0.5 puts the dot at the top, level with zero amount.
        const auto dot = pointOnCircle (cx, cy, ringRadius, angleFor ((float) liveModulation));
        g.setColour (Palette::accent.modRing);
        g.fillEllipse (dot.x - 2.0f, dot.y - 2.0f, 4.0f, 4.0f);
    }

    g.setColour (Palette::control.border);
    strokeArc (g, cx, cy, geo.arcRadius, rotaryStart, rotaryEnd, 1.5f);

    // valueToProportionOfLength honours the slider's skew, so the arc follows the skewed position
    // rather than the raw value.
    const auto valueAngle = angleFor ((float) valueToProportionOfLength (getValue()));
    auto arcColour = Palette::accent.primary;

    // A ring edit leaves the value alone, and so its arc.
    if (! isEnabled())
        arcColour = arcColour.withAlpha (0.5f);
    else if (dragging && ! editingAmount)
        arcColour = Palette::accent.live;
    else if (hover)
        arcColour = arcColour.brighter (0.1f);

    if (midiLearnActive)
        arcColour = arcColour.withMultipliedAlpha ((std::sin (2.0f * pi * pulsePhase) * 0.5f + 0.5f) * 0.5f + 0.5f);

    g.setColour (arcColour);
    // A bipolar arc grows from the top in either direction; strokeArc orders the ends.
    strokeArc (g, cx, cy, geo.arcRadius, bipolar ? topCentre : rotaryStart, valueAngle, 1.5f);

    const auto capRadius = geo.capDiameter * 0.5f;
    const juce::Rectangle<float> cap (cx - capRadius, cy - capRadius, geo.capDiameter, geo.capDiameter);
    g.setColour (hover || dragging ? Palette::control.fillActive : Palette::control.fill);
    g.fillEllipse (cap);
    g.setColour (Palette::control.border);
    g.drawEllipse (cap, 0.5f);

    if (bipolar)
    {
        g.setColour (Palette::text.tertiary);
        g.fillRoundedRectangle (cx - 1.0f, cy - geo.arcRadius, 2.0f, 5.0f, 1.0f);
    }

    const auto pointerWidth = bipolar ? 3.0f : 5.0f;
    const auto pointerHeight = bipolar ? 6.0f : 5.0f;
    // The pointer's centre sits half its height inside the cap's rim, along the value angle.
    const auto pointerCentre = pointOnCircle (cx, cy, capRadius - pointerHeight * 0.5f, valueAngle);
    g.setColour (Palette::control.text);
    g.fillRoundedRectangle (pointerCentre.x - pointerWidth * 0.5f, pointerCentre.y - pointerHeight * 0.5f, pointerWidth,
                            pointerHeight, 1.0f);

    if (focused)
        drawFocusRing (g, getLocalBounds().toFloat());

    if (caption.isNotEmpty())
    {
        // The label role is used when the caption fits the component width; otherwise the smaller
        // micro role is used.
        const auto role =
            textWidthForRole (TypeRole::label, caption) > getWidth() ? (int) TypeRole::micro : (int) TypeRole::label;
        g.setFont (fontForRole (role));
        g.setColour (Palette::text.secondary);
        g.drawText (roleText (role, caption), geo.captionRow.toNearestInt(), juce::Justification::centred, true);
    }

    g.setFont (fontForRole (TypeRole::value));

    if (editingAmount)
    {
        // While the ring is dragged its row reads the amount, in the ring's colour.
        g.setColour (Palette::accent.modRing);
        g.drawText (getAmountText(), geo.valueRow.toNearestInt(), juce::Justification::centred, true);
    }
    else
    {
        const auto value = getValue();
        const auto reference = bipolar ? 0.0 : getDoubleClickReturnValue();
        // A value within 1e-6 of its reference (zero when bipolar, the default otherwise) is drawn
        // in the tertiary colour.
        g.setColour (std::abs (value - reference) <= 1e-6 ? Palette::text.tertiary : Palette::text.primary);
        g.drawText (valueFormatter (value), geo.valueRow.toNearestInt(), juce::Justification::centred, true);
    }

    if (! isEnabled())
    {
        // The veil is drawn last, so it covers the text as well.
        g.setColour (disabledVeil());
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    }
}

juce::String KnobWidget::getAmountText() const
{
    const auto amount = amountGet != nullptr ? juce::jlimit (-1.0f, 1.0f, amountGet()) : 0.0f;
    // Spaced before its unit, like every other value on the page.
    return formatSignedInteger (juce::roundToInt (amount * 100.0f), true, true) + unitSuffix (1, "%");
}

//==============================================================================
void KnobWidget::mouseEnter (const juce::MouseEvent& e)
{
    hover = true;
    repaint();
    juce::Slider::mouseEnter (e);
}

void KnobWidget::mouseExit (const juce::MouseEvent& e)
{
    hover = false;
    repaint();
    juce::Slider::mouseExit (e);
}

void KnobWidget::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so no branch below inherits the flag from an earlier press.
    valueDragInProgress = false;

    // The popup check comes before the main-button test, which would otherwise swallow a right
    // click.
    if (e.mods.isPopupMenu())
    {
        showContextMenu();
        return;
    }

    if (isOtherThanMainButton (e))
        return;

    if (e.mods.isAltDown())
    {
        // Alt-click resets to the default as one gesture and starts no drag.
        setValueAsUserEdit (getDoubleClickReturnValue());
        return;
    }

    // While the inline entry is open, a press always drags the value, never the ring.
    if (valueEntry.getEditor() != nullptr)
    {
        startValueDrag (e);
        juce::Slider::mouseDown (e);
        return;
    }

    // A ring edit needs a modulated knob with both a getter and a setter. The slider never sees
    // this press, so no value gesture opens.
    if (modulated && amountGet != nullptr && amountSet != nullptr && isOnRing (e.position))
    {
        dragging = true;
        editingAmount = true;
        amountAtPress = juce::jlimit (-1.0f, 1.0f, amountGet());
        pressY = e.y;

        if (amountBegin != nullptr)
            amountBegin();

        repaint();
        return;
    }

    // The knob's anchors are set first. The slider's own press still runs so that its drag
    // messages open the host gesture.
    startValueDrag (e);
    dragging = true;
    repaint();
    juce::Slider::mouseDown (e);
}

void KnobWidget::startValueDrag (const juce::MouseEvent& e)
{
    valueDragInProgress = true;
    fineDrag = e.mods.isShiftDown();
    dragAnchorY = lastDragY = e.position.y;
    // The anchor and the last point both start at the press, so a first Shift change re-anchors
    // exactly there.
    dragAnchorProportion = lastDragProportion = valueToProportionOfLength (getValue());
}

void KnobWidget::continueValueDrag (const juce::MouseEvent& e)
{
    // As the slider's own drag: nothing moves on a disabled knob or an empty range.
    if (! isEnabled() || getMaximum() <= getMinimum())
        return;

    // Shift pressed or let go mid-drag carries on from the last position at the new pace.
    if (e.mods.isShiftDown() != fineDrag)
    {
        fineDrag = e.mods.isShiftDown();
        dragAnchorY = lastDragY;
        dragAnchorProportion = lastDragProportion;
    }

    const auto pixels = (double) getMouseDragSensitivity() * (fineDrag ? fineDragFactor : 1.0);
    // Moving up increases the value. With sensitivity 250 and anchor 0.5, a mouse 25 pixels above
    // the anchor gives 0.6; with Shift (2500 pixels) it gives 0.51.
    const auto proportion = dragAnchorProportion + (double) (dragAnchorY - e.position.y) / pixels;
    lastDragY = e.position.y;
    // The unclamped proportion is kept, so after an overshoot past an end the mouse must travel
    // back by the overshoot before the value leaves that end.
    lastDragProportion = proportion;

    const auto value = proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportion));
    // absoluteDrag lets the snapValue override apply snap-to-zero; synchronous notification
    // updates listeners on every step.
    setValue (snapValue (value, absoluteDrag), juce::sendNotificationSync);
}

void KnobWidget::mouseDrag (const juce::MouseEvent& e)
{
    if (editingAmount)
    {
        // A full 0-to-1 change takes 100 pixels, or 400 with Shift.
        const auto step = e.mods.isShiftDown() ? 0.0025f : 0.01f;
        // Measured from the press each time, so moving back to the press point restores the
        // starting amount exactly.
        const auto amount = juce::jlimit (-1.0f, 1.0f, (float) (pressY - e.y) * step + amountAtPress);

        if (amountSet != nullptr)
            amountSet (amount);

        repaint();
        return;
    }

    // The slider's own drag has no fine pace; the knob drags its value itself, inside the
    // gesture the slider opened at the press.
    if (valueDragInProgress)
        continueValueDrag (e);
}

void KnobWidget::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;

    if (editingAmount)
    {
        editingAmount = false;

        // amountEnd closes the gesture amountBegin opened in mouseDown.
        if (amountEnd != nullptr)
            amountEnd();

        repaint();
        return;
    }

    repaint();
    // The slider's release closes the gesture its press opened; only then is the flag cleared.
    juce::Slider::mouseUp (e);
    valueDragInProgress = false;
}

void KnobWidget::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isOtherThanMainButton (e))
        return;

    // A reset inside the double-click's open gesture, handled by setValueAsUserEdit.
    setValueAsUserEdit (getDoubleClickReturnValue());
}

void KnobWidget::setValueAsUserEdit (double newValue)
{
    // The second press of a double-click has opened the slider's drag gesture already;
    // a gesture inside it would be a second, nested one for the host.
    if (valueDragInProgress)
    {
        setValue (newValue, juce::sendNotificationSync);
        return;
    }

    // The attachment begins and ends its parameter's gesture on the slider's drag messages.
    const juce::Slider::ScopedDragNotification gesture (*this);
    // The scoped notification sends drag start on construction and drag end at scope exit, so this
    // setValue lands inside one gesture.
    setValue (newValue, juce::sendNotificationSync);
}

//==============================================================================
bool KnobWidget::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    // Return and Space open the inline entry and are consumed.
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
    {
        enterEditMode();
        return true;
    }

    const auto up = code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey;
    const auto down = code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey;

    // Arrow keys with a modifier fall through to the slider's own handling.
    if ((up || down) && ! key.getModifiers().isAnyModifierKeyDown())
    {
        stepValue (up ? 1 : -1);
        return true;
    }

    return juce::Slider::keyPressed (key);
}

void KnobWidget::stepValue (int direction)
{
    // A step is a hundredth of the knob's travel, so a skewed range moves as the arc does;
    // on a stepped range it moves at least one step, which a smaller one would snap back to.
    const auto current = getValue();
    auto next =
        proportionOfLengthToValue (juce::jlimit (0.0, 1.0, valueToProportionOfLength (current) + direction * keyStep));

    // For a 0..10 range with interval 1, a hundredth of travel is 0.1, under half the interval, so
    // next becomes current ± 1.
    if (const auto interval = getInterval(); interval > 0.0 && std::abs (next - current) < interval * 0.5)
        next = current + direction * interval;

    // Clamped because the interval fallback can step past either end.
    setValueAsUserEdit (juce::jlimit (getMinimum(), getMaximum(), next));
}

void KnobWidget::focusGained (FocusChangeType)
{
    // paint decides whether to draw the focus ring, so focus changes need a repaint.
    repaint();
}

void KnobWidget::focusLost (FocusChangeType)
{
    repaint();
}

void KnobWidget::resized()
{
    juce::Slider::resized();
    // Keeps the inline entry over the value row after each resize.
    valueEntry.place (geometry().valueRow.toNearestInt());
}

double KnobWidget::snapValue (double attemptedValue, DragMode dragMode)
{
    // Snapping applies only in a drag mode and only on ranges that strictly span zero.
    if (snapToZero && dragMode != notDragging && getMinimum() < 0.0 && getMaximum() > 0.0)
    {
        // With threshold 0.5, a plain drag snaps within ±0.5 and a fine drag within ±0.1.
        const auto window = fineDrag ? snapThreshold / 5.0 : snapThreshold;

        if (std::abs (attemptedValue) <= window)
            return 0.0;
    }

    return juce::Slider::snapValue (attemptedValue, dragMode);
}

//==============================================================================
void KnobWidget::enterEditMode()
{
    // A second request while the entry is open is ignored, keeping the text being typed.
    if (valueEntry.getEditor() != nullptr)
        return;

    auto& editor = valueEntry.open();
    editor.setBorder ({ 1, 4, 1, 4 });
    // Zero length and an empty character set put no limits on the input.
    editor.setInputRestrictions (0, {});
    editor.setJustification (juce::Justification::centred);
    editor.setText (getValueText(), false);
    // The unit shown now is remembered, so a bare number typed later is read in it.
    entryUnit = shownUnit (getValueText());

    // Sized for the texts of the range's ends, its middle, just above its floor (where a
    // level leaves minus infinity) and the value now, in the knob's own units.
    juce::StringArray widest { getValueText() };

    // 0.001 probes just above the floor. The entry is sized for the widest of these texts and the
    // current one.
    for (auto proportion : { 0.0, 0.001, 0.5, 1.0 })
        widest.add (valueFormatter (proportionOfLengthToValue (proportion)));

    valueEntry.show (geometry().valueRow.toNearestInt(), widest);
}

void KnobWidget::setValueParser (std::function<std::optional<double> (const juce::String&)> parser)
{
    valueParser = std::move (parser);
}

void KnobWidget::commitTypedText (const juce::String& text)
{
    if (valueParser != nullptr)
    {
        // With a custom parser, the typed text is first put into the shown unit and then parsed as
        // a full text.
        commitText (inShownUnit (text, entryUnit));
        return;
    }

    // Otherwise the text is read against the range in the remembered unit; text that does not
    // parse changes nothing.
    if (const auto value = parseTypedValue (text, entryUnit, getMinimum(), getMaximum()))
        setValueAsUserEdit (*value);
}

void KnobWidget::pasteText (const juce::String& text)
{
    if (isPlainNumber (text))
    {
        // A plain number skips any custom parser and is read in the parameter's own unit, matching
        // what "Copy value" writes.
        if (const auto value = parseValueText (text, getMinimum(), getMaximum()))
            setValueAsUserEdit (*value);

        return;
    }

    commitText (text);
}

void KnobWidget::commitText (const juce::String& text)
{
    const auto value = valueParser != nullptr ? valueParser (text) : parseValueText (text, getMinimum(), getMaximum());

    // A parser result may lie outside the range or be non-finite; the latter is dropped and the
    // former clamped.
    if (value && std::isfinite (*value))
        setValueAsUserEdit (juce::jlimit (getMinimum(), getMaximum(), *value));
}

//==============================================================================
juce::PopupMenu KnobWidget::createContextMenu()
{
    juce::PopupMenu menu;

    // The modulation entries appear only when there are source names and a chooser.
    if (! sourceNames.isEmpty() && sourceChosen != nullptr)
    {
        juce::PopupMenu sources;

        for (int i = 0; i < sourceNames.size(); ++i)
            sources.addItem (firstSourceItem + i, sourceNames[i], true, false);

        const auto summary = modulationSummary != nullptr ? modulationSummary() : juce::String();
        const juce::String modulateFrom (juce::CharPointer_UTF8 ("Modulate from \xe2\x96\xb8"));

        // With an active modulation, its summary heads the menu above the submenu and the remove
        // item; otherwise only the submenu is added.
        if (summary.isNotEmpty())
        {
            menu.addSectionHeader (summary);
            menu.addSubMenu (modulateFrom, sources);

            if (removeModulation != nullptr)
                menu.addItem (removeModulationItem, "Remove modulation");

            menu.addSeparator();
        }
        else
        {
            menu.addSubMenu (modulateFrom, sources);
        }
    }

    if (midiLearn != nullptr)
        menu.addItem (midiLearnItem, midiLearnActive ? "Cancel MIDI learn" : "MIDI learn");

    menu.addItem (resetItem, "Reset to default");
    menu.addItem (copyItem, "Copy value");
    menu.addItem (pasteItem, "Paste value");
    menu.addItem (enterValueItem, "Enter value...");

    if (revealInMatrix != nullptr)
    {
        menu.addSeparator();
        menu.addItem (revealItem, "Reveal in matrix");
    }

    if (menuExtender != nullptr)
    {
        menu.addSeparator();
        menuExtender (menu);
    }

    return menu;
}

std::function<void (int)> KnobWidget::contextMenuResultHandler()
{
    // The SafePointer becomes null if the knob is deleted while the asynchronous menu is open.
    juce::Component::SafePointer<KnobWidget> safeThis (this);

    return [safeThis] (int result)
    {
        if (safeThis != nullptr)
            safeThis->handleMenuResult (result);
    };
}

void KnobWidget::showContextMenu()
{
    // showMenuAsync returns at once; the choice arrives later through the handler.
    createContextMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                       contextMenuResultHandler());
}

void KnobWidget::handleMenuResult (int result)
{
    // A dismissed menu yields 0, which matches no case and lies below firstSourceItem, so nothing
    // happens.
    switch (result)
    {
        case midiLearnItem:
            if (midiLearn != nullptr)
                midiLearn();
            return;

        case resetItem: setValueAsUserEdit (getDoubleClickReturnValue()); return;

        case copyItem: writeClipboard (juce::String (getValue())); return;

        case pasteItem: pasteText (readClipboard()); return;

        case enterValueItem: enterEditMode(); return;

        case revealItem:
            if (revealInMatrix != nullptr)
                revealInMatrix();
            return;

        case removeModulationItem:
            if (removeModulation != nullptr)
            {
                removeModulation();
                // Marks the knob unmodulated at once rather than waiting for setModulated from
                // outside.
                modulated = false;
                repaint();
            }
            return;

        default: break;
    }

    // The range test rejects unknown ids; result 101 maps to source index 1, which is names[0].
    if (result >= firstSourceItem && result < firstSourceItem + sourceNames.size() && sourceChosen != nullptr)
    {
        sourceChosen (result - firstSourceItem + 1);
        modulated = true;
        repaint();
    }
}

juce::String KnobWidget::readClipboard() const
{
    return juce::SystemClipboard::getTextFromClipboard();
}

void KnobWidget::writeClipboard (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

//==============================================================================
bool KnobWidget::isInterestedInDragSource (const SourceDetails& details)
{
    // Only a modulatable knob and a description naming a valid source accept the drag; only then
    // does the highlight turn on.
    const auto source = modulationSourceIndex (details.description);
    return modulatable && isSourceIndex (source);
}

void KnobWidget::itemDropped (const SourceDetails& details)
{
    // Cleared without a repaint; the repaint at the end covers it along with any change to
    // modulated.
    clearDropHighlight();
    const auto source = modulationSourceIndex (details.description);

    // modulated is set only when the callback reports an assignment; a refused or invalid drop
    // leaves the knob unchanged.
    if (sourceDropped != nullptr && isSourceIndex (source) && sourceDropped (source))
        modulated = true;

    repaint();
}
} // namespace vorlans::ui::widgets
