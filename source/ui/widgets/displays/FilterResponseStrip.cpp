/*
 * Draws an approximate response of the voice filter, with a handle that edits cutoff and
 * resonance. refresh reads all eight parameters as normalised values and compares them with a
 * cached copy. It rebuilds the curve only when cutoff, resonance or model moved, but repaints for
 * any change. resized lays out the plot, clears the curve and calls refresh so the path is rebuilt
 * for the new size. A drag begins gestures on cutoff and resonance together in mouseDown, and
 * endDrag closes both from mouseUp or the destructor.
 */
#include "ui/widgets/displays/FilterResponseStrip.h"

#include "dsp/FilterModel.h"
#include "shared/Palette.h"
#include "shared/ParameterIds.h"
#include "ui/look/MainButton.h"
#include "ui/look/Typography.h"

#include <cmath>
#include <iterator>

namespace vorlans::ui::widgets
{
namespace
{
// Listed in slot order, and the Slot values below index this array, so reordering it changes which
// parameter each slot reads.
const char* const parameterIds[FilterResponseStrip::parameterCount] = {
    ParameterIds::filterCutoff, ParameterIds::filterReso,  ParameterIds::filterEnvAmount, ParameterIds::filterModel,
    ParameterIds::filterAttack, ParameterIds::filterDecay, ParameterIds::filterSustain,   ParameterIds::filterRelease,
};

enum Slot
{
    cutoffSlot = 0,
    resonanceSlot = 1,
    modelSlot = 3
};

// The horizontal span in decades: 20 Hz sits at the plot's left edge and 20 kHz at its right.
const double logLow = std::log10 (20.0);
const double logHigh = std::log10 (20000.0);

// Levels map from -36 dB at the plot's bottom to -36 + 48 = +12 dB at its top.
constexpr double lowestLevel = -36.0;
constexpr double levelSpan = 48.0;

constexpr float handleDiameter = 12.0f;
constexpr float handleRing = 2.0f;
// The frequency labels start this far below the plot: the handle, which reaches past the
// plot's bottom by its radius and half its ring at no resonance, stays clear of them.
constexpr int labelDrop = (int) (handleDiameter + handleRing) / 2 + 1;
} // namespace

FilterResponseStrip::FilterResponseStrip (juce::AudioProcessorValueTreeState& s)
    : state (s)
{
    // -1 lies outside any normalised value, so the first refresh sees every slot as moved.
    cached.fill (-1.0f);

    for (int i = 0; i < parameterCount; ++i)
        parameters[(size_t) i] = state.getParameter (parameterIds[i]);

    listener = std::make_unique<ParameterRefresh> ([this] { refresh(); });

    for (const auto* id : parameterIds)
        listener->listenTo (state, id);

    setSize (580, 96);
    setTooltip ("Filter response: drag the handle left or right for cutoff, up or down for resonance.");
}

FilterResponseStrip::~FilterResponseStrip()
{
    // A strip that goes away mid-drag still closes the host's gestures.
    endDrag();

    listener->stopListening();
    curve.clear();
    listener.reset();
}

double FilterResponseStrip::responseGain (double x, double r, int model)
{
    // Three notches, at half the cutoff, at it and at twice it. Each has depth 0.65r + 0.25 and
    // narrows as r rises: at r = 0 each dips to 0.75 of unity, at r = 1 to 0.1, about -20 dB.
    if (model == FilterKind::phase)
    {
        double g = 1.0;

        for (const double centre : { 0.5, 1.0, 2.0 })
        {
            const auto u = std::max (x / centre, 0.0001);
            const auto l = std::log (u);
            g *= 1.0 - std::exp (-(l * l) * (6.5 * r + 3.5)) * (0.65 * r + 0.25);
        }

        return g;
    }

    // Low-pass shape: the x^8 term under the root makes the gain fall as 1/x^4 well above cutoff,
    // 80 dB per decade. A resonant bump at x = 1 is added, scaled by the model's peak. At x = 1
    // and r = 1 with diode, the gain is 0.707 + 5, about +15 dB.
    const auto peak = model == FilterKind::diode ? 5.0 : (model == FilterKind::state ? 3.25 : 4.0);
    const auto l = std::log (std::max (x, 0.0001));
    return 1.0 / std::sqrt (std::pow (x, 8.0) + 1.0) + std::exp (-(l * l) * 6.0) * r * peak;
}

double FilterResponseStrip::responseLevel (double x, double r, int model)
{
    // The floor keeps log10 finite where a notch or the roll-off approaches zero.
    return 20.0 * std::log10 (std::max (responseGain (x, r, model), 0.0001));
}

float FilterResponseStrip::xForFrequency (double hertz) const
{
    // Frequencies at or below zero are lifted to a tiny positive value before the log and then
    // clamp to the left edge.
    const auto position = (std::log10 (std::max (hertz, 1.0e-9)) - logLow) / (logHigh - logLow);
    return (float) plot.getX() + (float) plot.getWidth() * (float) juce::jlimit (0.0, 1.0, position);
}

float FilterResponseStrip::yForLevel (double decibels) const
{
    const auto h = (float) plot.getHeight();
    // On a 64 px tall plot, 0 dB sits three quarters of the way up, 48 px above the bottom.
    return (float) plot.getY() + h - h * (float) juce::jlimit (0.0, 1.0, (decibels - lowestLevel) / levelSpan);
}

void FilterResponseStrip::buildResponsePath (double cutoff, double resonance, int model)
{
    curve.clear();

    if (plot.isEmpty())
        return;

    for (int i = 0; i < pointCount; ++i)
    {
        // Points are spaced evenly in log frequency, so each decade gets the same share of the 96
        // points.
        const auto f = std::pow (10.0, logLow + (double) i / (double) (pointCount - 1) * (logHigh - logLow));
        // Cutoff is floored at 1 Hz so the ratio never divides by zero.
        const auto x = f / std::max (cutoff, 1.0);
        const juce::Point<float> point (xForFrequency (f), yForLevel (responseLevel (x, resonance, model)));

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }
}

void FilterResponseStrip::refresh()
{
    std::array<float, parameterCount> now {};

    for (size_t i = 0; i < now.size(); ++i)
        now[i] = parameters[i] != nullptr ? parameters[i]->getValue() : 0.0f;

    // Moves smaller than 0.00001 in normalised terms count as no change.
    const auto moved = [&] (size_t i) { return std::abs (now[i] - cached[i]) >= 0.00001f; };
    bool anyMoved = false;

    for (size_t i = 0; i < now.size(); ++i)
        anyMoved = anyMoved || moved (i);

    // An empty curve forces a rebuild even when nothing moved, as after resized clears it.
    if (! anyMoved && ! curve.isEmpty())
        return;

    // The envelope-amount and ADSR slots only cause a repaint; only cutoff, resonance and model
    // change the curve's shape.
    const auto shapeMoved = moved (cutoffSlot) || moved (resonanceSlot) || moved (modelSlot) || curve.isEmpty();
    // Cached even when the plot is empty; a later resized still rebuilds because it clears the
    // curve.
    cached = now;

    if (shapeMoved && ! plot.isEmpty())
    {
        const auto real = [this, &now] (size_t i)
        { return parameters[i] != nullptr ? (double) parameters[i]->convertFrom0to1 (now[i]) : 0.0; };

        // The model's real value is rounded to the nearest whole FilterKind before the path is
        // built.
        buildResponsePath (real (cutoffSlot), real (resonanceSlot), juce::roundToInt (real (modelSlot)));
    }

    repaint();
}

juce::Point<float> FilterResponseStrip::getHandlePosition() const
{
    auto* cutoff = parameters[cutoffSlot];

    if (cutoff == nullptr || plot.isEmpty())
        return {};

    const auto resonance = parameters[resonanceSlot] != nullptr ? parameters[resonanceSlot]->getValue() : 0.0f;
    const auto h = (float) plot.getHeight();
    // x follows the real cutoff on the log axis. y uses the normalised resonance directly, bottom
    // at 0 and top at 1, not the curve's level.
    return { xForFrequency (cutoff->convertFrom0to1 (cutoff->getValue())), (float) plot.getY() + h - h * resonance };
}

void FilterResponseStrip::mouseDown (const juce::MouseEvent& e)
{
    auto* cutoff = parameters[cutoffSlot];

    if (dragging || cutoff == nullptr || plot.isEmpty() || isOtherThanMainButton (e))
        return;

    // A press farther than 8 px from the handle's centre starts no drag.
    if (e.getPosition().toFloat().getDistanceFrom (getHandlePosition()) > 8.0f)
        return;

    dragging = true;
    cutoff->beginChangeGesture();

    // The handle moves the resonance too: it gets a gesture of its own, like a knob drag.
    if (auto* resonance = parameters[resonanceSlot])
        resonance->beginChangeGesture();
}

void FilterResponseStrip::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || plot.isEmpty())
        return;

    const auto position = e.getPosition();

    if (auto* cutoff = parameters[cutoffSlot])
    {
        // Horizontal position maps back through the log axis and is clamped to the cutoff's own
        // range: the left edge gives 20 Hz unless the range starts higher.
        const auto along =
            juce::jlimit (0.0, 1.0, (double) (position.x - plot.getX()) / (double) std::max (plot.getWidth(), 1));
        const auto range = cutoff->getNormalisableRange();
        const auto hertz = juce::jlimit ((double) range.start, (double) range.end,
                                         std::pow (10.0, logLow + (logHigh - logLow) * along));
        cutoff->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, range.convertTo0to1 ((float) hertz)));
    }

    if (auto* resonance = parameters[resonanceSlot])
    {
        const auto height = (float) plot.getHeight();
        // Resonance follows the mouse's height within the plot, 1 at the top and 0 at the bottom,
        // clamped when the mouse is outside.
        resonance->setValueNotifyingHost (
            juce::jlimit (0.0f, 1.0f, 1.0f - (float) (position.y - plot.getY()) / height));
    }
}

void FilterResponseStrip::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void FilterResponseStrip::endDrag()
{
    // Guarded so that a destructor running after mouseUp does not close the gestures twice.
    if (! dragging)
        return;

    dragging = false;

    if (auto* cutoff = parameters[cutoffSlot])
        cutoff->endChangeGesture();

    if (auto* resonance = parameters[resonanceSlot])
        resonance->endChangeGesture();
}

void FilterResponseStrip::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // An 8 px margin all round plus 16 px below for the labels: at the default 580 by 96 the plot
    // is 564 by 64.
    plot = { 8, 8, std::max (w - 16, 0), std::max (std::max (h - 16, 0) - 16, 0) };
    curve.clear();
    refresh();
}

void FilterResponseStrip::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::bg.panel);
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (Palette::border.hair);
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max (bounds.getWidth() - 1.0f, 0.0f),
                            std::max (bounds.getHeight() - 1.0f, 0.0f), 4.0f, 1.0f);

    if (plot.isEmpty())
        return;

    const auto plotF = plot.toFloat();

    {
        juce::Graphics::ScopedSaveState clipped (g);
        // Only the grid is clipped to the plot; labels and handle are drawn after the clip is
        // restored and may reach past it.
        g.reduceClipRegion (plot);

        g.setColour (Palette::border.hair.withAlpha (0.14f));
        for (const double level : { -24.0, -12.0, 0.0, 12.0 })
            g.fillRect (plotF.getX(), yForLevel (level), plotF.getWidth(), 1.0f);

        for (int d = 1; d <= 4; ++d)
        {
            for (int k = 1; k <= 9; ++k)
            {
                // Candidates k * 10^d run from 10 Hz to 90 kHz, and only 20 Hz to 20 kHz are
                // drawn. 100 Hz, 1 kHz, 10 kHz and the two ends are major lines, the other 2 and 5
                // multiples medium, the rest faint.
                const auto f = k * std::pow (10.0, d);

                if (f < 20.0 || f > 20000.0)
                    continue;

                const auto major = k == 1 || f == 20.0 || f == 20000.0;
                g.setColour (Palette::border.hair.withAlpha (major ? 0.28f : (k == 2 || k == 5 ? 0.18f : 0.10f)));
                g.drawVerticalLine (juce::roundToInt (xForFrequency (f)), plotF.getY(), plotF.getBottom());
            }
        }
    }

    struct Label
    {
        double hertz;
        const char* text;
    };

    const Label labels[] = {
        { 20.0, "20" }, { 100.0, "100" }, { 1000.0, "1k" }, { 10000.0, "10k" }, { 20000.0, "20k" }
    };
    constexpr int labelCount = (int) std::size (labels);
    const auto font = fontForRole (TypeRole::label);
    g.setColour (Palette::text.tertiary);
    g.setFont (font);

    juce::Rectangle<int> boxes[labelCount];
    juce::Justification placements[labelCount] = { juce::Justification::centredLeft, juce::Justification::centred,
                                                   juce::Justification::centred, juce::Justification::centred,
                                                   juce::Justification::centredRight };
    juce::Range<float> inks[labelCount];

    for (int i = 0; i < labelCount; ++i)
    {
        const auto x = (int) xForFrequency (labels[i].hertz);
        // The first label's box starts at its line, the last one's ends at its line, and inner
        // labels are centred on theirs in a 32 px box.
        const auto start = i == 0 ? x : (i == labelCount - 1 ? x - 32 : x - 16);
        boxes[i] = { start, plot.getBottom() + labelDrop, 32, 12 };

        // The ink width is capped at the box width, so the overlap test never uses more width than
        // the box can show.
        const auto width = std::min (32.0f, font.getStringWidthFloat (roleText (TypeRole::label, labels[i].text)));
        const auto left =
            i == 0 ? (float) start : (i == labelCount - 1 ? (float) start + 32.0f - width : (float) x - width * 0.5f);
        inks[i] = { left, left + width };
    }

    // On a narrow plot the inner labels would run into their neighbours (10k into 20k): an
    // inner label that would touch the last one drawn or the right edge's is left out.
    float drawnRight = -1.0e9f;

    for (int i = 0; i < labelCount; ++i)
    {
        const auto inner = i > 0 && i < labelCount - 1;

        if (inner
            && (inks[i].getStart() < drawnRight + 2.0f || inks[i].getEnd() + 2.0f > inks[labelCount - 1].getStart()))
            continue;

        g.drawText (roleText (TypeRole::label, labels[i].text), boxes[i], placements[i], false);
        drawnRight = inks[i].getEnd();
    }

    g.setColour (Palette::accent.primary);
    g.strokePath (curve, juce::PathStrokeType (1.5f));

    const auto handle = getHandlePosition();
    // The disc is centred on the handle and ringed in the surface colour so it stands apart from
    // the curve beneath it.
    const auto disc = juce::Rectangle<float> (handleDiameter, handleDiameter).withCentre (handle);
    g.setColour (Palette::accent.primary);
    g.fillEllipse (disc);
    g.setColour (Palette::bg.surface);
    g.drawEllipse (disc, handleRing);
}
} // namespace vorlans::ui::widgets
