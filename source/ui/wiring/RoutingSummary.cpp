#include "ui/wiring/RoutingSummary.h"

namespace vorlans::ui::matrix
{
juce::String modulationCountText (VorlansAudioProcessor& processor)
{
    int active = 0;

    for (int slot = 1; slot <= 4; ++slot)
    {
        const auto number = juce::String (slot);
        auto* destination = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("mod" + number + "Dest"));
        auto* source = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("mod" + number + "Source"));

        if (destination != nullptr && source != nullptr && destination->getIndex() > 0 && source->getIndex() > 0)
            ++active;
    }

    if (active == 0)
        return "No modulations active";

    if (active == 1)
        return "1 modulation active";

    return juce::String (active) + " modulations active";
}
} // namespace vorlans::ui::matrix
