#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorlans::ui::widgets
{
/** A short message beside a control that could not do what was asked, saying why. It shows
    on the control's overlay surface, above the control (below it where there is no room),
    and goes after a few seconds, on a click, or with the control. Message thread only. */
class Notice : private juce::Timer
{
public:
    explicit Notice (juce::Component& owner);
    ~Notice() override;

    /** Shows the text, replacing one still showing. */
    void show (const juce::String& text);
    void hide();

    /** The message while it shows, else null. */
    juce::Component* getBubble() const noexcept;
    juce::String getText() const;

    static constexpr int showMilliseconds = 4000;

private:
    class Bubble;

    void timerCallback() override;

    juce::Component& owner;
    std::unique_ptr<Bubble> bubble;

    JUCE_DECLARE_NON_COPYABLE (Notice)
};
} // namespace vorlans::ui::widgets
