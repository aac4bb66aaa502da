/*
 * A settings side panel made of headers, labels, tab buttons, a theme combo box and text buttons,
 * all set up in the constructor and laid out from top to bottom by resized. User actions go out
 * only through the std::function callbacks, each called only when it is set. The owner pushes
 * state back through setScale, setShowTooltips, setSelectedTheme and setThemeMessage; these change
 * toggles and text without notification, so no callback echoes. applyPaletteColours puts palette
 * colours back into controls that keep their own, and paint draws separators at the y positions
 * that resized records. The first dropped absolute-path ".json" file is passed on as a theme file.
 */
#include "ui/widgets/panels/SettingsPanel.h"

#include "shared/Palette.h"
#include "ui/look/ColourThemes.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"
#include "ui/widgets/controls/CloseButtonStyle.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr int margin = 16;
constexpr int rowHeight = 44;
constexpr int labelHeight = 22;

void styleSettingsLabel (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (fontForRole (TypeRole::small));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::topLeft);
    // The label catches no mouse presses, so it never blocks clicks aimed at the panel.
    label.setInterceptsMouseClicks (false, false);
}

void styleTextButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, Palette::control.fill);
    button.setColour (juce::TextButton::buttonOnColourId, Palette::control.fill);
    button.setColour (juce::TextButton::textColourOffId, Palette::control.text);
    button.setColour (juce::TextButton::textColourOnId, Palette::control.text);
    button.setColour (juce::ComboBox::outlineColourId, Palette::control.border);
}

void setUpClickable (juce::Button& button, const juce::String& title, const juce::String& tooltip)
{
    button.setTitle (title);
    button.setTooltip (tooltip);
    button.setWantsKeyboardFocus (true);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

/** Drops name files by absolute path; anything else is not a file to read. */
bool isThemeFile (const juce::String& path)
{
    // Relative paths are refused before a juce::File is built from the string, because File
    // expects an absolute path. The test only checks the extension and does not open the file.
    return juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension ("json");
}

/** Works down the panel; every height and space is at most what is left. */
struct LayoutCursor
{
    // x and width fix the column, y is the next free row, and left is the height still available.
    int x, width, y, left;

    // When little height is left, take shrinks the area. For example, with left = 10, take (22)
    // returns a 10-high area and every later take returns a zero-height area at the same y.
    juce::Rectangle<int> take (int height)
    {
        height = juce::jmin (height, left);
        const juce::Rectangle<int> area (x, y, width, height);
        y += height;
        left -= height;
        return area;
    }

    void space (int height)
    {
        height = juce::jmin (height, left);
        y += height;
        left -= height;
    }
};

/** Cuts a row into pieces of the given widths with gaps between them; each piece is at
    most what is left of the row, and the last takes the rest. */
void placeRow (juce::Rectangle<int> row, std::initializer_list<juce::Component*> pieces,
               std::initializer_list<int> widths, int gap)
{
    // width moves forward only for pieces that are not last, so widths needs at least one entry
    // fewer than pieces; the last piece takes whatever remains of the row.
    auto width = widths.begin();
    auto index = 0;
    const auto count = (int) pieces.size();

    for (auto* piece : pieces)
    {
        const auto isLast = ++index == count;
        piece->setBounds (isLast ? row : row.removeFromLeft (juce::jmin (*width++, row.getWidth())));

        if (! isLast)
            row.removeFromLeft (juce::jmin (gap, row.getWidth()));
    }
}
} // namespace

SettingsPanel::SettingsPanel()
{
    setOpaque (true);

    titleHeader.setTitle ("SETTINGS");
    displayHeader.setTitle ("DISPLAY");
    appearanceHeader.setTitle ("APPEARANCE");
    presetsHeader.setTitle ("PRESETS");
    aboutHeader.setTitle ("ABOUT");

    closeButton.setButtonText (LookAndFeel::closeSymbol());
    setUpClickable (closeButton, "Close settings", "Close settings");
    closeButton.setHelpText ("Close the settings panel.");
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    for (size_t i = 0; i < scaleButtons.size(); ++i)
    {
        auto& button = scaleButtons[i];
        // For example, 1.25f * 100 rounds to 125, giving "125% editor scale".
        const auto text = juce::String (juce::roundToInt (scales[i] * 100.0f)) + "% editor scale";
        setUpClickable (button, text, text);
        button.setRadioGroupId (scaleRadioGroup);
        // The buttons follow setScale, not the click.
        button.setClickingTogglesState (false);
        button.onClick = [this, i]
        {
            if (onScaleChanged)
                onScaleChanged (scales[i]);
        };
    }

    tooltipsOnButton.setButtonText ("On");
    setUpClickable (tooltipsOnButton, "Show tooltips", "Show tooltips");
    tooltipsOnButton.setRadioGroupId (tooltipsRadioGroup);
    tooltipsOnButton.setClickingTogglesState (true);
    // The radio group switches the other button off with a click message of its own:
    // only the button that ends up on speaks.
    tooltipsOnButton.onClick = [this]
    {
        if (onTooltipsChanged && tooltipsOnButton.getToggleState())
            onTooltipsChanged (true);
    };

    tooltipsOffButton.setButtonText ("Off");
    setUpClickable (tooltipsOffButton, "Hide tooltips", "Hide tooltips");
    tooltipsOffButton.setRadioGroupId (tooltipsRadioGroup);
    tooltipsOffButton.setClickingTogglesState (true);
    tooltipsOffButton.onClick = [this]
    {
        if (onTooltipsChanged && tooltipsOffButton.getToggleState())
            onTooltipsChanged (false);
    };

    // IDs start at 1 because a ComboBox treats 0 as no selection. ID n stands for
    // builtInThemes()[n - 1], and onChange relies on that mapping.
    int itemId = 1;

    for (const auto& theme : builtInThemes())
        themeBox.addItem (theme.displayName, itemId++);

    themeBox.setTitle ("Theme");
    themeBox.setTextWhenNothingSelected ("Theme");
    themeBox.setTooltip ("Editor colour theme");
    themeBox.onChange = [this]
    {
        // Only a row of the list is a choice; the box cleared or showing "Custom" is not,
        // and must not put the Dark theme in place of the user's theme.
        const auto id = themeBox.getSelectedId();

        if (onThemeSelected && id >= 1 && id <= numBuiltInThemes)
            onThemeSelected (builtInThemes()[(size_t) id - 1].id);
    };

    importThemeButton.setButtonText ("Import theme");
    setUpClickable (importThemeButton, "Import JSON theme", "Import JSON theme");
    importThemeButton.onClick = [this]
    {
        if (onImportTheme)
            onImportTheme();
    };

    themesFolderButton.setButtonText ("Folder");
    setUpClickable (themesFolderButton, "Reveal themes folder", "Reveal themes folder");
    themesFolderButton.onClick = [this]
    {
        if (onRevealThemes)
            onRevealThemes();
    };

    revealUserPresetsButton.setButtonText ("Reveal user preset folder");
    setUpClickable (revealUserPresetsButton, "Reveal user preset folder", "Reveal user preset folder");
    revealUserPresetsButton.setHelpText ("Open the folder used for user presets.");
    revealUserPresetsButton.onClick = [this]
    {
        if (onRevealUserPresets)
            onRevealUserPresets();
    };

    subtitleLabel.setText ("Editor preferences and local files.", juce::dontSendNotification);
    scaleLabel.setText ("Scale", juce::dontSendNotification);
    tooltipsLabel.setText ("Tooltips", juce::dontSendNotification);
    themeLabel.setText ("Theme", juce::dontSendNotification);
    userPresetsLabel.setText ("User presets", juce::dontSendNotification);
    versionLabel.setText ("Vorlans " JucePlugin_VersionString, juce::dontSendNotification);
    frameworkLabel.setText (juce::SystemStats::getJUCEVersion(), juce::dontSendNotification);
    // Colours are applied after the texts are set, because styleSettingsLabel rewrites each label
    // with its current text.
    applyPaletteColours();
    themeMessageLabel.setJustificationType (juce::Justification::topRight);

    for (auto* child :
         std::initializer_list<juce::Component*> { &titleHeader,      &subtitleLabel,     &closeButton,
                                                   &displayHeader,    &scaleLabel,        &tooltipsLabel,
                                                   &scaleButtons[0],  &scaleButtons[1],   &scaleButtons[2],
                                                   &scaleButtons[3],  &tooltipsOnButton,  &tooltipsOffButton,
                                                   &appearanceHeader, &themeLabel,        &themeMessageLabel,
                                                   &themeBox,         &importThemeButton, &themesFolderButton,
                                                   &presetsHeader,    &userPresetsLabel,  &revealUserPresetsButton,
                                                   &aboutHeader,      &versionLabel,      &frameworkLabel })
        addAndMakeVisible (child);
}

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::applyPaletteColours()
{
    // Each label's own text is passed back in, so restyling changes the font and colour but keeps
    // the text.
    for (auto* label : { &subtitleLabel, &versionLabel, &frameworkLabel })
        styleSettingsLabel (*label, label->getText(), Palette::text.tertiary);

    for (auto* label : { &scaleLabel, &tooltipsLabel, &themeLabel, &userPresetsLabel })
        styleSettingsLabel (*label, label->getText(), Palette::text.secondary);

    // The stored flag lets a palette change keep a problem message in the error colour.
    styleSettingsLabel (themeMessageLabel, themeMessageLabel.getText(),
                        themeMessageIsProblem ? Palette::semantic.error : Palette::text.secondary);
    // styleSettingsLabel sets top-left justification, so top-right has to be restored afterwards.
    themeMessageLabel.setJustificationType (juce::Justification::topRight);

    styleCloseButton (closeButton, Palette::text.secondary, Palette::text.primary);
    styleCloseButton (themesFolderButton, Palette::text.secondary, Palette::text.primary);
    styleTextButton (importThemeButton);
    styleTextButton (revealUserPresetsButton);

    themeBox.setColour (juce::ComboBox::backgroundColourId, Palette::control.fill);
    themeBox.setColour (juce::ComboBox::textColourId, Palette::control.text);
    themeBox.setColour (juce::ComboBox::outlineColourId, Palette::control.border);
    themeBox.setColour (juce::ComboBox::arrowColourId, Palette::control.text);
    // The box hands its colours to its text label only on a change of look.
    themeBox.sendLookAndFeelChange();
    repaint();
}

void SettingsPanel::setScale (float newScale)
{
    scale = newScale;

    // approximatelyEqual absorbs float error; a scale that matches no entry in scales leaves every
    // button off.
    for (size_t i = 0; i < scaleButtons.size(); ++i)
        scaleButtons[i].setToggleState (juce::approximatelyEqual (scales[i], newScale), juce::dontSendNotification);
}

void SettingsPanel::setLargestScale (float largest)
{
    for (size_t i = 0; i < scaleButtons.size(); ++i)
    {
        // The tolerance keeps a button enabled when largest falls just below it. For example, a
        // computed 1.2499f still enables 125%.
        const auto fits = scales[i] <= largest + 1.0e-3f;
        const auto text = juce::String (juce::roundToInt (scales[i] * 100.0f)) + "% editor scale";
        scaleButtons[i].setEnabled (fits);
        scaleButtons[i].setTooltip (fits ? text : text + ": larger than this screen");
    }
}

void SettingsPanel::setShowTooltips (bool on)
{
    showTooltips = on;
    tooltipsOnButton.setToggleState (on, juce::dontSendNotification);
    tooltipsOffButton.setToggleState (! on, juce::dontSendNotification);
}

void SettingsPanel::setSelectedTheme (const juce::String& themeId)
{
    selectedTheme = themeId;
    const auto id = themeId == "untitled" ? juce::String ("velvetReactor") : themeId;
    themeBox.setSelectedId (builtInThemePosition (id), juce::dontSendNotification);

    // This runs after setSelectedId so the "Custom" text is not overwritten. The text matches no
    // item, so the box has no selected ID, and onChange would ignore it.
    if (themeId == "custom")
        themeBox.setText ("Custom", juce::dontSendNotification);
}

void SettingsPanel::setThemeMessage (const juce::String& text, bool isProblem)
{
    // Stored so that applyPaletteColours can recolour the message correctly later.
    themeMessageIsProblem = isProblem;
    themeMessageLabel.setText (text, juce::dontSendNotification);
    themeMessageLabel.setColour (juce::Label::textColourId,
                                 isProblem ? Palette::semantic.error : Palette::text.secondary);
}

void SettingsPanel::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.panel);

    g.setColour (Palette::accent.modRing);
    // A 2-pixel accent strip runs down the left edge and a 1-pixel hairline down the right edge.
    g.fillRect (0, 0, 2, getHeight());

    g.setColour (Palette::border.hair);
    g.fillRect (getWidth() - 1, 0, 1, getHeight());

    g.setColour (Palette::border.hair.withAlpha (0.55f));

    // Only the first separatorCount entries belong to the last layout; later slots may hold stale
    // values.
    for (int i = 0; i < separatorCount; ++i)
        g.fillRect (margin, separatorY[(size_t) i], juce::jmax (0, getWidth() - 2 * margin), 1);
}

void SettingsPanel::resized()
{
    // Reset so that each layout records its separators again from the start.
    separatorCount = 0;
    const auto w = juce::jmax (0, getWidth() - 2 * margin);
    // Example: a 300x600 panel gives w = 268 and a cursor at x 16, y 16 with 568 pixels left.
    LayoutCursor panelArea { margin, w, margin, juce::jmax (0, getHeight() - 2 * margin) };

    juce::Rectangle<int> closeArea (margin + w - rowHeight, margin, rowHeight, rowHeight);

    // When the panel is narrower or shorter than one row, the close button keeps its 44x44 size
    // but is centred in the available space instead of sitting at the top right.
    if (w < rowHeight || panelArea.left < rowHeight)
        closeArea =
            juce::Rectangle<int> (margin, margin, w, panelArea.left).withSizeKeepingCentre (rowHeight, rowHeight);

    closeButton.setBounds (closeArea);
    // The title stops short of the close button's width. The title and close button share one row
    // without take, so the row is skipped afterwards with space.
    titleHeader.setBounds (margin, margin, juce::jmax (0, w - rowHeight), juce::jmin (rowHeight, panelArea.left));
    panelArea.space (rowHeight);

    subtitleLabel.setBounds (panelArea.take (labelHeight));
    panelArea.space (16);

    // Records a separator 8 pixels above the header, places the header, and reserves a fixed
    // content block followed by a 16-pixel gap. It returns a cursor confined to that block, so
    // crowded content cannot push later sections down.
    auto section = [this, &panelArea] (SectionHeader& header, int contentHeight)
    {
        // The layout writes four of the five slots: three sections plus the about header.
        if (separatorCount < (int) separatorY.size())
            separatorY[(size_t) separatorCount++] = panelArea.y - 8;

        header.setBounds (panelArea.take (labelHeight));
        panelArea.space (8);
        auto content = panelArea.take (contentHeight);
        panelArea.space (16);
        return LayoutCursor { content.getX(), content.getWidth(), content.getY(), content.getHeight() };
    };

    // 148 holds 22 + 44 + 8 + 22 + 44 = 140, leaving 8 pixels spare. Appearance's 118 and presets'
    // 66 fit their rows exactly.
    auto display = section (displayHeader, 148);
    scaleLabel.setBounds (display.take (labelHeight));
    // With w = 268, scaleWidth = 64. Three pieces of 64 plus three 4-pixel gaps leave 64 for the
    // last button.
    const auto scaleWidth = (w - 12) / 4;
    placeRow (display.take (rowHeight), { &scaleButtons[0], &scaleButtons[1], &scaleButtons[2], &scaleButtons[3] },
              { scaleWidth, scaleWidth, scaleWidth }, 4);
    display.space (8);
    tooltipsLabel.setBounds (display.take (labelHeight));
    // With w = 268, the On button gets 132 and the Off button gets the remaining 132 after the
    // gap.
    placeRow (display.take (rowHeight), { &tooltipsOnButton, &tooltipsOffButton }, { (w - 4) / 2 }, 4);

    auto appearance = section (appearanceHeader, 118);
    const auto themeRow = appearance.take (labelHeight);
    themeLabel.setBounds (themeRow);
    // The message shares the theme label's row, starting 56 pixels in and right-justified.
    themeMessageLabel.setBounds (themeRow.withTrimmedLeft (juce::jmin (56, themeRow.getWidth())));
    themeBox.setBounds (appearance.take (rowHeight));
    appearance.space (8);
    // With w = 268, Import gets (536 - 8) / 3 = 176 and Folder gets the remaining 88 after the
    // gap.
    placeRow (appearance.take (rowHeight), { &importThemeButton, &themesFolderButton }, { (2 * w - 8) / 3 }, 4);

    auto presets = section (presetsHeader, 66);
    userPresetsLabel.setBounds (presets.take (labelHeight));
    revealUserPresetsButton.setBounds (presets.take (rowHeight));

    // The about block has no fixed content height, so its separator is recorded directly here
    // instead of through section.
    if (separatorCount < (int) separatorY.size())
        separatorY[(size_t) separatorCount++] = panelArea.y - 8;

    aboutHeader.setBounds (panelArea.take (labelHeight));
    panelArea.space (8);
    // With w = 268, each label gets 130 pixels with an 8-pixel gap between them.
    placeRow (panelArea.take (labelHeight), { &versionLabel, &frameworkLabel }, { juce::jmin ((w - 8) / 2, w) }, 8);
}

bool SettingsPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    // A drag is accepted if any one of its files passes isThemeFile.
    for (const auto& path : files)
        if (isThemeFile (path))
            return true;

    return false;
}

void SettingsPanel::filesDropped (const juce::StringArray& files, int, int)
{
    for (const auto& path : files)
    {
        if (isThemeFile (path))
        {
            if (onThemeFileDropped)
                onThemeFileDropped (juce::File (path));

            // Returns after the first theme file whether or not the callback is set, so any other
            // dropped files are ignored.
            return;
        }
    }
}
} // namespace vorlans::ui::widgets
