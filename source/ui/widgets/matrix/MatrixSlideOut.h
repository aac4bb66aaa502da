#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/frames/SectionFrame.h"

#include <functional>

namespace vorlans::ui::widgets
{
/** The panel of the matrix view, laid over the lower part of the synth page. */
class MatrixSlideOut : public SectionFrame
{
public:
    explicit MatrixSlideOut (VorlansAudioProcessor& processor);
    ~MatrixSlideOut() override;

    /** Filled by the editor: return to the synth page. */
    std::function<void()> onClose;

private:
    VorlansAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixSlideOut)
};
} // namespace vorlans::ui::widgets
