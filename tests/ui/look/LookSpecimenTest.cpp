/*
 * Builds one component that paints every text role, chips in eight states and eight formatted
 * value texts, and holds real buttons and combo boxes drawn through the look-and-feel. The test
 * renders it at twice its size and writes it as a PNG artefact to be looked at. It makes only
 * minimal assertions: the image is valid, is 1440 wide, and the file was written.
 */
#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"
#include "ui/look/ValueText.h"

#include "support/PixelChecks.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui;

namespace
{
/** A sheet of everything the look provides: each text role with the interface's
    non-ASCII characters, chips in every state, value texts, and buttons and combo
    boxes drawn through the look-and-feel. */
class Specimen : public juce::Component
{
public:
    // Set first, so the child buttons and boxes added below find this look-and-feel through their
    // parent.
    Specimen()
    {
        setLookAndFeel (&lookAndFeel);

        const char* buttonTexts[] = { "LOAD", "Reveal themes folder", "Reveal themes folder", "\xe2\x9c\x95", "ON",
                                      "Apply" };
        const int buttonHeights[] = { 24, 24, 28, 24, 28, 16 };

        for (int i = 0; i < 6; ++i)
        {
            auto* button = buttons.add (new juce::TextButton (utf8 (buttonTexts[i])));
            // The same long title appears at heights 24 and 28, showing both the caption and the
            // body font for it. Those two buttons are 170 wide and the rest are 64.
            button->setBounds (buttonX (i), 470, i == 1 || i == 2 ? 170 : 64, buttonHeights[i]);
            addAndMakeVisible (button);
        }

        // Button 4 shows the toggled state, and button 5 shows a disabled button at a small
        // 16-pixel height.
        buttons[4]->setToggleState (true, juce::dontSendNotification);
        buttons[5]->setEnabled (false);

        for (int i = 0; i < 3; ++i)
        {
            auto* box = boxes.add (new juce::ComboBox());
            box->addItemList ({ "ladder",
                                utf8 ("vel\xe2\x86\x92"
                                      "drive"),
                                "1/16" },
                              1);
            box->setSelectedItemIndex (i, juce::dontSendNotification);
            addAndMakeVisible (box);
        }

        boxes[0]->setBounds (24, 520, 150, 28);
        // Each box selects a different item. Box 1 is compact and shorter, and box 2 is disabled.
        boxes[1]->getProperties().set (LookAndFeel::compactChoiceProperty, true);
        boxes[1]->setBounds (190, 524, 96, 20);
        boxes[2]->setBounds (300, 520, 120, 28);
        boxes[2]->setEnabled (false);

        // Width 720, captured at scale 2, gives the 1440 the test expects.
        setSize (720, 580);
    }

    ~Specimen() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::bg.ground);

        // Both samples and names are indexed by role number, so their order must follow the roles,
        // with at least TypeRole::count entries.
        const char* samples[] = {
            "Vorlans",
            "Save preset as\xe2\x80\xa6",
            "Filter \xc2\xb7 envelope",
            "Modulate from \xe2\x96\xb8  Load preset from file\xe2\x80\xa6  Resonant saw \xe2\x80\x94 vocal",
            "single saw, open filter, fast amp \xc2\xb7 neutral starting point",
            "\xe2\x88\x92\xe2\x88\x9e dB  \xe2\x88\x92"
            "3.5 \xc2\xa2  \xe2\x88\x92"
            "90\xc2\xb0  1.50 s  vel\xe2\x86\x92"
            "drive",
            "cutoff  sort \xc2\xb7 a\xe2\x86\x92z  oct \xe2\x88\x92"
            "2  \xe2\x9c\x95",
            "osc 2 detune hz  vel\xe2\x86\x92"
            "filter",
            "lfo 1 \xc2\xb7 bass \xc2\xb7 reese",
            "Reese \xe2\x80\x94 Wide",
        };
        const char* names[] = { "title", "heading", "section", "body", "small",
                                "value", "label",   "micro",   "tag",  "display" };

        int y = 12;
        for (int role = 0; role < TypeRole::count; ++role)
        {
            const auto& typeSpec = typeSpecFor (role);
            // Each line is the role size rounded up plus 10, so a 10-point role takes 20 pixels.
            const int lineHeight = (int) std::ceil (typeSpec.size) + 10;

            g.setColour (Palette::text.tertiary);
            g.setFont (fontForRole (TypeRole::micro));
            g.drawText (roleText (TypeRole::micro, names[role]), 16, y, 80, lineHeight,
                        juce::Justification::centredLeft);

            // The value role is drawn in the value colour, matching the value chips below.
            g.setColour (role == TypeRole::value ? Palette::control.value : Palette::text.primary);
            g.setFont (fontForRole (role));
            g.drawText (roleText (role, utf8 (samples[role])), 100, y, 610, lineHeight,
                        juce::Justification::centredLeft);
            y += lineHeight;
        }

        paintChips (g, 300);
        paintValueTexts (g, 400);
    }

private:
    // Fixed left edges for the six buttons, so i must be 0 to 5.
    static int buttonX (int i)
    {
        const int xs[] = { 24, 100, 282, 464, 540, 616 };
        return xs[i];
    }

    void paintChips (juce::Graphics& g, int top)
    {
        struct State
        {
            const char* name;
            bool hover, down, active, focused, enabled;
        };

        const State states[] = {
            { "normal", false, false, false, false, true },     { "hover", true, false, false, false, true },
            { "down", true, true, false, false, true },         { "active", false, false, true, false, true },
            { "active hover", true, false, true, false, true }, { "focused", false, false, false, true, true },
            { "disabled", false, false, false, false, false },  { "dis. focus", false, false, true, true, false },
        };

        for (int i = 0; i < 8; ++i)
        {
            const auto& s = states[i];
            // Columns step by 86 pixels, so the eighth chip ends at 24 + 7 * 86 + 76 = 702, inside
            // the 720 width.
            const juce::Rectangle<float> bounds (24.0f + (float) i * 86.0f, (float) top, 76.0f, 28.0f);
            drawChip (g, bounds, s.hover, s.down, s.active, s.focused, s.enabled);

            g.setFont (fontForRole (TypeRole::label));
            // Disabled chips take the disabled text colour, active ones the control text colour,
            // and all others the secondary colour.
            g.setColour (s.enabled ? (s.active ? Palette::control.text : Palette::text.secondary)
                                   : Palette::text.disabled);
            g.drawText (roleText (TypeRole::label, "chip"), bounds.toNearestInt(), juce::Justification::centred);

            g.setFont (fontForRole (TypeRole::micro));
            g.setColour (Palette::text.tertiary);
            // The state name sits 32 pixels below the chip's top, in a 14-pixel strip under the
            // 28-pixel chip.
            g.drawText (roleText (TypeRole::micro, s.name),
                        bounds.translated (0.0f, 32.0f).toNearestInt().withHeight (14), juce::Justification::centred);
        }
    }

    void paintValueTexts (juce::Graphics& g, int top)
    {
        // There are eight strings, one for each chip column drawn below.
        const juce::String texts[] = {
            formatTime (0.25, 2, 1, std::nullopt),
            formatTime (0.9996, 2, 1, std::nullopt),
            formatGlideTime (1.5),
            formatSignedNumber (-12.0, 1, false, true, false) + " dB",
            formatSignedNumber (0.0, 1, true, true, true) + " dB",
            formatSignedInteger (-90, false, true) + utf8 ("\xc2\xb0"),
            formatSignedPercent (-0.35, true),
            formatSignedNumber (-3.5, 1, false, true, false) + " " + utf8 ("\xc2\xa2"),
        };

        for (int i = 0; i < 8; ++i)
        {
            const juce::Rectangle<float> bounds (24.0f + (float) i * 86.0f, (float) top, 76.0f, 44.0f);
            drawChip (g, bounds, false, false, false, false, true);
            g.setFont (fontForRole (TypeRole::label));
            g.setColour (Palette::text.secondary);
            g.drawText (roleText (TypeRole::label, "value"), bounds.toNearestInt().withTrimmedTop (6).withHeight (14),
                        juce::Justification::centred);
            g.setFont (fontForRole (TypeRole::value));
            g.setColour (Palette::control.value);
            // In the 44-pixel chip, the caption occupies y 6 to 20 and the value occupies y 22 to
            // 38.
            g.drawText (texts[i], bounds.toNearestInt().withTrimmedTop (22).withHeight (16),
                        juce::Justification::centred);
        }
    }

    vorlans::ui::LookAndFeel lookAndFeel;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::OwnedArray<juce::ComboBox> boxes;
};
} // namespace

TEST (LookSpecimen, RendersTheSpecimenSheet)
{
    Specimen specimen;
    // Scale 2 doubles every pixel dimension of the 720 by 580 component.
    const auto image = specimen.createComponentSnapshot (specimen.getLocalBounds(), true, 2.0f);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1440);

    // The returned file is checked so that a failed write shows its path.
    const auto file = writeArtefactPng (image, "look-specimen.png");
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
}
