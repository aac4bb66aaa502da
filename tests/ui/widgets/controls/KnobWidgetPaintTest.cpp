/*
 * Pixel tests for the rotary knob. Each test builds a knob with makeKnob, renders it at a fixed
 * scale over the surface colour, and samples pixels at points derived from the knob's centre and
 * radii. Covered are the value arc and the quiet or loud value text, caption and value typography,
 * the modulation ring with its amount arc and live dot, the amount arc's sign and depth, and the
 * amount readout shown during a ring edit. A final sheet lays every state out side by side and
 * writes it as a PNG artefact.
 */
#include "ui/widgets/controls/KnobWidget.h"

#include "shared/Palette.h"

#include "ui/look/Typography.h"

#include "support/ExpectedText.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/TestKnob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vorlans;

namespace
{
// Layout coordinates are multiplied by this to find image pixels.
constexpr float renderScale = 4.0f;
constexpr float pi = juce::MathConstants<float>::pi;

/** A knob over a range with its default (the double-click return value) set, as the
    attachment would leave it. */
std::unique_ptr<TestKnob> makeKnob (int variant, bool bipolar, double minimum, double maximum, double defaultValue,
                                    double value, const juce::String& caption)
{
    // The third constructor argument is false here, so the knob starts unmodulated.
    auto knob = std::make_unique<TestKnob> (variant, bipolar, false);
    knob->setRange (minimum, maximum);
    knob->setDoubleClickReturnValue (true, defaultValue);
    knob->setValue (value, juce::dontSendNotification);
    knob->setLabel (caption);
    return knob;
}

/** The rendered pixel on the value arc's circle of a variant-1 knob (centre 28, 28, radius
    22) at a JUCE angle, clockwise from 12 o'clock. */
juce::Colour arcPixel (const juce::Image& image, float angle)
{
    // JUCE rotary angles run clockwise from 12 o'clock, so x uses sin and y subtracts cos. Worked:
    // angle 0 gives (28, 6), or pixel (112, 24) at scale 4.
    const auto x = 28.0f + 22.0f * std::sin (angle);
    const auto y = 28.0f - 22.0f * std::cos (angle);
    return image.getPixelAt (juce::roundToInt (x * renderScale), juce::roundToInt (y * renderScale));
}

// The 56 x 22 value row at y 78, scaled by 4 to (0, 312, 224, 88).
const juce::Rectangle<int> valueRow (0, juce::roundToInt (78 * renderScale), juce::roundToInt (56 * renderScale),
                                     juce::roundToInt (22 * renderScale));
} // namespace

// The travel runs from 1.25 pi to 2.75 pi, so 2 pi is the top and plus or minus 0.4 samples just
// right and left of it. A bipolar arc grows from the top toward its value. A unipolar arc grows
// from the start of travel, so at 0 in -12..12 it reaches the top on the left only. The value text
// is quiet for a bipolar knob at zero and for a unipolar knob at its default of -12.
TEST (KnobWidgetPaint, BipolarKnobAtZeroDrawsNoValueArcAndAQuietValue)
{
    const struct
    {
        const char* name;
        bool bipolar;
        double value;
        juce::Colour arcRightOfTop, arcLeftOfTop;
        bool quietText;
    } rows[] = {
        { "bipolar at 0", true, 0.0, Palette::control.border, Palette::control.border, true },
        { "bipolar at +6", true, 6.0, Palette::accent.primary, Palette::control.border, false },
        { "bipolar at -6", true, -6.0, Palette::control.border, Palette::accent.primary, false },
        { "unipolar at its default", false, -12.0, Palette::control.border, Palette::control.border, true },
        { "unipolar at 0", false, 0.0, Palette::control.border, Palette::accent.primary, false },
    };

    for (const auto& row : rows)
    {
        auto knob = makeKnob (1, row.bipolar, -12.0, 12.0, -12.0, row.value, {});
        const auto image = renderComponent (*knob, Palette::bg.surface, renderScale);

        EXPECT_TRUE (pixelNear (arcPixel (image, 2.0f * pi + 0.4f), row.arcRightOfTop, 24))
            << row.name << ", right of the top";
        EXPECT_TRUE (pixelNear (arcPixel (image, 2.0f * pi - 0.4f), row.arcLeftOfTop, 24))
            << row.name << ", left of the top";

        const auto quiet = pixelsNear (image, valueRow, Palette::text.tertiary, 12);
        const auto loud = pixelsNear (image, valueRow, Palette::text.primary, 12);
        // The expected colour must cover more than 20 pixels of the row, and the other colour
        // none.
        EXPECT_GT (row.quietText ? quiet : loud, 20) << row.name;
        EXPECT_EQ (row.quietText ? loud : quiet, 0) << row.name;
    }
}

TEST (KnobWidgetPaint, CaptionAndValueTextSitInTheirRowsInTheirRoles)
{
    using vorlans::ui::TypeRole;

    const struct
    {
        const char* caption;
        double value;
        ExpectedText captionText, valueText;
    } rows[] = {
        { "cutoff",
          0.5,
          { "CUTOFF", TypeRole::label, Palette::text.secondary, { 0, 56, 56, 22 }, juce::Justification::centred },
          { "0.50", TypeRole::value, Palette::text.primary, { 0, 78, 56, 22 }, juce::Justification::centred } },
        // Too wide for the label role: the micro role, and still cut with an ellipsis.
        { "osc 2 detune hz",
          0.0,
          { "OSC 2 DETUNE HZ",
            TypeRole::micro,
            Palette::text.secondary,
            { 0, 56, 56, 22 },
            juce::Justification::centred },
          { "0.00", TypeRole::value, Palette::text.tertiary, { 0, 78, 56, 22 }, juce::Justification::centred } },
    };

    for (const auto& row : rows)
    {
        auto knob = makeKnob (1, false, 0.0, 1.0, 0.0, row.value, row.caption);
        // Rendered at scale 2, so each text area is doubled before the comparison.
        const auto image = renderComponent (*knob, Palette::bg.surface, 2.0f);

        for (const auto* text : { &row.captionText, &row.valueText })
        {
            // Renders the expected text alone on a 56 x 100 canvas. The two images are then
            // compared only inside that text's scaled area.
            const auto expected = renderExpectedText (*text, { 56, 100 }, Palette::bg.surface, 2.0f);
            EXPECT_TRUE (samePixels (image, expected, (text->area.toFloat() * 2.0f).toNearestInt()))
                << row.caption << ": " << text->shown;
        }
    }
}

TEST (KnobWidgetPaint, RingAmountArcAndLiveDotShowOnlyOnAModulatedKnob)
{
    for (bool modulated : { false, true })
    {
        auto knob = makeKnob (1, false, 0.0, 1.0, 0.0, 0.5, {});
        float amount = 0.5f;
        // Only the getter is supplied. The other three callbacks are null because nothing edits
        // the amount here.
        knob->setModulationAmountCallbacks ([&amount] { return amount; }, nullptr, nullptr, nullptr);
        knob->setModulated (modulated);
        knob->setLiveModulation (0.0);
        const auto image = renderComponent (*knob, Palette::bg.surface, renderScale);

        // Ring radius 27: the amount arc runs from the top clockwise to 3 o'clock for +0.5 of
        // the 1.5 pi range; the live dot at 0 sits at 7 o'clock.
        const auto ringPixel = [&image] (float angle)
        {
            return image.getPixelAt (juce::roundToInt ((28.0f + 27.0f * std::sin (angle)) * renderScale),
                                     juce::roundToInt ((28.0f - 27.0f * std::cos (angle)) * renderScale));
        };

        // A rough test for the ring's blue: strong blue with little red.
        const auto ringBlue = [] (juce::Colour c) { return c.getBlue() > 180 && c.getRed() < 140; };
        // 2 pi + 0.3 lies just clockwise of the top, inside the arc from the top to 3 o'clock.
        EXPECT_EQ (ringBlue (ringPixel (2.0f * pi + 0.3f)), modulated) << "amount arc, modulated " << modulated;
        // 1.25 pi is the start of travel, where a live position of 0 puts the dot.
        EXPECT_EQ (ringBlue (ringPixel (1.25f * pi)), modulated) << "live dot, modulated " << modulated;
    }
}

TEST (KnobWidgetPaint, TheAmountArcShowsDepthAndSignAgainstTheRing)
{
    // A CUTOFF-sized knob (ring radius 31 around 32, 32). Amounts are read at angles for
    // -0.75, -0.25, +0.25 and +0.75 on the ring's bipolar scale.
    const auto angleOf = [] (float amount) { return 1.25f * pi + (amount + 1.0f) * 0.5f * 1.5f * pi; };
    const auto distance = [] (juce::Colour a, juce::Colour b)
    {
        // The sum of absolute channel differences, so 200 means a clearly different colour.
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
               + std::abs (a.getBlue() - b.getBlue());
    };

    for (float amount : { -0.5f, 0.5f })
    {
        // Variant 2 is the 64-wide CUTOFF size. Its default of 20000 differs from the value of
        // 2000, so the knob is not at its default.
        auto knob = makeKnob (2, false, 20.0, 20000.0, 20000.0, 2000.0, "CUTOFF");
        knob->setModulationAmountCallbacks ([amount] { return amount; }, nullptr, nullptr, nullptr);
        knob->setModulated (true);
        const auto image = renderComponent (*knob, Palette::bg.surface, renderScale);
        writeArtefactPng (image, amount < 0.0f ? "knob-amount-negative.png" : "knob-amount-positive.png");

        const auto ringPixel = [&image] (float angle)
        {
            // Samples at radius 30.5, half a pixel inside the ring radius of 31.
            return image.getPixelAt (juce::roundToInt ((32.0f + 30.5f * std::sin (angle)) * renderScale),
                                     juce::roundToInt ((32.0f - 30.5f * std::cos (angle)) * renderScale));
        };

        const auto sign = amount < 0.0f ? -1.0f : 1.0f;
        // For +0.5, "within" is +0.25 inside the arc, "otherSide" is -0.25 on the unlit opposite
        // side, and "beyond" is +0.75 past the arc's end.
        const auto within = ringPixel (angleOf (sign * 0.25f));
        const auto otherSide = ringPixel (angleOf (-sign * 0.25f));
        const auto beyond = ringPixel (angleOf (sign * 0.75f));

        EXPECT_TRUE (pixelNear (within, Palette::accent.modRing, 24))
            << "amount " << amount << ": the arc is drawn in full";
        EXPECT_GT (distance (within, otherSide), 200) << "amount " << amount << ": its sign, against the ring";
        EXPECT_GT (distance (within, beyond), 200) << "amount " << amount << ": its depth, against the ring";
    }
}

TEST (KnobWidgetPaint, ARingEditShowsTheAmountAndLeavesTheValueArcAlone)
{
    auto knob = makeKnob (1, false, 0.0, 1.0, 0.0, 0.5, "DCW");
    knob->setValueFormatter ([] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + "%"; });
    float amount = 0.35f;
    // The callbacks are getter, begin, setter and end. The setter writes back into amount so the
    // drag's result can be read.
    knob->setModulationAmountCallbacks ([&amount] { return amount; }, [] {}, [&amount] (float a) { amount = a; },
                                        [] {});
    knob->setModulated (true);

    // On a unipolar 0..1 knob at 0.5 the value arc spans 1.25 pi to 2 pi, so 1.6 pi lies on it.
    const auto valueArcPixel = [] (const juce::Image& image) { return arcPixel (image, 1.6f * pi); };
    const auto amountPixelsInValueRow = [&valueRow = valueRow] (const juce::Image& image)
    { return pixelsNear (image, valueRow, Palette::accent.modRing, 40); };

    // Straight below the centre at the ring radius of 27, a point that starts a ring edit rather
    // than a value drag.
    const juce::Point<float> onRing (28.0f, 28.0f + 27.0f);
    knob->mouseDown (mouseEventAt (*knob, onRing, leftButton()));
    knob->mouseDrag (mouseEventAt (*knob, onRing.translated (0.0f, -30.0f), leftButton(), 1, onRing));
    ASSERT_TRUE (knob->isEditingAmount());
    // Thirty pixels up at 0.01 per pixel takes 0.35 to 0.65.
    EXPECT_NEAR (amount, 0.65f, 1.0e-5f);
    EXPECT_EQ (knob->getAmountText(), "+65 %") << "spaced before its unit, like the page's other values";

    const auto editing = renderComponent (*knob, Palette::bg.surface, renderScale);
    writeArtefactPng (editing, "knob-ring-edit.png");
    EXPECT_TRUE (pixelNear (valueArcPixel (editing), Palette::accent.primary, 24)) << "the value is not being dragged";
    EXPECT_GT (amountPixelsInValueRow (editing), 20) << "the row shows the amount in the ring's colour";

    // The picture shows the space: the widest empty stretch between the readout's first and
    // last inked columns is a space wide, not the gap between two letters.
    std::vector<bool> inked;

    // Marks each image column of the value row that holds any amount-coloured pixel at tolerance
    // 60.
    for (int x = valueRow.getX(); x < valueRow.getRight(); ++x)
        inked.push_back (pixelsNear (editing, valueRow.withX (x).withWidth (1), Palette::accent.modRing, 60) > 0);

    const auto first = std::find (inked.begin(), inked.end(), true);
    const auto last = std::find (inked.rbegin(), inked.rend(), true).base();
    int widestGap = 0, gap = 0;

    for (auto column = first; column < last; ++column)
        widestGap = std::max (widestGap, gap = *column ? 0 : gap + 1);

    const auto space = ui::fontForRole (ui::TypeRole::value).getStringWidthFloat (" ");
    // Compared in layout pixels. Three quarters of a space allows for antialiasing eating into the
    // gap.
    EXPECT_GE ((float) widestGap / renderScale, 0.75f * space)
        << "widest gap " << (float) widestGap / renderScale << " px, a space is " << space << " px";

    knob->mouseUp (mouseEventAt (*knob, onRing.translated (0.0f, -30.0f), leftButton(), 1, onRing));
    const auto after = renderComponent (*knob, Palette::bg.surface, renderScale);
    // Releasing ends the ring edit, so no amount-coloured pixels remain in the row.
    EXPECT_EQ (amountPixelsInValueRow (after), 0) << "the value text is back";
}

//==============================================================================
namespace
{
/** Every state of the knob side by side, each captioned with its state. */
class KnobSheet : public juce::Component
{
public:
    // Fills four rows of up to six knobs, one state each. The knobs are left mid-press, hovered,
    // armed or entered where a state needs it, and never released.
    KnobSheet()
    {
        auto percent = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
        auto decibels = [] (double v) { return (v > 0.0 ? "+" : "") + juce::String (v, 1) + " dB"; };

        // Row 1: values.
        add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "unipolar"), percent);
        add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.0, "default"), percent);
        add (makeKnob (1, true, -12.0, 12.0, 0.0, 0.0, "bipolar 0"), decibels);
        add (makeKnob (1, true, -12.0, 12.0, 0.0, 7.5, "bipolar +"), decibels);
        add (makeKnob (1, true, -12.0, 12.0, 0.0, -9.0, "bipolar -"), decibels);
        add (makeKnob (1, false, 0.0, 1.0, 0.0, 1.0, "full"), percent);
        nextRow();

        // Row 2: modulation.
        auto& modulated = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.4, "modulated"), percent);
        modulated.setModulationAmountCallbacks ([] { return 0.45f; }, nullptr, nullptr, nullptr);
        modulated.setModulated (true);
        modulated.setLiveModulation (0.75);

        auto& negative = add (makeKnob (1, true, -1.0, 1.0, 0.0, 0.3, "mod -"), nullptr);
        negative.setModulationAmountCallbacks ([] { return -0.6f; }, nullptr, nullptr, nullptr);
        negative.setModulated (true);
        negative.setLiveModulation (0.2);

        auto& noAmount = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.5, "no amount"), percent);
        noAmount.setModulated (true);
        noAmount.setLiveModulation (0.5);

        auto& drop = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.5, "drop"), percent);
        drop.setModulatable (true);
        // Entering a drag with a source id puts the knob in its drop-hover state.
        drop.itemDragEnter ({ "lfo1", nullptr, { 0, 0 } });

        auto& flash = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.5, "flash"), percent);
        flash.startPulse();

        auto& editing = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.5, "ring edit"), percent);
        editing.setModulationAmountCallbacks ([] { return 0.3f; }, nullptr, [] (float) {}, nullptr);
        editing.setModulated (true);
        editing.setLiveModulation (0.6);
        // The point (28, 1) is the top of the ring (28 - 27), so this press starts a ring edit
        // that is never released.
        editing.mouseDown (mouseEventAt (editing, { 28.0f, 1.0f }, leftButton()));
        nextRow();

        // Row 3: interaction.
        auto& learn = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "learn"), percent);
        learn.setMidiLearnActive (true);

        auto& hover = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "hover"), percent);
        hover.mouseEnter (mouseEventAt (hover, { 28.0f, 28.0f }, {}));

        auto& focus = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "focus"), percent);
        focus.showFocus = true;

        auto& drag = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "dragging"), percent);
        // A press at the centre that is never released leaves the knob shown mid-drag.
        drag.mouseDown (mouseEventAt (drag, { 28.0f, 28.0f }, leftButton()));

        auto& disabled = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "disabled"), percent);
        disabled.setEnabled (false);

        auto& entry = add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "entry"), percent);
        nextRow();

        // Row 4: sizes and captions.
        add (makeKnob (0, false, 0.0, 1.0, 0.0, 0.62, "size 0"), percent);
        add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "cutoff"), percent);
        add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "resonance"), percent);
        add (makeKnob (1, false, 0.0, 1.0, 0.0, 0.62, "osc 2 detune hz"), percent);
        add (makeKnob (2, false, 0.0, 1.0, 0.0, 0.62, "size 2"), percent);
        add (makeKnob (3, true, -1.0, 1.0, 0.0, 0.62, "size 3"), nullptr);

        // Worked: 12 + 6 * 108 = 660 wide, and with row ending at 3, 12 + 4 * 144 = 588 high.
        setSize (margin + columns * cellWidth, margin + (row + 1) * cellHeight);

        // The entry lies on the sheet, which has its size now.
        entry.enterEditMode();
    }

    ~KnobSheet() override
    {
        // Disarms MIDI learn on every knob before the array deletes them, since arming starts the
        // knob's pulse.
        for (auto* knob : knobs)
            knob->setMidiLearnActive (false);
    }

    void paint (juce::Graphics& g) override { g.fillAll (Palette::bg.surface); }

    juce::OwnedArray<TestKnob> knobs;

private:
    static constexpr int margin = 12;
    static constexpr int cellWidth = 108;
    static constexpr int cellHeight = 144;
    static constexpr int columns = 6;

    // Centres the knob in its cell. Worked: a 56-wide knob in the first cell sits at 12 + (108 -
    // 56) / 2 = 38.
    TestKnob& add (std::unique_ptr<TestKnob> knob, std::function<juce::String (double)> formatter)
    {
        knob->setValueFormatter (std::move (formatter));
        knob->setTopLeftPosition (margin + column * cellWidth + (cellWidth - knob->getWidth()) / 2,
                                  margin + row * cellHeight);
        addAndMakeVisible (*knob);
        ++column;
        // Ownership moves to the array. The returned reference stays valid until the sheet is
        // destroyed.
        return *knobs.add (knob.release());
    }

    void nextRow()
    {
        column = 0;
        ++row;
    }

    int column = 0, row = 0;
};
} // namespace

TEST (KnobWidgetPaint, SheetOfEveryStateRendersForReview)
{
    KnobSheet sheet;
    const auto image = renderComponent (sheet, Palette::bg.surface, 2.0f);
    const auto file = writeArtefactPng (image, "knob-sheet.png");
    // The artefact is for review by eye. The test only checks that the file was written.
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
}
