#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/SynthEngine.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace vorlans
{
/** The plug-in processor: parameters, MIDI handling with the held-note stack and
    MIDI learn, host state and preset identity. */
class VorlansAudioProcessor : public juce::AudioProcessor, public juce::Timer
{
public:
    VorlansAudioProcessor();
    ~VorlansAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback() override;
    /** The rate of the timer's work: pushing MIDI-learned values and repairing parameters. */
    static constexpr int timerHz = 30;
    /** An editor's clock calls timerCallback at timerHz instead of the processor's own
        timer, so that the message thread wakes once for both: each open editor says true
        when it starts and false when it stops. The processor's own timer runs again once
        no editor drives it, so closing one of two editors leaves it to the other.
        Message thread only. */
    void setTimerDrivenByEditor (bool driven);

    //==============================================================================
    /** Arms MIDI learn for a parameter; an ID that names no parameter disarms. */
    void armMidiLearn (const juce::String& parameterId);
    void cancelMidiLearn();
    bool isMidiLearnArmed (const juce::String& parameterId) const;
    /** Index of the parameter in host order, or -1. */
    int findParameterIndex (juce::StringRef parameterId) const;

    //==============================================================================
    juce::String getPresetName() const;
    juce::String getPresetSource() const;
    /** Renames the preset; the dirty flag keeps its value. Names are kept as
        cleanPresetName gives them, here and in setPresetInfo. */
    void setPresetName (const juce::String& name);
    /** Sets name and source together and clears the dirty flag. A running audition ends
        with the sound it plays: the new identity belongs to that sound. */
    void setPresetInfo (const juce::String& name, const juce::String& source);

    /** An audition plays a preset without taking it. From its start until it ends, a state
        save writes the parameters, name, source and dirty flag from before it, and a state
        restore ends it without bringing them back (the restored state is the user's now).
        Starting while one runs keeps the first one's sound. */
    void beginAudition();
    /** Ends the audition; with restore, the sound, identity and dirty flag from before it
        come back. Nothing happens when none runs. */
    void endAudition (bool restore);
    bool isAuditioning() const;

    /** Replaces the parameter state with a preset document without marking it dirty.
        False, with nothing changed, when the document is not a parameter state. Only PARAM
        elements set parameters; the first element of an ID and the first attribute of a
        name count. */
    bool applyPresetState (const juce::XmlElement& document);
    /** Applies the embedded factory preset and takes its identity; false, with parameters
        and identity unchanged, when it is not compiled in or does not read as a preset. */
    bool loadFactoryPreset (const juce::String& xmlFileName, const juce::String& displayName);

    /** The preset source of a factory preset: the prefix and the resource's file name. */
    static constexpr const char* factorySourcePrefix = "factory:";
    static juce::String factoryPresetSource (const juce::String& xmlFileName);
    void loadDefaultPreset();
    /** The current parameter values as a preset document: one PARAM per parameter, holding
        the value the engine plays (clamped to the range; the default where it is not finite). */
    std::unique_ptr<juce::XmlElement> getParameterStateXml();

    /** Brings older documents up to date: legacy IDs, and values that do not read as finite
        numbers ("nan", "inf", "abc", ""), which take the parameter's default. */
    void migrateLegacyState (juce::ValueTree& tree) const;
    /** The first child of any type whose "id" equals the ID. */
    static juce::ValueTree findStateChild (const juce::ValueTree& tree, juce::StringRef parameterId);

    //==============================================================================
    struct HeldNote
    {
        int note = 0;
        float velocity = 0.0f;
    };

    /** Marks the preset as changed whenever a parameter changes outside a load. */
    class DirtyTracker : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        explicit DirtyTracker (VorlansAudioProcessor& owner)
            : processor (owner)
        {}
        void parameterChanged (const juce::String& parameterID, float newValue) override;

    private:
        VorlansAudioProcessor& processor;
    };

    //==============================================================================
    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState apvts;
    SynthEngine engine;

    std::array<HeldNote, 128> heldNotes {};
    int heldCount = 0;

    std::vector<juce::RangedAudioParameter*> parameterList;
    std::vector<std::atomic<float>*> rawValues;
    std::atomic<float>* lfoSyncBpmValue = nullptr;
    std::atomic<float>* legatoValue = nullptr;

    std::array<std::atomic<int>, 128> ccToParam;
    std::atomic<int> learnTarget { -1 };

    std::unique_ptr<std::atomic<float>[]> pendingValues;
    std::unique_ptr<std::atomic<bool>[]> pendingFlags;
    size_t pendingCount = 0;

    std::atomic<float> cpuLoadPercent { 0.0f };

    juce::CriticalSection presetLock;
    /** Keeps a state save, a state restore and a preset application from interleaving, as a
        host may call them on threads of its own. Never taken on the audio thread. */
    juce::CriticalSection stateLock;
    juce::String presetName, presetSource;
    std::atomic<bool> presetDirty { false };
    std::atomic<int> activeView { 0 };
    std::atomic<bool> suppressDirty { false };
    std::atomic<bool> resetRequested { false };

    DirtyTracker dirtyTracker { *this };

private:
    /** Handles one message of at most three bytes by the rules of block processing. */
    void handleMidiMessage (const juce::uint8* data, int size);
    void noteOnEvent (int note, float velocity);
    void noteOffEvent (int note);
    void removeHeldNote (int note);
    void controllerEvent (int controller, int value);
    void replaceParameterState (const juce::ValueTree& tree);
    /** The parameter tree a document asks for: one PARAM per parameter in host order, each with
        the value the parameter takes (migrated, defaulted where missing or not finite, clamped). */
    juce::ValueTree parameterTreeFor (const juce::XmlElement& document) const;
    /** The parameters as they play, as a tree of PARAM elements. */
    juce::ValueTree currentParameterTree() const;
    /** Puts the default back into parameters that a host set to a value that is not finite. */
    void repairNonFiniteParameters();
    void discardPendingControllerValues();

    /** What an audition replaced; guarded by the state lock. */
    struct SoundBeforeAudition
    {
        juce::ValueTree parameters;
        juce::String name, source;
        bool dirty = false;
    };
    std::optional<SoundBeforeAudition> beforeAudition;

    /** The open editors whose clocks run the timer's work. Message thread only. */
    int editorsDrivingTimer = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlansAudioProcessor)
};
} // namespace vorlans
