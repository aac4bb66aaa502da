#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/look/MainButton.h"
#include "ui/widgets/bars/PresetNavStrip.h"
#include "ui/widgets/controls/TabButton.h"
#include "ui/widgets/controls/ValueChip.h"
#include "ui/wiring/ParameterBinding.h"

#include <functional>
#include <memory>

namespace vorlans::ui
{
/** The bar across the top of the editor, above every view but the browser: icon and name,
    the preset strip, octave, glide, legato, the sync tempo, the settings button and the
    master level. It passes the strip's previous, next and browse actions on to its own
    callbacks; the editor fills those and the strip's other actions. */
class Header : public juce::Component
{
public:
    /** A square chip that steps the octave by one. */
    class StepChip : public MainButtonOnly<juce::Button>
    {
    public:
        explicit StepChip (const juce::String& text);
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** The gear chip that opens the settings panel. */
    class SettingsButton : public MainButtonOnly<juce::Button>
    {
    public:
        SettingsButton();
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** The tempo used for LFO sync; a double-click types a new sync tempo in place. */
    class TransportBpmDisplay : public juce::Component, public juce::SettableTooltipClient
    {
    public:
        explicit TransportBpmDisplay (juce::AudioProcessorValueTreeState& tree);
        ~TransportBpmDisplay() override;

        /** "99.5" below 100, else the shortest form: "120", "128.5". */
        static juce::String tempoText (double bpm);

        void setTempo (double bpm);
        double getTempo() const { return tempo; }

        /** Opens the inline entry; nothing when it is open already. */
        void openEditor();
        /** Writes the typed tempo and closes the entry. Text without a digit (empty, ".")
            keeps the tempo as it was. */
        void commitEditor();
        void cancelEditor();
        juce::TextEditor* getInlineEditor() const { return inlineEditor.get(); }

        void mouseDoubleClick (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        void closeEditor();

        juce::AudioProcessorValueTreeState& tree;
        double tempo = 120.0;
        std::unique_ptr<juce::TextEditor> inlineEditor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportBpmDisplay)
    };

    explicit Header (VorlansAudioProcessor& processor);
    ~Header() override;

    std::function<void()> onPreviousPreset;
    std::function<void()> onNextPreset;
    std::function<void()> onBrowse;
    std::function<void()> onSettings;

    void setPresetPosition (int number, int count);
    void setPresetName (const juce::String& name);
    /** Shows the tempo the engine uses (the host's, else the sync tempo); the editor calls
        it 20 times a second. */
    void refreshTransport();

    /** "OCT 0", "OCT −2", "OCT +1" for the octave choice index (2 is no shift). */
    static juce::String octaveCaption (int octaveIndex);
    /** The master level: "−∞ dB" at −59.5 dB and below, else "-6.0 dB". */
    static juce::String masterLevelText (double decibels);
    /** Steps the octave choice by one, as one gesture; nothing at either end. */
    void stepOctave (int step);

    void paint (juce::Graphics& g) override;
    void resized() override;

    VorlansAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& tree;
    widgets::PresetNavStrip presetNav;
    StepChip octaveDown;
    StepChip octaveUp { "+1" };
    widgets::ValueChip glideChip;
    widgets::TabButton legatoButton { "LEGATO" };
    TransportBpmDisplay tempoDisplay;
    widgets::ValueChip masterChip;
    SettingsButton settingsButton;

private:
    int octaveIndex() const;
    bool lfoSynced() const;

    std::unique_ptr<ButtonBinding> legatoAttachment;
    // Repaints the octave caption after each change of "octave".
    std::unique_ptr<ParameterRefresh> octaveListener;
    // Refreshes the tempo and its caption after each change of "lfo1Sync" or "lfoSyncBpm".
    std::unique_ptr<ParameterRefresh> syncListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};
} // namespace vorlans::ui
