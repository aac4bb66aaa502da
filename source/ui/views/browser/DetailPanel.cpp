/*
 * Shows one preset at fixed positions in the browser's right column. setPreset stores the preset
 * and its category name, reads the preview image once, enables "LOAD" only when there is a preset
 * and repaints; paint then draws the category line, name and description, followed by the preview
 * box and the signature grid. The two buttons only forward their clicks to onLoad and onFavourite,
 * which the owner fills.
 */
#include "ui/views/browser/DetailPanel.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/views/browser/PanelHelpers.h"
#include "ui/views/browser/PreviewLookup.h"

namespace vorlans::ui::views::browser
{
DetailPanel::DetailPanel()
{
    loadButton.onClick = [this]
    {
        if (onLoad)
            onLoad();
    };
    favouriteButton.onClick = [this]
    {
        if (onFavourite)
            onFavourite();
    };
    addAndMakeVisible (loadButton);
    addAndMakeVisible (favouriteButton);
}

void DetailPanel::setPreset (const vorlans::presets::ManifestPreset* newPreset, const juce::String& newCategoryName)
{
    preset = newPreset;
    categoryName = newCategoryName;
    // Cleared first, so a preset without an image never shows the previous preset's preview.
    preview = {};
    loadButton.setEnabled (preset != nullptr);

    if (preset != nullptr)
        if (const auto file = findPreviewImage (preset->previewSrc); file != juce::File())
            preview = readPreviewImage (file);

    repaint();
}

void DetailPanel::resized()
{
    loadButton.setBounds (24, buttonTop, 320, 44);
    favouriteButton.setBounds (352, buttonTop, 44, 44);
}

void DetailPanel::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);

    if (preset == nullptr)
    {
        // Centred above the buttons: the panel's middle lies under "LOAD".
        drawRoleText (g, TypeRole::label, "NO SELECTION", getLocalBounds().withHeight (buttonTop),
                      juce::Justification::centred, Palette::text.tertiary);
        return;
    }

    // Flagship presets get a prefixed category line in the accent colour.
    const auto categoryLine =
        preset->flagship ? juce::String::fromUTF8 ("FLAGSHIP \xc2\xb7 ") + categoryName : categoryName;
    drawRoleText (g, TypeRole::label, categoryLine.toUpperCase(), { 24, 24, 232, 22 }, juce::Justification::centredLeft,
                  preset->flagship ? Palette::accent.primary : Palette::text.secondary);

    g.setColour (Palette::text.primary);
    g.setFont (fontForRole (TypeRole::display));
    g.drawText (preset->displayName, juce::Rectangle<int> (24, 62, 232, 44), juce::Justification::centredLeft, true);

    g.setColour (Palette::text.secondary);
    g.setFont (fontForRole (TypeRole::body));
    // The description wraps to at most three lines inside its box.
    g.drawFittedText (preset->description, { 24, 122, 372, 66 }, juce::Justification::topLeft, 3);

    paintPreview (g);
    paintSignature (g);
}

void DetailPanel::paintPreview (juce::Graphics& g)
{
    g.setColour (Palette::bg.panel);
    g.fillRoundedRectangle ({ 24.0f, 204.0f, 372.0f, 96.0f }, 2.0f);
    g.setColour (Palette::border.hair);
    g.drawRoundedRectangle ({ 24.5f, 204.5f, 371.0f, 95.0f }, 2.0f, 1.0f);
    drawRoleText (g, TypeRole::label, "SIGNAL PREVIEW", { 36, 212, 200, 22 }, juce::Justification::centredLeft,
                  Palette::text.tertiary);

    const juce::Rectangle<int> imageArea (36, 228, 348, 88);

    // The image is centred and only ever shrunk to fit, never enlarged.
    if (preview.isValid())
        g.drawImageWithin (preview, imageArea.getX(), imageArea.getY(), imageArea.getWidth(), imageArea.getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    else
        drawRoleText (g, TypeRole::label, "NO PREVIEW", imageArea, juce::Justification::centred,
                      Palette::text.tertiary);
}

void DetailPanel::paintSignature (juce::Graphics& g)
{
    // Pairs fill two columns of 186 pixels, row by row, and nothing is drawn without pairs.
    const auto pairs = (int) preset->signature.size();

    if (pairs == 0)
        return;

    // Rows are pairs/2 rounded up, each 96/rows high but at least 44. Example: 5 pairs give 3 rows
    // of jmax (44, 32) = 44; 316 + 132 = 448 passes 436, so each row shrinks to (436 - 316) / 3 =
    // 40.
    const auto gridRows = (pairs + 1) / 2;
    auto height = juce::jmax (44, 96 / gridRows);

    // Rows that would run under the buttons close up instead, so no value is hidden.
    if (signatureTop + height * gridRows > buttonTop)
        height = (buttonTop - signatureTop) / gridRows;

    for (int i = 0; i < pairs; ++i)
    {
        const auto& pair = preset->signature[(size_t) i];
        const auto x = 24 + 186 * (i % 2);
        const auto y = signatureTop + height * (i / 2);

        drawRoleText (g, TypeRole::label, pair.label.toUpperCase(), { x, y, 186, 22 }, juce::Justification::topLeft,
                      Palette::text.tertiary);
        // The value takes the row's height left under its 22-pixel label.
        drawRoleText (g, TypeRole::value, pair.value, { x, y + 22, 186, height - 22 }, juce::Justification::topLeft,
                      Palette::text.primary);
    }
}
} // namespace vorlans::ui::views::browser
