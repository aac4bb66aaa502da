#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlans::ui::widgets
{
/** The tempo-sync division a rate stands for: round(n × 9) clamped to 0..9, n being the
    rate's normalised value clamped to 0..1. */
int lfoSyncDivisionIndex (float normalisedRate);

/** The LFO card's live preview: two cycles of the LFO's shape at its depth, moving at the
    LFO's rate (in sync mode at the "lfoSyncBpm" tempo, not the host's) one step at each
    call of step(), which its owner makes frameRate times a second. It doubles as a
    two-axis control: a drag to the right raises the rate, a drag upward the depth.

    A drag is one change gesture per parameter it moves, from the first change of that
    parameter to the mouse-up; a click that moves nothing tells the host nothing.
    Message thread only. */
class LfoPreviewStrip : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int frameRate = 30;
    static constexpr int pointCount = 256;
    static constexpr float phaseWrap = 16.0f;
    /** Pixels of horizontal drag over the rate's whole range, and of vertical over the depth's. */
    static constexpr float ratePixels = 240.0f;
    static constexpr float depthPixels = 200.0f;

    explicit LfoPreviewStrip (juce::AudioProcessorValueTreeState& state);
    ~LfoPreviewStrip() override;

    /** The level −1..1 of a shape (0 sine, 1 triangle, 2 square, 3 sample and hold; any
        other counts as sine) at a position q in LFO cycles. */
    static float levelAt (int shape, float q);
    /** The sample-and-hold level of a whole cycle number, from a 32-bit integer hash: the
        same number always holds the same level. */
    static float sampleAndHoldLevel (int cycle);

    /** The speed the preview moves at, in cycles per second. */
    float currentRate() const;
    /** One step of the animation: the phase moves by a 30th of a second at the current rate. */
    void advance();
    /** One frame: advances and repaints. */
    void step();
    float getPhase() const noexcept { return phase; }
    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    struct DragTarget
    {
        juce::RangedAudioParameter* parameter = nullptr;
        float start = 0.0f;
        bool gestureOpen = false;

        void moveTo (float normalised);
        void endGesture();
    };

    float valueOf (juce::RangedAudioParameter* parameter, float fallback) const;

    juce::AudioProcessorValueTreeState& state;
    juce::RangedAudioParameter* rate = nullptr;
    juce::RangedAudioParameter* depth = nullptr;
    juce::RangedAudioParameter* shape = nullptr;
    juce::RangedAudioParameter* sync = nullptr;
    juce::RangedAudioParameter* syncBpm = nullptr;
    float phase = 0.0f;
    bool dragging = false;
    juce::Point<int> dragStart;
    DragTarget rateDrag, depthDrag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoPreviewStrip)
};
} // namespace vorlans::ui::widgets
