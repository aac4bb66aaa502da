/*
 * Draws one cycle of an oscillator's wave twice, once flat and once at its current DCW depth,
 * using the engine's wave function. The constructor computes both curves once, then lets
 * ParameterRefresh call refresh on each change to the wave or depth parameter. refresh keeps the
 * wave index and depth it last drew and skips the work when neither has really moved. paint only
 * strokes the two stored sample arrays through makeCurvePath.
 */
#include "ui/widgets/displays/DcwVisualiser.h"

#include "dsp/PdWave.h"
#include "shared/Palette.h"
#include "shared/ParameterIds.h"

namespace vorlans::ui::widgets
{
namespace
{
// Smaller depth moves keep the old curves: from a shown depth of 0.300, a new depth of 0.304 is
// skipped and 0.306 recomputes.
constexpr float depthStep = 0.005f;
// The engine's own resonance ratio, so the display shows what sounds.
constexpr float resonanceRatio = 16.0f;
} // namespace

juce::Path makeCurvePath (const std::vector<float>& samples, float left, float right, float centreY, float halfHeight)
{
    juce::Path path;
    const auto count = samples.size();

    if (count < 2)
        return path;

    for (size_t i = 0; i < count; ++i)
    {
        // Samples spread so the first lands on left and the last on right: with 128 samples, i =
        // 127 gives exactly right.
        const auto x = left + (right - left) * (float) i / (float) (count - 1);
        const auto y = centreY - juce::jlimit (-1.0f, 1.0f, samples[i]) * halfHeight * 0.85f;

        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }

    return path;
}

DcwVisualiser::DcwVisualiser (juce::AudioProcessorValueTreeState& s, int n)
    : wave (dynamic_cast<juce::AudioParameterChoice*> (s.getParameter (ParameterIds::oscillator (n).wave))),
      depth (s.getRawParameterValue (ParameterIds::oscillator (n).dcwDepth)),
      reference ((size_t) sampleCount, 0.0f),
      shaped ((size_t) sampleCount, 0.0f)
{
    setOpaque (false);
    setSize (96, 96);
    // lastWave starts at -1, so this first call computes both curves whenever both parameters were
    // found.
    refresh();

    parameterRefresh.listenTo (s, ParameterIds::oscillator (n).wave);
    parameterRefresh.listenTo (s, ParameterIds::oscillator (n).dcwDepth);
}

DcwVisualiser::~DcwVisualiser()
{
    // Stops the notifications before the curves and parameter pointers they read are torn down.
    parameterRefresh.stopListening();
}

bool DcwVisualiser::refresh()
{
    if (wave == nullptr || depth == nullptr)
        return false;

    const auto w = wave->getIndex();
    const auto d = depth->load();

    if (w == lastWave && std::abs (d - lastDepth) < depthStep)
        return false;

    lastWave = w;
    lastDepth = d;
    // Clamped so an out-of-range choice index still names a wave that pdWave handles.
    const auto type = juce::jlimit (0, pdWaveCount - 1, w);

    for (int i = 0; i < sampleCount; ++i)
    {
        // Phase runs from 0 to 127/128, one full cycle that does not repeat its start point.
        const auto phase = (float) i / (float) sampleCount;
        reference[(size_t) i] = pdWave (type, phase, 0.0f, resonanceRatio);
        shaped[(size_t) i] = pdWave (type, phase, d, resonanceRatio);
    }

    repaint();
    return true;
}

void DcwVisualiser::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::bg.panel);
    g.fillRoundedRectangle (bounds, 2.0f);

    g.setColour (Palette::border.hair);
    g.drawRoundedRectangle ({ bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                              juce::jmax (0.0f, bounds.getHeight() - 1.0f) },
                            2.0f, 1.0f);

    const auto iw = juce::jmax (bounds.getWidth() - 8.0f, 0.0f);
    const auto ih = juce::jmax (bounds.getHeight() - 8.0f, 0.0f);

    // Below a 4 px inner area, or with no samples, only the frame is drawn.
    if (iw < 4.0f || ih < 4.0f || reference.empty())
        return;

    const auto left = bounds.getX() + 4.0f;
    const auto right = left + iw;
    const auto centreY = bounds.getY() + 4.0f + ih / 2.0f;
    const auto halfHeight = ih / 2.0f;

    // The flat reference is drawn first and dimmed, so the shaped curve is drawn over it.
    g.setColour (Palette::text.tertiary.withAlpha (0.72f));
    g.strokePath (makeCurvePath (reference, left, right, centreY, halfHeight), juce::PathStrokeType (1.0f));

    g.setColour (Palette::accent.primary);
    g.strokePath (makeCurvePath (shaped, left, right, centreY, halfHeight), juce::PathStrokeType (1.5f));

    g.setColour (Palette::border.hair);
    g.drawLine (left, centreY, right, centreY, 1.0f);
}
} // namespace vorlans::ui::widgets
