#pragma once

#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace vorlans::ui::widgets
{
/** A picture of the voice filter's response, computed from the cutoff, resonance and model
    values (a display model, not a measurement): one shape for the phaser-like model, one for
    the three low-pass models, on a 20 Hz to 20 kHz by -36 to +12 dB plot. Its handle sits at
    the cutoff and the resonance; dragging it sets both, each inside a change gesture of its own.
    Message thread only. */
class FilterResponseStrip : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int pointCount = 96;
    static constexpr int parameterCount = 8;

    explicit FilterResponseStrip (juce::AudioProcessorValueTreeState& state);
    ~FilterResponseStrip() override;

    /** The display model's gain at frequency ratio f / fc for resonance 0..1 and a FilterKind model. */
    static double responseGain (double frequencyRatio, double resonance, int model);
    /** The gain in dB, floored at -80 dB. */
    static double responseLevel (double frequencyRatio, double resonance, int model);

    /** The plot's x of a frequency and y of a level, both clamped to the plot. */
    float xForFrequency (double hertz) const;
    float yForLevel (double decibels) const;

    /** Reads the parameters and rebuilds the curve when a shape value moved. */
    void refresh();

    juce::Rectangle<int> getPlotArea() const noexcept { return plot; }
    const juce::Path& getCurve() const noexcept { return curve; }
    /** The handle's centre; the origin without a cutoff parameter or with an empty plot. */
    juce::Point<float> getHandlePosition() const;
    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buildResponsePath (double cutoff, double resonance, int model);
    void endDrag();

    juce::AudioProcessorValueTreeState& state;
    // Follows the eight parameters: an edit on the message thread posts a refresh, a change
    // on another thread (host automation) is left to the poll, which neither allocates nor locks.
    std::unique_ptr<ParameterRefresh> listener;
    // cutoff, resonance, env amount, model, attack, decay, sustain, release
    std::array<juce::RangedAudioParameter*, parameterCount> parameters {};
    std::array<float, parameterCount> cached;
    juce::Path curve;
    bool dragging = false;
    juce::Rectangle<int> plot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterResponseStrip)
};
} // namespace vorlans::ui::widgets
