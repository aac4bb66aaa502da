#include "ui/frame/Editor.h"

namespace vorlans
{
// The processor's editor factory lives beside the editor, so the processor needs none of
// the interface's headers.
juce::AudioProcessorEditor* VorlansAudioProcessor::createEditor()
{
    return new vorlans::ui::Editor (*this);
}
} // namespace vorlans
