/*
 * Tests the custom look-and-feel one call at a time, outside any real window. Font queries are
 * checked against role specs by comparing typeface pointers and heights. Colours are checked by
 * painting into off-screen images and sampling pixels against palette colours, some of them
 * composed with overlays. Button hover and down flags cannot come from a real mouse here, so
 * paintButton calls the drawing methods directly with those flags. Combo box layout is read back
 * from the box's first child label. Popup options are read straight from
 * getOptionsForComboBoxPopupMenu.
 */
#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"

#include "support/PixelChecks.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui;

namespace
{
// Pointer equality passes only when the font holds the very typeface object that typefaceFor
// returns for that face.
bool usesFace (const juce::Font& font, int face)
{
    return font.getTypefacePtr().get() == typefaceFor (face).get();
}

/** A picture of what the look-and-feel paints for a button, with the hover and down
    flags JUCE would pass (they need a real mouse otherwise). */
juce::Image paintButton (vorlans::ui::LookAndFeel& lnf, juce::TextButton& button, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    // The black fill gives every sampled pixel a known opaque background to compose against.
    g.fillAll (juce::Colours::black);
    lnf.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
    lnf.drawButtonText (g, button, highlighted, down);
    return image;
}

juce::Image snapshot (juce::Component& component)
{
    return renderComponent (component, juce::Colours::black);
}

/** Brightest green channel in a small box: the chevron is drawn in light text colours. */
int brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    // Starting at 0 means an empty area reports 0.
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getGreen());
    return best;
}
} // namespace

TEST (LookAndFeel, ButtonFontFollowsHeightAndText)
{
    struct Row
    {
        int height;
        const char* text;
        int face;
        float fontHeight;
    };

    // For heights below 20, the size is the height minus 8, but never below 10. For example, 19
    // gives 11 and 16 gives 8, which is raised to 10.
    const Row rows[] = {
        { 24, "Reveal themes folder", 5, 10.0f }, // up to 24 pixels: caption role
        { 28, "Reveal themes folder", 0, 14.0f }, // taller with a long title: body role
        { 28, "LOAD", 5, 10.0f },                 // short upper-case code
        { 28, "Apply", 0, 14.0f },                // five letters but not upper case
        { 28, "RESET ALL", 0, 14.0f },            // upper case but longer than a code
        { 28, "Ok", 5, 10.0f },                   // two characters
        { 28, "\xe2\x9c\x95", 5, 10.0f },         // the close button's cross
        { 16, "Reveal themes folder", 5, 10.0f }, // below 20: height minus 8, not below the floor
        { 18, "LOAD", 5, 10.0f },
        { 12, "A", 5, 10.0f },
        { 19, "Apply", 5, 11.0f },
    };

    vorlans::ui::LookAndFeel lnf;

    for (const auto& row : rows)
    {
        juce::TextButton button (utf8 (row.text));
        button.setSize (120, row.height);
        // The height argument is passed explicitly and matches the size set just above.
        const auto font = lnf.getTextButtonFont (button, row.height);
        EXPECT_TRUE (usesFace (font, row.face)) << row.height << " " << row.text;
        EXPECT_FLOAT_EQ (font.getHeight(), row.fontHeight) << row.height << " " << row.text;
    }
}

TEST (LookAndFeel, FontsComeFromTheRolesAndLabelsKeepTheirOwn)
{
    vorlans::ui::LookAndFeel lnf;
    juce::ComboBox box;
    juce::Slider slider;

    struct Row
    {
        const char* name;
        juce::Font font;
        int role;
    };

    // Each font is fetched once here, then compared with its role's face and size.
    const Row rows[] = {
        { "alert title", lnf.getAlertWindowTitleFont(), TypeRole::heading },
        { "alert message", lnf.getAlertWindowMessageFont(), TypeRole::body },
        { "alert", lnf.getAlertWindowFont(), TypeRole::body },
        { "popup menu", lnf.getPopupMenuFont(), TypeRole::body },
        { "combo box", lnf.getComboBoxFont (box), TypeRole::value },
        { "slider pop-up", lnf.getSliderPopupFont (slider), TypeRole::value },
    };

    for (const auto& row : rows)
    {
        const auto& typeSpec = typeSpecFor (row.role);
        EXPECT_TRUE (usesFace (row.font, typeSpec.face)) << row.name;
        EXPECT_FLOAT_EQ (row.font.getHeight(), typeSpec.size) << row.name;
    }

    juce::Label label;
    // A label with a hand-set height must get exactly its own font back, not a role font.
    const auto own = fontForRole (TypeRole::small).withHeight (17.0f);
    label.setFont (own);
    EXPECT_EQ (lnf.getLabelFont (label), own);
}

TEST (LookAndFeel, ButtonTextColourFollowsToggleHoverAndEnablement)
{
    struct Row
    {
        const char* name;
        bool toggled, highlighted, enabled;
        juce::Colour expected;
    };

    // The last row shows that disabled wins over both toggle and hover.
    const Row rows[] = {
        { "plain", false, false, true, Palette::text.secondary },
        { "toggled on", true, false, true, Palette::control.text },
        { "highlighted", false, true, true, Palette::control.text },
        { "disabled", false, false, false, vorlans::ui::disabledInk() },
        { "disabled while on", true, true, false, vorlans::ui::disabledInk() },
    };

    vorlans::ui::LookAndFeel lnf;

    for (const auto& row : rows)
    {
        // A full block fills its glyph cell, so its middle shows the text colour itself.
        juce::TextButton button (utf8 ("\xe2\x96\x88"));
        button.setSize (40, 24);
        button.setToggleState (row.toggled, juce::dontSendNotification);
        button.setEnabled (row.enabled);

        // Four times the size, so the block's inside is whole pixels of the text colour
        // however its bands fall on the pixel grid.
        juce::Image image (juce::Image::ARGB, button.getWidth() * 4, button.getHeight() * 4, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        // The sampled box {76, 40, 12, 16} maps back to x 19 to 21 and y 10 to 13 at button scale,
        // the middle of the 40 by 24 button. At least 96 of its 192 pixels must match.
        g.addTransform (juce::AffineTransform::scale (4.0f));
        lnf.drawButtonBackground (g, button, juce::Colours::red, row.highlighted, false);
        lnf.drawButtonText (g, button, row.highlighted, false);
        EXPECT_GE (pixelsNear (image, { 76, 40, 12, 16 }, row.expected), 12 * 16 / 2) << row.name;
    }
}

TEST (LookAndFeel, ButtonsAreChipsWithTheToggleStateAsActive)
{
    vorlans::ui::LookAndFeel lnf;
    juce::TextButton button ("Reveal themes folder");
    button.setSize (160, 28);
    button.setLookAndFeel (&lnf);

    // Background colour of the button is ignored: the chip takes the palette's.
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    // At mid-height of the 28-pixel button, x 3 lies inside the chip and x 0 lies on its edge.
    EXPECT_TRUE (pixelNear (snapshot (button).getPixelAt (3, 14), Palette::control.fill));
    EXPECT_TRUE (pixelNear (snapshot (button).getPixelAt (0, 14), Palette::control.border));

    button.setToggleState (true, juce::dontSendNotification);
    auto on = snapshot (button);
    // Pixel (80, 1) is the horizontal middle of the 160-wide button, one row below the top.
    EXPECT_TRUE (pixelNear (on.getPixelAt (80, 1), Palette::control.value)) << "value bar along the top";
    EXPECT_TRUE (
        pixelNear (on.getPixelAt (3, 14), composed (Palette::control.fillActive, { Palette::overlay.accentTint })));

    button.setEnabled (false);
    auto off = snapshot (button);
    EXPECT_TRUE (
        pixelNear (off.getPixelAt (3, 14), composed (Palette::control.fillActive,
                                                     { Palette::overlay.accentTint, vorlans::ui::disabledVeil() })));

    // The button is still disabled, so the expected colour stacks the disabled overlay on top of
    // the hover and pressed overlays.
    auto pressed = paintButton (lnf, button, true, true);
    EXPECT_TRUE (
        pixelNear (pressed.getPixelAt (3, 14),
                   composed (Palette::control.fillActive, { Palette::overlay.accentTint, Palette::overlay.hover,
                                                            Palette::overlay.pressed, Palette::overlay.disabled })));

    // Detaches the look-and-feel so the button no longer refers to lnf.
    button.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, ComboBoxTextAreaAndFontFollowTheCompactFlag)
{
    struct Row
    {
        bool compact;
        int width, height;
        juce::Rectangle<int> labelBounds;
        int face;
        float fontHeight;
        float kerning;
    };

    // Non-compact boxes keep an 8-pixel left inset and leave 30 pixels on the right, so 120 gives
    // a width of 120 - 8 - 22 = 90. Compact boxes use 4 and 14, so 120 gives 106. Widths under 30,
    // or under 14 when compact, clamp to 0. The label is always 1 pixel in from top and bottom.
    const Row rows[] = {
        { false, 120, 24, { 8, 1, 90, 22 }, 4, 11.0f, 0.0f },
        { true, 120, 24, { 4, 1, 106, 22 }, 5, 10.0f, 0.05f },
        { false, 29, 20, { 8, 1, 0, 18 }, 4, 11.0f, 0.0f }, // narrower than 30: no room
        { true, 13, 20, { 4, 1, 0, 18 }, 5, 10.0f, 0.05f }, // narrower than 14 when compact
    };

    vorlans::ui::LookAndFeel lnf;

    for (const auto& row : rows)
    {
        juce::ComboBox box;
        box.getProperties().set (vorlans::ui::LookAndFeel::compactChoiceProperty, row.compact);
        box.setJustificationType (juce::Justification::centred);
        box.setLookAndFeel (&lnf);
        box.setSize (row.width, row.height);

        // The combo box's text label is its first child component.
        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), row.labelBounds) << row.compact << " " << row.width;
        EXPECT_TRUE (usesFace (label->getFont(), row.face)) << row.compact;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), row.fontHeight) << row.compact;
        EXPECT_NEAR (label->getFont().getExtraKerningFactor(), row.kerning, 1.0e-6f) << row.compact;
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);

        box.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel, ComboBoxIsAChipWithAChevronNearTheRightEdge)
{
    vorlans::ui::LookAndFeel lnf;

    // Box width 100 puts the chevron's middle at 86, or at 92 when compact. Each sampled 5 by 2
    // box is centred on one of those positions, so one must be bright and the other dark.
    for (bool compact : { false, true })
    {
        juce::ComboBox box;
        box.getProperties().set (vorlans::ui::LookAndFeel::compactChoiceProperty, compact);
        box.setLookAndFeel (&lnf);
        box.setSize (100, 24);

        const auto image = snapshot (box);
        EXPECT_TRUE (pixelNear (image.getPixelAt (60, 12), Palette::control.fill)) << compact;
        EXPECT_TRUE (pixelNear (image.getPixelAt (0, 12), Palette::control.border)) << compact;

        // The chevron's middle sits at width - 14, or width - 8 when compact.
        const int wide = brightestIn (image, { 84, 13, 5, 2 });
        const int narrow = brightestIn (image, { 90, 13, 5, 2 });
        EXPECT_GT (compact ? narrow : wide, 150) << compact;
        EXPECT_LT (compact ? wide : narrow, 80) << compact;

        box.setEnabled (false);
        const auto disabled = snapshot (box);
        EXPECT_TRUE (pixelNear (disabled.getPixelAt (60, 12), vorlans::ui::disabledChipFill()));
        // This wider box covers both chevron positions, so neither may be brighter than the
        // disabled ink plus a small margin.
        EXPECT_LT (brightestIn (disabled, { 84, 8, 12, 8 }), vorlans::ui::disabledInk().getGreen() + 8) << compact;

        box.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel, PaintsButtonsAndComboBoxesInEveryState)
{
    vorlans::ui::LookAndFeel lnf;

    // Only image validity is checked, so this test guards against failures on edge sizes, such as
    // a 1-pixel height or empty text, not against the look.
    for (int height : { 1, 12, 16, 24, 28, 40 })
    {
        for (const char* text : { "", "LOAD", "Reveal themes folder", "\xe2\x9c\x95" })
        {
            juce::TextButton button (utf8 (text));
            button.setSize (height * 3, height);

            // Bit 1 sets highlighted, bit 2 down, bit 4 toggled and bit 8 disabled, giving all 16
            // combinations.
            for (int state = 0; state < 16; ++state)
            {
                button.setToggleState ((state & 4) != 0, juce::dontSendNotification);
                button.setEnabled ((state & 8) == 0);
                const auto image = paintButton (lnf, button, (state & 1) != 0, (state & 2) != 0);
                EXPECT_TRUE (image.isValid());
            }
        }

        juce::ComboBox box;
        box.addItemList ({ "lin", "exp",
                           utf8 ("vel\xe2\x86\x92"
                                 "drive") },
                         1);
        // Item IDs start at 1, while index 2 selects the third item, the one with the non-ASCII
        // arrow.
        box.setSelectedItemIndex (2, juce::dontSendNotification);
        box.setLookAndFeel (&lnf);
        box.setSize (height * 3, height);

        for (bool enabled : { true, false })
        {
            box.setEnabled (enabled);
            EXPECT_TRUE (snapshot (box).isValid());
        }

        box.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel, AComboBoxListKeepsCompactRowsAndTakesASecondColumnRatherThanScrolling)
{
    struct Row
    {
        int items;
        int boxHeight;
        int columns;
    };

    // The matrix's destination list has 23 items in a 44-pixel box: rows as tall as the box
    // made it 864 pixels high, taller than the window.
    const Row rows[] = { { 4, 22, 1 }, { 12, 44, 1 }, { 23, 44, 2 }, { 18, 44, 2 } };
    vorlans::ui::LookAndFeel lnf;

    for (const auto& row : rows)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lnf);
        box.setSize (160, row.boxHeight);

        for (int i = 1; i <= row.items; ++i)
            box.addItem ("item " + juce::String (i), i);

        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        const auto options = lnf.getOptionsForComboBoxPopupMenu (box, *label);
        // Rows stay 24 pixels tall whatever the box height, whether 22 or 44.
        EXPECT_EQ (options.getStandardItemHeight(), 24) << row.items;
        EXPECT_EQ (options.getMinimumNumColumns(), row.columns) << row.items;
        EXPECT_EQ (options.getMaximumNumColumns(), row.columns) << row.items;
        // Ceiling division: 23 items in 2 columns give 12 rows, or 288 pixels. 18 items in one
        // column would need 432 pixels, over 300, so they split into two columns.
        EXPECT_LE ((row.items + row.columns - 1) / row.columns * 24, 300) << row.items;
        box.setLookAndFeel (nullptr);
    }
}
