#pragma once

#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/frames/KnobRow.h"
#include "ui/wiring/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace vorlans::ui::widgets
{
/** The rounded inset box behind envelope graphs and displays: panel fill, hairline outline. */
void drawInsetBox (juce::Graphics& g, juce::Rectangle<int> area);

/** One row of an attack-decay-sustain-release quartet: four knobs, a draggable graph of the
    envelope, or a graph above the knobs.

    Everything the row reads, draws and writes is the parameters' normalised value, so the
    graph follows their skewed positions. The row follows the four parameters and draws
    the values it last read. A graph drag is one change gesture per parameter that
    the picked handle moves, from the press to the release. Message thread only. */
class AdsrRow : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum Handle
    {
        none = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 4
    };

    /** A parameter ID the tree does not know leaves its knob unbound and its value at 0. */
    AdsrRow (juce::AudioProcessorValueTreeState& state, const juce::String& attackID, const juce::String& decayID,
             const juce::String& sustainID, const juce::String& releaseID);
    ~AdsrRow() override;

    /** The knobs' captions, in the order attack, decay, sustain, release. */
    void setKnobLabels (const juce::String& a, const juce::String& d, const juce::String& s, const juce::String& r);
    /** The graph height bounds used when a graph stands above the knobs; the minimum is at least 16. */
    void setGraphHeightRange (int minimum, int maximum);
    /** Graph only implies a graph. */
    void setGraphOnly (bool shouldBeGraphOnly);
    /** No graph implies not graph only. */
    void setShowGraph (bool shouldShowGraph);

    bool isGraphOnly() const noexcept { return graphOnly; }
    bool isShowingGraph() const noexcept { return showGraph; }
    int getGraphHeightMinimum() const noexcept { return graphHeightMin; }
    int getGraphHeightMaximum() const noexcept { return graphHeightMax; }
    Handle getDragHandle() const noexcept { return dragHandle; }

    KnobWidget& getKnob (int index) { return *knobs[(size_t) juce::jlimit (0, 3, index)]; }
    juce::RangedAudioParameter* getParameter (int index) const
    {
        return parameters[(size_t) juce::jlimit (0, 3, index)];
    }

    /** The area the envelope is drawn in at the current size; empty when the row shows no graph. */
    juce::Rectangle<int> getGraphArea() const;
    /** Attack peak, decay end, sustain end and release end in the area for normalised values
        (a negative value stands for one not yet polled); all (0, 0) for an empty area. */
    static std::array<juce::Point<float>, 4> envelopePoints (juce::Rectangle<float> area, std::array<float, 4> values);
    /** The points as the row draws them now. */
    std::array<juce::Point<float>, 4> currentPoints() const;

    /** Reads the four values now, as a change of one of them does; true when one moved. */
    bool poll();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

private:
    float valueOf (int index) const;
    bool isCompact() const;
    bool isStacked() const;
    int stackedGraphHeight() const;
    /** The parameters the handle moves: the decay handle moves decay and sustain. */
    std::array<bool, 4> parametersMovedBy (Handle handle) const;
    void endGestures();

    std::array<juce::RangedAudioParameter*, 4> parameters {};
    std::array<std::unique_ptr<KnobWidget>, 4> knobs;
    std::array<std::unique_ptr<SliderBinding>, 4> attachments;
    std::unique_ptr<KnobRow> knobStrip;
    std::array<juce::String, 4> knobLabels { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
    static constexpr std::array<const char*, 4> knobTooltips { "Attack: the time to rise to the peak.",
                                                               "Decay: the time to fall to the sustain level.",
                                                               "Sustain: the level held while the note is down.",
                                                               "Release: the time to fade once the note ends." };
    std::array<float, 4> cachedValues { -1.0f, -1.0f, -1.0f, -1.0f };
    bool showGraph = true;
    bool graphOnly = false;
    int graphHeightMin = 48;
    int graphHeightMax = 72;
    Handle dragHandle = none;
    juce::Point<float> dragStart;
    std::array<float, 4> dragStartValues {};
    // Parameters whose change gesture the current drag has begun and must end.
    std::array<bool, 4> gestureOpen {};
    ParameterRefresh parameterRefresh { [this] { poll(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdsrRow)
};
} // namespace vorlans::ui::widgets
