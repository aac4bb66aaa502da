/*
 * Animates a preview of the first LFO: two cycles of its shape scroll at its current rate, scaled
 * by its depth. A drag on the preview sets rate and depth. The phase only moves when step is
 * called, which adds the current rate divided by frameRate through advance. paint reads every
 * parameter fresh each time. Each DragTarget opens its host gesture on the first real change in a
 * drag and closes it on mouseUp or destruction.
 */
#include "ui/widgets/displays/LfoPreviewStrip.h"

#include "dsp/SyncDivisionTable.h"
#include "shared/Palette.h"
#include "shared/ParameterIds.h"
#include "ui/look/MainButton.h"
#include "ui/wiring/ModulationSources.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
// Depths below faintDepth draw at faintScale in a dim colour, so a near-zero LFO still shows its
// shape.
constexpr float faintDepth = 0.02f;
constexpr float faintScale = 0.22f;

/** The lowbias32 integer hash: well mixed, so neighbouring cycles get unrelated levels. */
juce::uint32 lowbias32 (juce::uint32 k)
{
    k ^= k >> 16;
    k *= 2146121005u;
    k ^= k >> 15;
    k *= 2221713035u;
    k ^= k >> 16;
    return k;
}
} // namespace

int lfoSyncDivisionIndex (float normalisedRate)
{
    // The normalised rate maps onto steps 0 to 9: 0.5 gives round(4.5) = 5, and the result is
    // clamped to the table's size.
    const auto n = juce::jlimit (0.0f, 1.0f, normalisedRate);
    return juce::jlimit (0, SyncDivisionTable::count - 1, (int) std::round (n * 9.0f));
}

//==============================================================================
void LfoPreviewStrip::DragTarget::moveTo (float normalised)
{
    // Changes under 1e-7 are skipped, so a click without movement opens no gesture.
    if (parameter == nullptr || std::abs (parameter->getValue() - normalised) < 1.0e-7f)
        return;

    if (! gestureOpen)
    {
        parameter->beginChangeGesture();
        gestureOpen = true;
    }

    parameter->setValueNotifyingHost (normalised);
}

void LfoPreviewStrip::DragTarget::endGesture()
{
    if (parameter != nullptr && gestureOpen)
        parameter->endChangeGesture();

    // Cleared even without a parameter, so the next drag starts with no gesture open.
    gestureOpen = false;
}

//==============================================================================
LfoPreviewStrip::LfoPreviewStrip (juce::AudioProcessorValueTreeState& tree)
    : state (tree),
      rate (tree.getParameter (ParameterIds::lfo1Rate)),
      depth (tree.getParameter (ParameterIds::lfo1Depth)),
      shape (tree.getParameter (ParameterIds::lfo1Shape)),
      sync (tree.getParameter (ParameterIds::lfo1Sync)),
      syncBpm (tree.getParameter (ParameterIds::lfoSyncBpm))
{
    rateDrag.parameter = rate;
    depthDrag.parameter = depth;
    setSize (280, 96);
    setTooltip ("LFO shape: drag left or right for rate, up or down for depth.");
}

LfoPreviewStrip::~LfoPreviewStrip()
{
    // A drag cut short by the preview's end must not leave the host waiting for its end.
    rateDrag.endGesture();
    depthDrag.endGesture();
}

float LfoPreviewStrip::sampleAndHoldLevel (int cycle)
{
    // The hash's low 16 bits, 0..65535, map onto -1..1: 0 gives -1 and 65535 gives +1.
    const auto hashed = lowbias32 ((juce::uint32) cycle) & 0xffffu;
    return (float) hashed / 32767.5f - 1.0f;
}

float LfoPreviewStrip::levelAt (int shapeIndex, float q)
{
    const auto whole = std::floor (q);
    const auto fraction = q - whole;

    switch (shapeIndex)
    {
        // Triangle: +1 at the cycle's start and -1 at its middle.
        case 1: return std::abs (fraction - 0.5f) * 4.0f - 1.0f;
        case 2: return fraction < 0.5f ? 1.0f : -1.0f;
        // Sample and hold: one level per whole cycle, taken from the cycle number alone, so the
        // same cycle always draws the same level.
        case 3: return sampleAndHoldLevel ((int) whole);
        // Shape 0 and any unrecognised index draw a sine.
        default: return std::sin (juce::MathConstants<float>::twoPi * q);
    }
}

float LfoPreviewStrip::valueOf (juce::RangedAudioParameter* parameter, float fallback) const
{
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : fallback;
}

float LfoPreviewStrip::currentRate() const
{
    auto r = valueOf (rate, 1.0f);

    // In sync mode the rate comes from the tempo: at 120 bpm a one-beat division gives 2 Hz, and a
    // division of zero beats stops the preview.
    if (sync != nullptr && juce::roundToInt (valueOf (sync, 0.0f)) == 1)
    {
        const auto bpm = valueOf (syncBpm, 120.0f);

        if (rate != nullptr)
        {
            const auto beats = SyncDivisionTable::at (lfoSyncDivisionIndex (rate->getValue())).beats;
            r = beats > 0.0f ? bpm / 60.0f / beats : 0.0f;
        }
        else
        {
            // Without a rate parameter a half-beat division is assumed, so 120 bpm gives 4 Hz.
            r = bpm / 60.0f / 0.5f;
        }
    }

    return r;
}

void LfoPreviewStrip::advance()
{
    phase += currentRate() / (float) frameRate;

    // One subtraction removes one step's overshoot; the check below resets anything a large or
    // invalid rate leaves out of range.
    if (phase > phaseWrap)
        phase -= phaseWrap;

    // Whatever a parameter holds, the phase stays a number within the wrap.
    if (! std::isfinite (phase) || phase < 0.0f || phase > phaseWrap)
        phase = 0.0f;
}

void LfoPreviewStrip::step()
{
    advance();
    repaint();
}

void LfoPreviewStrip::mouseDown (const juce::MouseEvent& e)
{
    if (rate == nullptr || depth == nullptr || isOtherThanMainButton (e))
        return;

    // Only the start values are recorded here; the gestures open later in moveTo, once a value
    // actually changes.
    dragging = true;
    dragStart = e.getPosition();
    rateDrag.start = rate->getValue();
    depthDrag.start = depth->getValue();
}

void LfoPreviewStrip::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto position = e.getPosition();
    // Offsets from the press point: moving right raises the rate, moving up raises the depth.
    rateDrag.moveTo (juce::jlimit (0.0f, 1.0f, rateDrag.start + (float) (position.x - dragStart.x) / ratePixels));
    depthDrag.moveTo (juce::jlimit (0.0f, 1.0f, depthDrag.start + (float) (dragStart.y - position.y) / depthPixels));
}

void LfoPreviewStrip::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    rateDrag.endGesture();
    depthDrag.endGesture();
}

void LfoPreviewStrip::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::bg.panel);
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (Palette::border.hair);
    g.drawRoundedRectangle ({ bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                              juce::jmax (0.0f, bounds.getHeight() - 1.0f) },
                            4.0f, 1.0f);

    const auto pw = juce::jmax (bounds.getWidth() - 16.0f, 0.0f);

    if (pw <= 0.0f)
        return;

    const auto left = bounds.getX() + 8.0f;
    const auto top = bounds.getY() + 8.0f;
    const auto ph = juce::jmax (bounds.getHeight() - 16.0f, 0.0f);
    const auto cy = top + ph / 2.0f;
    const auto a = ph * 0.4f;
    const auto s = shape != nullptr ? juce::roundToInt (valueOf (shape, 0.0f)) : 0;
    const auto d = depth != nullptr ? depth->getValue() : 0.5f;
    const auto faint = d < faintDepth;
    const auto e = faint ? faintScale : d;

    g.setColour (Palette::border.hair.withAlpha (0.18f));
    g.drawLine (left, cy, left + pw, cy, 1.0f);

    juce::Path path;

    for (int i = 0; i < pointCount; ++i)
    {
        const auto t = (float) i / (float) (pointCount - 1);
        // Phase plus 2t draws two cycles across the width, shifted by the running phase so the
        // shape scrolls.
        const auto v = levelAt (s, phase + 2.0f * t);
        // The wave reaches at most 40 % of the plot height on each side of centre, times the depth
        // or the faint scale.
        const juce::Point<float> point (left + pw * t, cy - e * v * a);

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    if (faint)
    {
        g.setColour (Palette::text.secondary.withAlpha (0.34f));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
    else
    {
        g.setColour (matrix::sourceColour ("lfo1"));
        g.strokePath (path, juce::PathStrokeType (1.5f));
    }
}
} // namespace vorlans::ui::widgets
