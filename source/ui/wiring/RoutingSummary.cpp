/*
 * Turns the number of active modulation slots into footer text: the processor overload counts them
 * through MatrixSlots, and only a count of exactly one uses the singular.
 */
#include "ui/wiring/RoutingSummary.h"

#include "ui/wiring/MatrixSlots.h"

namespace vorlans::ui::matrix
{
juce::String modulationCountText (VorlansAudioProcessor& processor)
{
    return modulationCountText (MatrixSlots (processor).activeCount());
}

juce::String modulationCountText (int activeSlots)
{
    if (activeSlots == 0)
        return "No modulations active";

    if (activeSlots == 1)
        return "1 modulation active";

    return juce::String (activeSlots) + " modulations active";
}
} // namespace vorlans::ui::matrix
