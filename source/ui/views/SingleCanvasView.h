#pragma once

#include "processor/VorlansAudioProcessor.h"

namespace vorlans::ui::views
{
/** The synth page: the canvas that holds the voice's section cards. */
class SingleCanvasView : public juce::Component
{
public:
    explicit SingleCanvasView (VorlansAudioProcessor& processor);
    ~SingleCanvasView() override;

    /** True only while the modulation-matrix slide-out is shown; the page looks the same either way. */
    void setMatrixOpen (bool open);
    bool isMatrixOpen() const { return matrixOpen; }

    void paint (juce::Graphics& g) override;

private:
    VorlansAudioProcessor& processor;
    bool matrixOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleCanvasView)
};
} // namespace vorlans::ui::views
