#include "ui/wiring/ChoiceIndex.h"

namespace vorlans::ui
{
namespace
{
juce::AudioParameterChoice* findChoice (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterId));
}
} // namespace

int getChoiceIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    if (auto* choice = findChoice (tree, parameterId))
        return choice->getIndex();

    return -1;
}

void setChoiceIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, int index)
{
    auto* choice = findChoice (tree, parameterId);

    if (choice == nullptr || choice->choices.size() < 2)
        return;

    const auto normalised = juce::jlimit (0.0f, 1.0f, (float) index / (float) (choice->choices.size() - 1));

    // Sent even when the index does not change: the user acted, the host sees one edit.
    choice->beginChangeGesture();
    choice->setValueNotifyingHost (normalised);
    choice->endChangeGesture();
}
} // namespace vorlans::ui
