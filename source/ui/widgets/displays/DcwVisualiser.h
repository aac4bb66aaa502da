#pragma once

#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace vorlans::ui::widgets
{
/** The path through the samples spread evenly from left to right, each clamped to -1..1
    and drawn at 85 % of the half height about centreY. Fewer than two samples give an
    empty path. */
juce::Path makeCurvePath (const std::vector<float>& samples, float left, float right, float centreY, float halfHeight);

/** One cycle of an oscillator's wave, without phase distortion and with its current DCW
    depth, computed by the engine's own wave function. It follows both parameters and
    recomputes only when the wave changes or the depth has moved by 0.005 since the last
    computation. */
class DcwVisualiser : public juce::Component
{
public:
    static constexpr int sampleCount = 128;

    /** oscillator (1 or 2) selects its wave and DCW depth parameters (ParameterIds::oscillator). */
    DcwVisualiser (juce::AudioProcessorValueTreeState& state, int oscillator);
    ~DcwVisualiser() override;

    /** Reads the wave and depth and recomputes the curves when the rule above asks for it;
        true when it did. */
    bool refresh();

    const std::vector<float>& getReferenceCurve() const noexcept { return reference; }
    const std::vector<float>& getShapedCurve() const noexcept { return shaped; }
    int getShownWave() const noexcept { return lastWave; }
    float getShownDepth() const noexcept { return lastDepth; }

    void paint (juce::Graphics&) override;

private:
    const juce::AudioParameterChoice* wave;
    const std::atomic<float>* depth;
    int lastWave = -1;
    float lastDepth = -1.0f;
    std::vector<float> reference, shaped;
    ParameterRefresh parameterRefresh { [this] { refresh(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DcwVisualiser)
};
} // namespace vorlans::ui::widgets
