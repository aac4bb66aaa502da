#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/look/MainButton.h"
#include "ui/widgets/frames/SectionFrame.h"
#include "ui/widgets/matrix/RoutingRow.h"

#include <array>
#include <functional>
#include <memory>

namespace vorlans::ui::widgets
{
/** The panel of the matrix view, laid over the lower part of the synth page: the title
    "MODULATION MATRIX", a close button and one routing row per matrix slot. Hovering a
    row makes this processor's knobs of that row's destination pulse. */
class MatrixSlideOut : public SectionFrame
{
public:
    static constexpr int rowCount = 4;

    explicit MatrixSlideOut (VorlansAudioProcessor& processor);
    ~MatrixSlideOut() override;

    /** Filled by the editor: return to the synth page. */
    std::function<void()> onClose;

    /** Pulses the wired knobs of this processor inside the editor that holds the panel
        (its window, without one) whose destination is d, then tells that editor through
        its matrix hooks; nothing for d below 1. */
    void pulseDestination (int destination);

    /** Marks the rows that route a source to the destination, until the panel is hidden or
        another destination is revealed; 0 marks none. */
    void revealDestination (int destination);

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    VorlansAudioProcessor& processor;
    juce::Label title;
    MainButtonOnly<juce::TextButton> closeButton;
    std::array<std::unique_ptr<RoutingRow>, rowCount> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixSlideOut)
};
} // namespace vorlans::ui::widgets
