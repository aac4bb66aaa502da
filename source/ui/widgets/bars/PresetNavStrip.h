#pragma once

#include "ui/look/MainButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorlans::ui::widgets
{
/** The preset section of the header bar: ‘PRESET 03 / 64’ above the current preset's name,
    between a previous and a next button, with a browse button at the right. A click on the
    name renames the preset in place; a right-click opens the preset menu. The strip does
    none of the actions itself: the header wires previous, next and browse to its own
    callbacks, and the editor fills the rest. */
class PresetNavStrip : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** A flat chevron button that looks like a chip while hovered, pressed or focused. */
    class ArrowButton : public MainButtonOnly<juce::Button>
    {
    public:
        ArrowButton (bool next, const juce::String& name);
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        bool next;
    };

    class BrowseButton : public MainButtonOnly<juce::Button>
    {
    public:
        BrowseButton();
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    /** The preset menu's item ids. */
    enum MenuItem
    {
        save = 1,
        saveAs = 2,
        loadFromFile = 3,
        revealUserFolder = 4
    };

    PresetNavStrip();
    ~PresetNavStrip() override;

    std::function<void()> onPreviousPreset;
    std::function<void()> onNextPreset;
    std::function<void()> onBrowse;
    /** A new name was committed; gets the name. */
    std::function<void (juce::String)> onRename;
    std::function<void()> onSave;
    std::function<void()> onSaveAs;
    std::function<void()> onLoadFromFile;
    std::function<void()> onRevealUserFolder;

    /** A factory preset's place in the catalogue, shown as ‘PRESET 03 / 64’. */
    void setPresetPosition (int number, int count);
    /** A preset loaded from or saved to a file of the user's: it has no place among the
        factory presets, and the caption says so. The next setPresetPosition ends it. */
    void setUserPreset();
    bool showsUserPreset() const { return userPreset; }
    /** The display name, with " *" while the preset has unsaved changes. */
    void setPresetName (const juce::String& name);

    int getPresetNumber() const { return presetNumber; }
    int getPresetCount() const { return presetCount; }
    const juce::String& getPresetName() const { return presetName; }

    /** The mark the editor appends to the name of an edited preset; the strip keeps it in
        view after a long name's ellipsis and leaves it out of the rename field. */
    static juce::String dirtyMark() { return " *"; }
    /** The name without the dirty mark. */
    juce::String nameWithoutMark() const;

    /** The caption of a factory preset: ‘PRESET 03 / 64’. */
    static juce::String positionText (int number, int count);
    /** The caption of a user's preset. */
    static juce::String userPresetText() { return "USER PRESET"; }
    /** The caption above the name, as shown now. */
    juce::String captionText() const;
    /** The area of the name, where a click renames and a right-click opens the menu. */
    juce::Rectangle<int> nameArea() const;

    /** The preset menu as shown on a right-click on the name. */
    static juce::PopupMenu createPresetMenu();
    /** Calls the callback of a menu item; 0 (dismissed) and unknown ids call nothing. */
    void handleMenuResult (int itemId);

    /** The rename field, while renaming; null otherwise. */
    juce::TextEditor* getRenameEditor() const { return renameEditor.get(); }
    void commitRename();
    void cancelRename();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    ArrowButton previousButton { false, "prev" };
    ArrowButton nextButton { true, "next" };
    BrowseButton browseButton;

private:
    void beginRename();
    /** Takes the field away once its own callback has returned. */
    void closeRenameEditor();

    int presetNumber = 1;
    int presetCount = 1;
    bool userPreset = false;
    juce::String presetName;
    std::unique_ptr<juce::TextEditor> renameEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNavStrip)
};
} // namespace vorlans::ui::widgets
