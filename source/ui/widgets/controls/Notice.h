#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorlans::ui::widgets
{
/** A short message beside a control that could not do what was asked, saying why. It shows
    on the control's overlay surface, above the control (below it where there is no room),
    and goes after the time it takes to read, on a click, or with the control. Message thread
    only. */
class Notice : private juce::Timer
{
public:
    explicit Notice (juce::Component& owner);
    ~Notice() override;

    /** Shows the text, replacing one still showing. */
    void show (const juce::String& text);
    /** Shows the text beside another component on the owner's overlay surface (a part the
        owner speaks for), replacing one still showing. */
    void show (const juce::String& text, juce::Component& near);
    void hide();

    /** The message while it shows, else null. Its component ID is the one set here. */
    juce::Component* getBubble() const noexcept;
    juce::String getText() const;
    void setBubbleComponentID (const juce::String& id) { bubbleID = id; }

    /** The shortest a notice shows; a longer text shows for longer. */
    static constexpr int showMilliseconds = 4000;

private:
    class Bubble;

    void timerCallback() override;

    juce::Component& owner;
    std::unique_ptr<Bubble> bubble;
    juce::String bubbleID;

    JUCE_DECLARE_NON_COPYABLE (Notice)
};

//==============================================================================
/** What shows the user what a part of the window refused or could not save, and why, beside
    that part: the editor. Parts reach the nearest one above them through tellUser. */
class NoticeBoard
{
public:
    virtual ~NoticeBoard() = default;

    /** Shows the text beside the part, replacing a notice still showing. */
    virtual void showNotice (juce::Component& near, const juce::String& text) = 0;
};

/** Tells the user, beside the part, what it refused or could not save and why, through the
    nearest NoticeBoard above it. False when there is none (a part outside an editor); the
    caller's log line is then all there is. */
bool tellUser (juce::Component& near, const juce::String& text);
} // namespace vorlans::ui::widgets
