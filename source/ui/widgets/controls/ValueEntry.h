#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorlans::ui::widgets
{
/** The typed value entry that the knob and the value chip open over their value text. It
    lies on the owner's overlay surface, centred on the value it replaces, at least as large
    as that value's area and large enough for the widest text the value takes, so it may
    reach past a narrow owner; or, confined to an area of the owner, it spans that area's
    width and never leaves it, its font made smaller (not below the smallest text size) until
    the widest text fits. It commits on Return or loss of focus and cancels on Escape,
    acting on the first of these only (Return is followed by the loss of focus); a text left
    as it was shown commits nothing. It deletes the editor once the editor's own callback has
    returned; opening a new entry drops a deletion still waiting. Message thread only. */
class ValueEntry : private juce::AsyncUpdater
{
public:
    /** The owner shows the editor as its child; commit gets the typed text. */
    ValueEntry (juce::Component& owner, std::function<void (const juce::String&)> commit);
    ~ValueEntry() override;

    /** Replaces any open editor with a new one in the controls' colours and value font,
        wired to close itself but not yet shown: the owner sets its text and the rest. */
    juce::TextEditor& open();
    /** Shows the opened editor with the text it holds over the value's area (in the
        owner's coordinates), wide enough for each of the texts, or confined to an area of
        the owner when one is given; selects the text and gives the editor the focus. */
    void show (juce::Rectangle<int> valueArea, const juce::StringArray& widestTexts,
               juce::Rectangle<int> confinedTo = {});
    /** Places the open editor over the value's area again (the owner was laid out anew). */
    void place (juce::Rectangle<int> valueArea);
    /** Commits (or not) and closes the open entry; nothing when none is open or it closes. */
    void close (bool commit);
    /** Deletes the editor now. */
    void remove();

    /** The editor while it is open or waits for its deletion, else null. */
    juce::TextEditor* getEditor() const noexcept { return editor.get(); }

private:
    void handleAsyncUpdate() override;

    juce::Component& owner;
    std::function<void (const juce::String&)> commit;
    std::unique_ptr<juce::TextEditor> editor;
    juce::String shownText;
    int textWidth = 0;
    // Empty unless the entry keeps inside this area of the owner.
    juce::Rectangle<int> confinement;
    bool closing = false;
    // The editor's handlers can be copied and called after this entry is gone (a late
    // commit); they reach the entry only through this handle, which is cleared at destruction.
    std::shared_ptr<ValueEntry*> self = std::make_shared<ValueEntry*> (this);

    JUCE_DECLARE_NON_COPYABLE (ValueEntry)
};
} // namespace vorlans::ui::widgets
