#pragma once

#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vorlans::ui::widgets
{
/** A small picture of the drive's transfer curve for the current amount and mode, and a
    control for the amount: a vertical drag moves it (200 px cover the range, up raises it)
    and a double-click opens a text field in place for an exact value in dB.
    Message thread only. */
class DriveThumbnail : public juce::Component, public juce::SettableTooltipClient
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
    void openEditor();
    /** Closes the field once the callback it runs in has returned. */
    void closeEditor();

    juce::AudioProcessorValueTreeState& state;
    juce::RangedAudioParameter* drive = nullptr;
    juce::RangedAudioParameter* mode = nullptr;
    // Repaints on a change of amount or mode: an edit on the message thread posts the
    // repaint, a change on another thread (host automation) is left to the poll, which
    // neither allocates nor locks.
    std::unique_ptr<ParameterRefresh> listener;
    bool dragging = false;
    int dragStartY = 0;
    double dragStartValue = 0.0;
    std::unique_ptr<juce::TextEditor> editor;
    // A closed field, hidden, until the callback it closed in has returned.
    std::unique_ptr<juce::TextEditor> retired;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveThumbnail)
};
} // namespace vorlans::ui::widgets
