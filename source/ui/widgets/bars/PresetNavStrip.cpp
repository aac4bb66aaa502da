/*
 * Shows the preset caption and name between previous and next buttons, with a browse button, and
 * lets the user rename the preset in place or choose save and load actions from a right-click
 * menu. Button clicks and menu items are forwarded to optional callbacks the owner sets. A
 * main-button press on the name creates a text editor over the name area; Return or focus loss
 * commits through onRename, Escape cancels, and both routes end in closeRenameEditor, which
 * detaches the editor's callbacks before removing it. While the editor exists, paint draws only
 * the caption.
 */
#include "ui/widgets/bars/PresetNavStrip.h"

#include "processor/PresetName.h"
#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/TextFieldStyle.h"
#include "ui/look/Typography.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
// The caption band sits above the row that holds the buttons and the name; nameLeft puts the name
// just past the 44-pixel previous button and an 8-pixel gap.
constexpr int captionHeight = 22;
constexpr int rowHeight = 44;
constexpr int nameLeft = 52;
// The previous button, its gap, the next button, its gap and the browse button.
constexpr int widthBesideName = 200;

/** The bounds moved by half a pixel and made one pixel narrower and lower, for a
    one-pixel border on whole pixels. */
juce::Rectangle<float> borderBounds (juce::Rectangle<int> bounds)
{
    // For a 44 x 44 button this gives 0.5, 0.5, 43 x 43, so a one-pixel stroke centred on it
    // covers pixel columns 0 and 43 exactly rather than blurring across two.
    return bounds.toFloat()
        .translated (0.5f, 0.5f)
        .withSize (juce::jmax (0.0f, (float) bounds.getWidth() - 1.0f),
                   juce::jmax (0.0f, (float) bounds.getHeight() - 1.0f));
}
} // namespace

//==============================================================================
PresetNavStrip::ArrowButton::ArrowButton (bool isNext, const juce::String& name)
    : MainButtonOnly<juce::Button> (name),
      next (isNext)
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (isNext ? "Next preset" : "Previous preset");
    setTooltip (getTitle());
}

void PresetNavStrip::ArrowButton::paintButton (juce::Graphics& g, bool hover, bool down)
{
    const auto bounds = getLocalBounds();
    const auto focused = showsFocusRing (*this);

    // Hover, press or keyboard focus get the full chip; otherwise only a faint fill and border.
    if (hover || down || focused)
    {
        drawChip (g, bounds.toFloat(), hover, down, false, focused, isEnabled());
    }
    else
    {
        // Idle: flat, so the name between the two buttons leads.
        g.setColour (Palette::bg.surface2.withMultipliedAlpha (0.1f));
        g.fillRoundedRectangle (bounds.toFloat(), 2.0f);
        g.setColour (Palette::border.hair.withMultipliedAlpha (0.35f));
        g.drawRoundedRectangle (borderBounds (bounds), 2.0f, 1.0f);
    }

    // Centres an 18 x 22 chevron: in a 44 x 44 button left is 13 and top is 11.
    const auto left = (float) bounds.getX() + ((float) bounds.getWidth() - 18.0f) / 2.0f;
    const auto top = (float) bounds.getY() + ((float) bounds.getHeight() - 22.0f) / 2.0f;

    juce::Path chevron;

    // Next points right with its tip at mid-height, top + 11; previous is the mirror image.
    if (next)
    {
        chevron.startNewSubPath (left, top);
        chevron.lineTo (left + 18.0f, top + 11.0f);
        chevron.lineTo (left, top + 22.0f);
    }
    else
    {
        chevron.startNewSubPath (left + 18.0f, top);
        chevron.lineTo (left, top + 11.0f);
        chevron.lineTo (left + 18.0f, top + 22.0f);
    }

    g.setColour (symbolInk (isEnabled(), hover));
    g.strokePath (chevron, juce::PathStrokeType (hover ? 1.5f : 1.25f));
}

//==============================================================================
PresetNavStrip::BrowseButton::BrowseButton()
    : MainButtonOnly<juce::Button> ("browse")
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle ("Browse presets");
    setTooltip ("Browse the factory presets");
}

void PresetNavStrip::BrowseButton::paintButton (juce::Graphics& g, bool hover, bool down)
{
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (Palette::bg.surface2);
    g.fillRoundedRectangle (bounds, 4.0f);

    // The hover and press veils stack on the base fill, so a pressed button under the pointer
    // shows both.
    if (hover)
    {
        g.setColour (hoverVeil());
        g.fillRoundedRectangle (bounds, 4.0f);
    }

    if (down)
    {
        g.setColour (Palette::overlay.pressed);
        g.fillRoundedRectangle (bounds, 4.0f);
    }

    g.setColour (Palette::border.hair);
    g.drawRoundedRectangle (borderBounds (getLocalBounds()), 4.0f, 1.0f);

    if (showsFocusRing (*this))
        drawFocusRing (g, bounds, 4.0f);

    g.setFont (fontForRole (TypeRole::label));
    g.setColour (Palette::text.primary);
    g.drawText ("BROWSE", getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
PresetNavStrip::PresetNavStrip()
{
    // Each click checks its callback first, so the strip works with none of them set.
    previousButton.onClick = [this]
    {
        if (onPreviousPreset)
            onPreviousPreset();
    };
    nextButton.onClick = [this]
    {
        if (onNextPreset)
            onNextPreset();
    };
    browseButton.onClick = [this]
    {
        if (onBrowse)
            onBrowse();
    };

    addAndMakeVisible (previousButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (browseButton);

    setTooltip (juce::CharPointer_UTF8 ("Click name to rename \xc2\xb7 right-click for Save / Load / Reveal folder"));
    // At 312 wide the name gets 312 - 200 = 112 pixels.
    setSize (312, 44);
}

PresetNavStrip::~PresetNavStrip()
{
    // The field's focus loss during teardown must not reach a strip that is going.
    if (renameEditor != nullptr)
    {
        renameEditor->onFocusLost = nullptr;
        renameEditor->onReturnKey = nullptr;
        renameEditor->onEscapeKey = nullptr;
    }
}

juce::String PresetNavStrip::positionText (int number, int count)
{
    // Two-digit padding: number 3 of 12 reads PRESET 03 / 12; numbers from 100 on simply widen.
    return juce::String::formatted ("PRESET %02d / %02d", number, count);
}

void PresetNavStrip::setPresetPosition (int number, int count)
{
    presetNumber = number;
    presetCount = count;
    // A new position marks a factory preset, so the user-preset caption is dropped until
    // setUserPreset is called again.
    userPreset = false;
    repaint();
}

void PresetNavStrip::setUserPreset()
{
    userPreset = true;
    repaint();
}

juce::String PresetNavStrip::captionText() const
{
    return userPreset ? userPresetText() : positionText (presetNumber, presetCount);
}

void PresetNavStrip::setPresetName (const juce::String& name)
{
    presetName = name;
    repaint();
}

juce::Rectangle<int> PresetNavStrip::nameArea() const
{
    const auto b = getLocalBounds();
    // The name ends at 52 + (w - 200) = w - 148, exactly where the next button begins; the height
    // is what is left below the caption, never negative.
    return { b.getX() + nameLeft, b.getY() + captionHeight, juce::jmax (0, b.getWidth() - widthBesideName),
             juce::jmax (0, juce::jmin (rowHeight, b.getHeight() - captionHeight)) };
}

juce::PopupMenu PresetNavStrip::createPresetMenu()
{
    juce::PopupMenu menu;
    menu.addItem (save, "Save preset");
    menu.addItem (saveAs, juce::CharPointer_UTF8 ("Save preset as\xe2\x80\xa6"));
    menu.addSeparator();
    menu.addItem (loadFromFile, juce::CharPointer_UTF8 ("Load preset from file\xe2\x80\xa6"));
    menu.addSeparator();
    menu.addItem (revealUserFolder, "Reveal user preset folder");
    return menu;
}

void PresetNavStrip::handleMenuResult (int itemId)
{
    // Skips a callback that was never set.
    const auto call = [] (const std::function<void()>& callback)
    {
        if (callback)
            callback();
    };

    switch (itemId)
    {
        case save: call (onSave); break;
        case saveAs: call (onSaveAs); break;
        case loadFromFile: call (onLoadFromFile); break;
        case revealUserFolder: call (onRevealUserFolder); break;
        default: break;
    }
}

void PresetNavStrip::mouseDown (const juce::MouseEvent& event)
{
    // Only presses on the name area open the menu or the editor; the buttons are child components
    // and take their own clicks.
    if (! nameArea().contains (event.getPosition()))
        return;

    if (event.mods.isRightButtonDown())
    {
        // The menu answers later: the SafePointer becomes null if the strip is deleted before a
        // choice arrives, and the result is then dropped.
        juce::Component::SafePointer<PresetNavStrip> safeThis (this);
        createPresetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                          [safeThis] (int result)
                                          {
                                              if (safeThis != nullptr)
                                                  safeThis->handleMenuResult (result);
                                          });
        return;
    }

    if (! isOtherThanMainButton (event))
        beginRename();
}

void PresetNavStrip::beginRename()
{
    // Any open editor is dropped first, so at most one exists.
    closeRenameEditor();

    renameEditor = std::make_unique<juce::TextEditor>();
    auto& field = *renameEditor;
    // The field starts from the name without the dirty mark, so the mark never becomes part of a
    // new name.
    field.setText (nameWithoutMark(), true);
    field.setFont (fontForRole (TypeRole::body));
    colourTextField (field, Palette::bg.surface, Palette::text.primary, Palette::accent.primary,
                     Palette::accent.primary, Palette::accent.primary);
    field.setIndents (2, 0);
    field.setJustification (juce::Justification::centredLeft);
    // Longer text would be cut when the name is kept: the field takes no more.
    field.setInputRestrictions (maxPresetNameLength);

    field.onReturnKey = [this] { commitRename(); };
    field.onFocusLost = [this] { commitRename(); };
    field.onEscapeKey = [this] { cancelRename(); };

    addAndMakeVisible (field);
    // resized places the new field over nameArea.
    resized();
    field.selectAll();

    // Focus is only asked for when the field is on screen; otherwise the field stays open without
    // focus.
    if (field.isShowing())
        field.grabKeyboardFocus();
}

void PresetNavStrip::commitRename()
{
    if (renameEditor == nullptr)
        return;

    // Trimmed, so a name of only spaces counts as empty: the old name stays and onRename is not
    // called, yet the editor still closes.
    const auto name = renameEditor->getText().trim();

    if (name.isNotEmpty())
    {
        presetName = name;

        if (onRename)
            onRename (name);
    }

    closeRenameEditor();
}

void PresetNavStrip::cancelRename()
{
    closeRenameEditor();
}

void PresetNavStrip::closeRenameEditor()
{
    if (renameEditor == nullptr)
        return;

    // Null first: removing a focused field calls its focus-loss callback again.
    std::shared_ptr<juce::TextEditor> closing (std::move (renameEditor));
    closing->onReturnKey = nullptr;
    closing->onEscapeKey = nullptr;
    closing->onFocusLost = nullptr;
    removeChildComponent (closing.get());

    // The field may be inside its own callback: it goes once that has returned.
    juce::MessageManager::callAsync ([closing] {});

    // resized now finds no editor, and the repaint brings back the drawn name that paint skipped
    // while editing.
    resized();
    repaint();
}

void PresetNavStrip::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds();
    const auto nameBounds = nameArea();

    g.setFont (fontForRole (TypeRole::micro));
    g.setColour (Palette::text.tertiary);
    // The caption is drawn even while editing, aligned with the name's left edge and kept to the
    // caption band.
    g.drawText (captionText().toUpperCase(), nameBounds.getX(), b.getY(), nameBounds.getWidth(),
                juce::jmin (captionHeight, b.getHeight()), juce::Justification::centredLeft, true);

    // The open editor shows the name itself, so the painted name is skipped.
    if (renameEditor != nullptr)
        return;

    const auto font = fontForRole (TypeRole::section);
    g.setFont (font);
    g.setColour (Palette::text.primary);

    const auto name = nameWithoutMark();

    // With no mark at the end the name is drawn once, ellipsised if too long.
    if (name == presetName)
    {
        g.drawText (presetName, nameBounds, juce::Justification::centredLeft, true);
        return;
    }

    // The mark follows the name, or the ellipsis of a name too long for the box.
    const auto markWidth = (int) std::ceil (font.getStringWidthFloat (dirtyMark()));
    // For example, a 112-pixel box and a mark 8 wide leave the name at most 104, so a long name is
    // ellipsised and the mark still shows after it.
    const auto nameWidth = juce::jmin ((int) std::ceil (font.getStringWidthFloat (name)),
                                       juce::jmax (0, nameBounds.getWidth() - markWidth));
    g.drawText (name, nameBounds.withWidth (nameWidth), juce::Justification::centredLeft, true);
    g.drawText (dirtyMark(), nameBounds.withTrimmedLeft (nameWidth), juce::Justification::centredLeft, false);
}

juce::String PresetNavStrip::nameWithoutMark() const
{
    // Only a mark at the very end is removed; a name without one comes back unchanged.
    return presetName.endsWith (dirtyMark()) ? presetName.dropLastCharacters (dirtyMark().length()) : presetName;
}

void PresetNavStrip::resized()
{
    const auto b = getLocalBounds();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // The clamps keep a short strip from getting negative sizes: at height 44 the row starts 22
    // down and is 22 high.
    const auto rowTop = y + juce::jmin (h, captionHeight);
    const auto rowH = juce::jmax (0, juce::jmin (rowHeight, h - captionHeight));

    previousButton.setBounds (x, rowTop, juce::jmin (w, 44), rowH);
    // Next spans w - 148 to w - 104 and browse spans w - 96 to w, leaving an 8-pixel gap; at width
    // 312 next starts at 164.
    nextButton.setBounds (x + w - 148, y + captionHeight, juce::jmax (0, juce::jmin (44, w - 148)), rowH);
    browseButton.setBounds (x + w - 96, y + captionHeight, juce::jmax (0, juce::jmin (96, w)), rowH);

    // Placed here so the editor follows the name area whenever the strip is laid out.
    if (renameEditor != nullptr)
        renameEditor->setBounds (nameArea());
}
} // namespace vorlans::ui::widgets
