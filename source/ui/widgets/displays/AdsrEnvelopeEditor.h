#pragma once

#include "ui/widgets/displays/AdsrRow.h"

namespace vorlans::ui::widgets
{
/** Edits one attack-decay-sustain-release quartet: a draggable graph row above a row of
    four knobs, with room for an optional accessory left of the knobs. It paints nothing
    itself and sets no size of its own. */
class AdsrEnvelopeEditor : public juce::Component
{
public:
    AdsrEnvelopeEditor (juce::AudioProcessorValueTreeState& state, const juce::String& attackID,
                        const juce::String& decayID, const juce::String& sustainID, const juce::String& releaseID);
    ~AdsrEnvelopeEditor() override;

    /** Pixels between the accessory column and the knobs; below 1 counts as 0. */
    void setGap (int pixels);
    void setKnobLabels (const juce::String& a, const juce::String& d, const juce::String& s, const juce::String& r);
    /** Shows the component left of the knobs; the caller keeps ownership. Null removes it. */
    void setAccessory (juce::Component* component);
    void setGraphHeightRange (int minimum, int maximum);

    int getGap() const noexcept { return gap; }
    juce::Component* getAccessory() const noexcept { return accessory; }

    void resized() override;

private:
    /** Times as "5ms" and "1.5s", the sustain as "70 %". */
    void setDefaultAdsrFormatters();

    std::unique_ptr<AdsrRow> graphRow;
    std::unique_ptr<AdsrRow> knobRow;
    juce::Component* accessory = nullptr;
    int gap = 8;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdsrEnvelopeEditor)
};
} // namespace vorlans::ui::widgets
