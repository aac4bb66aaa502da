#pragma once

#include "ui/look/MainButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vorlans::ui::widgets
{
/** The status bar at the bottom of the editor: the "MATRIX" button, the routing summary,
    the voice count, CPU load and sample rate, and the fixed status word. It shows the
    figures it is given and reads nothing itself; the editor's timer feeds it. */
class StatusFooter : public juce::Component
{
public:
    /** The toggle button that opens and closes the modulation matrix. */
    class FooterButton : public MainButtonOnly<juce::Button>
    {
    public:
        explicit FooterButton (const juce::String& buttonText);

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterButton)
    };

    explicit StatusFooter (juce::AudioProcessorValueTreeState& tree);
    ~StatusFooter() override;

    /** Called after the "MATRIX" button flipped the matrix flag. */
    std::function<void()> onToggleMatrix;

    // Each setter stores the value and repaints only the section whose text it changes.
    void setSampleRate (double hz);
    void setVoiceCount (int count);
    void setCpuLoad (float percent);
    void setRoutingText (const juce::String& text);
    void setMatrixOpen (bool open);

    double getSampleRate() const { return sampleRate; }
    int getVoiceCount() const { return voiceCount; }
    float getCpuLoad() const { return cpuLoad; }
    const juce::String& getRoutingText() const { return routingText; }
    bool isMatrixOpen() const { return matrixOpen; }

    /** "48 kHz" for whole kilohertz, else one decimal: "44.1 kHz". */
    static juce::String sampleRateText (double hz);
    /** "CPU 3.2%". */
    static juce::String cpuText (float percent);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Rectangle<int> sectionArea (int sectionX, int sectionWidth) const;

    double sampleRate = 48000.0;
    int voiceCount = 1;
    float cpuLoad = 0.0f;
    bool matrixOpen = false;
    juce::String routingText { "LFO ready" };
    FooterButton matrixButton { "MATRIX" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusFooter)
};
} // namespace vorlans::ui::widgets
