/*
 * Shows the drive stage's transfer curve and lets the user set the drive amount by dragging or by
 * typing. A ParameterRefresh repaints on any change of amount or mode, and paint recomputes the
 * whole curve through transferValue each time. A drag wraps its value changes in one host change
 * gesture, opened in mouseDown and closed in mouseUp or the destructor. The inline text field
 * lives in editor while it is open. On closing it moves to retired and is deleted asynchronously,
 * not inside its own callback.
 */
#include "ui/widgets/displays/DriveThumbnail.h"

#include "dsp/DriveShaper.h"
#include "shared/Palette.h"
#include "shared/ParameterIds.h"
#include "ui/look/MainButton.h"
#include "ui/look/TextFieldStyle.h"

#include <cmath>

namespace vorlans::ui::widgets
{
DriveThumbnail::DriveThumbnail (juce::AudioProcessorValueTreeState& s)
    : state (s),
      drive (s.getParameter (ParameterIds::drive)),
      mode (s.getParameter (ParameterIds::driveMode))
{
    listener = std::make_unique<ParameterRefresh> ([this] { repaint(); });
    listener->listenTo (state, ParameterIds::drive);
    listener->listenTo (state, ParameterIds::driveMode);

    setSize (160, 36);
    setTooltip ("Drive curve: drag up or down to set the amount; double-click to type it.");
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

DriveThumbnail::~DriveThumbnail()
{
    // A thumbnail that goes away mid-drag still closes the host's gesture.
    if (dragging && drive != nullptr)
        drive->endChangeGesture();

    // Notifications stop before the field and the listener are destroyed, so no repaint is
    // requested for a component being torn down.
    listener->stopListening();
    editor.reset();
    retired.reset();
    listener.reset();
}

double DriveThumbnail::transferValue (int m, double gain, double input)
{
    // At unity gain the soft curve is the identity, not tanh(u)/tanh(1). Above unity the division
    // keeps ±1 at ±1: at gain 2, u = 0.5 gives tanh(1)/tanh(2), about 0.79.
    if (m == 0)
        return gain <= 1.000001 ? input : std::tanh (input * gain) / std::tanh (gain);

    // The engine's own curve, with the previous input equal to this one so that the fold's
    // anti-aliasing reduces to the plain curve.
    DriveShaper shaper;
    // A fresh shaper for each point, so no state carries over from one drawn input to the next.
    shaper.amount = (float) gain;
    shaper.prevInput = (float) input;
    return shaper.shape (juce::jlimit (0, 2, m), (float) input);
}

void DriveThumbnail::mouseDown (const juce::MouseEvent& e)
{
    // A second press during a drag is ignored, so beginChangeGesture is not called twice for one
    // drag.
    if (drive == nullptr || dragging || isOtherThanMainButton (e))
        return;

    dragging = true;
    dragStartY = e.getPosition().y;
    dragStartValue = drive->getValue();
    drive->beginChangeGesture();
}

void DriveThumbnail::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Offsets from the press point, not from the last event: 50 px up from the start adds 0.25 to
    // the normalised value, and the result is clamped to 0..1.
    const auto value = juce::jlimit (0.0, 1.0, dragStartValue + (double) (dragStartY - e.getPosition().y) / 200.0);
    drive->setValueNotifyingHost ((float) value);
}

void DriveThumbnail::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    drive->endChangeGesture();
}

void DriveThumbnail::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isOtherThanMainButton (e))
        openEditor();
}

void DriveThumbnail::openEditor()
{
    if (drive == nullptr)
        return;

    if (editor != nullptr)
    {
        // A field that is still open is retired and hidden first, so a second double-click
        // replaces it instead of stacking a second field.
        retired = std::move (editor);
        retired->setVisible (false);
    }

    editor = std::make_unique<juce::TextEditor> (juce::String());
    auto& field = *editor;
    styleValueEntry (field);
    field.setBorder ({ 1, 4, 1, 4 });
    // Shows the current drive in real units with one decimal, all selected so typing replaces it.
    field.setText (juce::String (drive->convertFrom0to1 (drive->getValue()), 1), false);
    field.selectAll();

    const auto area = getLocalBounds();
    // Inset 4 px at the sides and 6 px at top and bottom, with sizes never negative on a tiny
    // thumbnail.
    field.setBounds (area.getX() + 4, area.getY() + 6, juce::jmax (0, area.getWidth() - 8),
                     juce::jmax (0, area.getHeight() - 12));
    field.setEscapeAndReturnKeysConsumed (true);

    // The field calls these from its own handlers: the thumbnail may be gone by then.
    juce::Component::SafePointer<DriveThumbnail> safeThis (this);
    field.onReturnKey = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->commitEdit();
    };
    field.onFocusLost = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->commitEdit();
    };
    field.onEscapeKey = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->closeEditor();
    };

    addAndMakeVisible (field);
    field.grabKeyboardFocus();
}

void DriveThumbnail::commitEdit()
{
    // With no field or no parameter there is nothing to write, but the field is still closed.
    if (editor == nullptr || drive == nullptr)
    {
        closeEditor();
        return;
    }

    const auto range = drive->getNormalisableRange();
    // Text that does not parse reads as 0, and any number is clamped into the parameter's range
    // before conversion.
    const auto typed = juce::jlimit ((double) range.start, (double) range.end, editor->getText().getDoubleValue());
    const auto normalised = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 ((float) typed));

    // One gesture around the single write, so the host records the typed value as one edit.
    drive->beginChangeGesture();
    drive->setValueNotifyingHost (normalised);
    drive->endChangeGesture();

    closeEditor();
}

void DriveThumbnail::closeEditor()
{
    if (editor == nullptr)
        return;

    // This runs inside the field's own callback (Return, Escape, loss of focus): deleting it
    // here would pull it from under that callback, so it is hidden now and deleted later.
    // Hiding it takes its focus away, whose callback then finds no field and stops.
    retired = std::move (editor);
    retired->setVisible (false);
    repaint();

    // The deferred delete checks that the thumbnail still exists, since it may be destroyed before
    // the message thread runs the call.
    juce::Component::SafePointer<DriveThumbnail> safeThis (this);
    juce::MessageManager::callAsync (
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->retired.reset();
        });
}

void DriveThumbnail::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::bg.panel);
    g.fillRoundedRectangle (bounds, 2.0f);
    g.setColour (Palette::border.hair);
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max (bounds.getWidth() - 1.0f, 0.0f),
                            std::max (bounds.getHeight() - 1.0f, 0.0f), 2.0f, 1.0f);

    const auto pw = std::max (bounds.getWidth() - 8.0f, 0.0f);
    const auto ph = std::max (bounds.getHeight() - 8.0f, 0.0f);

    if (pw <= 0.0f || ph <= 0.0f)
        return;

    const auto left = bounds.getX() + 4.0f;
    const auto top = bounds.getY() + 4.0f;
    const auto cy = top + ph * 0.5f;
    // The curve's ±1 reaches 45 % of the plot height on each side of centre, leaving a margin.
    const auto a = ph * 0.45f;

    const auto decibels = drive != nullptr ? (double) drive->convertFrom0to1 (drive->getValue()) : 0.0;
    // Gain from the dB value, floored at 1: 6 dB gives about 2.0, and any negative dB value draws
    // as unity.
    const auto gain = std::max (std::pow (10.0, decibels / 20.0), 1.0);
    // The mode is read in real units, rounded and clamped to the three modes transferValue
    // handles.
    const auto m =
        mode != nullptr ? juce::jlimit (0, 2, juce::roundToInt (mode->convertFrom0to1 (mode->getValue()))) : 0;

    juce::Path curve;

    for (int i = 0; i < pointCount; ++i)
    {
        const auto t = (float) i / (float) (pointCount - 1);
        // Inputs sweep from -1 to 1, left to right. Outputs beyond ±1 are clamped so the curve
        // stays inside the plot.
        const auto v = transferValue (m, gain, 2.0 * t - 1.0);
        const juce::Point<float> point (left + pw * t, cy - a * (float) juce::jlimit (-1.0, 1.0, v));

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    g.setColour (Palette::accent.ember);
    g.strokePath (curve, juce::PathStrokeType (1.5f));

    g.setColour (Palette::text.tertiary.withAlpha (0.4f));
    g.fillRect (left, cy, pw, 0.5f);
}
} // namespace vorlans::ui::widgets
