#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace vorlans::ui::widgets
{
/** A small picture of the drive's transfer curve for the current amount and mode, and a
    control for the amount: a vertical drag moves it (200 px cover the range, up raises it)
    and a double-click opens a text field in place for an exact value in dB.
    Message thread only, apart from the listener. */
class DriveThumbnail : public juce::Component,
                       public juce::SettableTooltipClient,
                       private juce::Timer
{
public:
    static constexpr int pointCount = 96;

    explicit DriveThumbnail (juce::AudioProcessorValueTreeState& state);
    ~DriveThumbnail() override;

    /** The drawn output for input u in -1..1 at drive gain g (1 or more) and mode 0 soft,
        1 diode, 2 fold. Soft is tanh scaled so that full scale stays full scale; diode and fold
        are the engine's own curves. */
    static double transferValue (int mode, double gain, double input);

    /** The inline value field while it is open, else null. */
    juce::TextEditor* getEditor() const noexcept { return editor.get(); }
    /** Writes the field's text as the drive in dB, as one change gesture, and closes the field. */
    void commitEdit();
    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    /** Repaints on a change of amount or mode. An edit on the message thread triggers the
        repaint at once; a change from another thread (the audio thread under host automation)
        only raises a flag that the thumbnail's timer reads, as posting a message there can
        allocate and lock. */
    class ParamListener : public juce::AudioProcessorValueTreeState::Listener,
                          private juce::AsyncUpdater
    {
    public:
        explicit ParamListener (DriveThumbnail& owner) : thumbnail (owner) {}
        ~ParamListener() override { cancelPendingUpdate(); }
        void parameterChanged (const juce::String& parameterID, float newValue) override;

        std::atomic<bool> changedElsewhere { false };

    private:
        void handleAsyncUpdate() override;

        DriveThumbnail& thumbnail;
    };

    void timerCallback() override;
    void openEditor();
    /** Closes the field once the callback it runs in has returned. */
    void closeEditor();

    juce::AudioProcessorValueTreeState& state;
    juce::RangedAudioParameter* drive = nullptr;
    juce::RangedAudioParameter* mode = nullptr;
    std::unique_ptr<ParamListener> listener;
    bool dragging = false;
    int dragStartY = 0;
    double dragStartValue = 0.0;
    std::unique_ptr<juce::TextEditor> editor;
    // A closed field, hidden, until the callback it closed in has returned.
    std::unique_ptr<juce::TextEditor> retired;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveThumbnail)
};
} // namespace vorlans::ui::widgets
