/*
 * Turns mouse input on a horizontal track into values from -1 to +1 and reports them through three
 * callbacks, so the owner can frame each edit as one change gesture. A press opens a drag and
 * fires onDragStart, moves map the x position to a value, and a release or deactivation closes the
 * drag with onDragEnd. Double clicks and wheel steps go through editAsGesture, which brackets the
 * edit with its own start and end unless a drag is already open. setValue only echoes an outside
 * value, while setValueFromUser calls onValueChange when the value changes.
 */
#include "ui/widgets/matrix/BipolarBar.h"

#include "shared/Palette.h"
#include "ui/look/MainButton.h"
#include "ui/look/Typography.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
constexpr float wheelStep = 0.02f;
constexpr float wheelScale = 5.0f;
constexpr float trackHeight = 8.0f;
constexpr float tickHeight = 22.0f;
constexpr float textGap = 8.0f;
constexpr float textWidth = 88.0f;

float clampToRange (float v)
{
    // Non-finite input becomes 0, so NaN never reaches the stored value or the drawing code.
    return std::isfinite (v) ? juce::jlimit (-1.0f, 1.0f, v) : 0.0f;
}
} // namespace

BipolarBar::BipolarBar()
{
    setSize (272, 44);
}

BipolarBar::~BipolarBar()
{
    endDrag();
}

void BipolarBar::setValue (float newValue)
{
    value = clampToRange (newValue);
    repaint();
}

void BipolarBar::setValueFromUser (float newValue)
{
    const auto clamped = clampToRange (newValue);

    // An unchanged value fires no callback, so a drag that stays in place sends the owner nothing.
    if (juce::approximatelyEqual (clamped, value))
        return;

    value = clamped;
    repaint();

    if (onValueChange)
        onValueChange (value);
}

void BipolarBar::setTrackWidth (int width)
{
    trackWidth = width < 2 ? 1 : width;
    repaint();
}

void BipolarBar::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;

    if (! shouldBeActive)
        endDrag();

    active = shouldBeActive;
    setMouseCursor (active ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    setWantsKeyboardFocus (active);
}

juce::String BipolarBar::valueText (float v)
{
    const auto percent = juce::roundToInt (clampToRange (v) * 100.0f);
    // The percent is rounded first, so 0.004 shows "0 %" rather than "+0 %"; 0.35 gives "+35 %".
    return percent == 0 ? juce::String ("0 %") : juce::String::formatted ("%+d %%", percent);
}

void BipolarBar::setValueFromPosition (int x)
{
    const auto half = (float) trackWidth * 0.5f;
    // Example: with trackWidth 176, half is 88, so x 132 gives (132 - 88) / 88 = 0.5. An x past
    // either end of the track clamps to ±1.
    setValueFromUser (half <= 0.0f ? 0.0f : ((float) x - half) / half);
}

void BipolarBar::endDrag()
{
    if (! dragging)
        return;

    dragging = false;

    if (onDragEnd)
        onDragEnd();
}

void BipolarBar::editAsGesture (float newValue)
{
    // A double click or a wheel step during a drag belongs to the drag's gesture.
    if (dragging)
    {
        setValueFromUser (newValue);
        return;
    }

    if (onDragStart)
        onDragStart();

    setValueFromUser (newValue);

    if (onDragEnd)
        onDragEnd();
}

void BipolarBar::mouseDown (const juce::MouseEvent& e)
{
    // A second press during a drag is ignored, so onDragStart fires only once per drag.
    if (! active || dragging || isOtherThanMainButton (e))
        return;

    dragging = true;

    if (onDragStart)
        onDragStart();

    setValueFromPosition (e.getPosition().x);
}

void BipolarBar::mouseDrag (const juce::MouseEvent& e)
{
    if (active && dragging)
        setValueFromPosition (e.getPosition().x);
}

void BipolarBar::mouseUp (const juce::MouseEvent&)
{
    if (active)
        endDrag();
}

void BipolarBar::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (active && ! isOtherThanMainButton (e))
        editAsGesture (0.0f);
}

void BipolarBar::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! active)
        return;

    const auto step = wheel.isReversed ? -wheelStep : wheelStep;
    // Example: a wheel deltaY of 0.1 moves the value by 0.02 × 0.1 × 5 = 0.01, and isReversed
    // flips the sign.
    editAsGesture (value + step * wheel.deltaY * wheelScale);
}

void BipolarBar::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    const auto trackW = juce::jmin (w, (float) trackWidth);
    const juce::Rectangle<float> track (x, y + (h - trackHeight) / 2.0f, trackW, trackHeight);
    g.setColour (Palette::border.hair);
    g.fillRoundedRectangle (track, 1.0f);

    const auto centre = x + trackW / 2.0f;
    // The filled bar grows right of centre for positive values and left for negative ones,
    // reaching half the track at ±1.
    const auto barWidth = std::abs (value) * trackW / 2.0f;

    if (barWidth > 0.0f)
    {
        g.setColour (Palette::accent.primary);
        g.fillRoundedRectangle ({ value > 0.0f ? centre : centre - barWidth, track.getY(), barWidth, trackHeight },
                                1.0f);
    }

    g.setColour (Palette::text.tertiary);
    g.fillRect (juce::Rectangle<float> (centre - 0.5f, y + h / 2.0f - tickHeight / 2.0f, 1.0f, tickHeight));

    // The text gets whatever width the track leaves after a gap of up to 8 pixels, and is not
    // drawn when no width remains.
    const auto gap = juce::jmin (w - trackW, textGap);
    const auto textW = juce::jmin (w - trackW - gap, textWidth);

    if (textW > 0.0f)
    {
        g.setFont (fontForRole (TypeRole::value));
        g.setColour (Palette::text.primary);
        g.drawText (valueText (value), juce::Rectangle<float> (x + trackW + gap, y, textW, h),
                    juce::Justification::centredLeft, true);
    }
}
} // namespace vorlans::ui::widgets
