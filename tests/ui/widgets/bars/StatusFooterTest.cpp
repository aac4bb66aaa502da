/*
 * Tests for the status footer: its static formatters for sample rate and CPU load, its starting
 * figures, the colours its value lines take, when its setters repaint, how the matrix button flips
 * the open flag, and where each column's text lands. The fixture builds a processor, attaches a
 * footer to its parameter tree at a fixed 1284 × 96 size, and renders it onto the ground colour.
 * Colour checks count pixels near a palette colour inside a section's value rectangle. Layout
 * checks compare rendered pixels with text drawn on its own in the expected role, colour, area and
 * justification.
 */
#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/widgets/bars/StatusFooter.h"

#include "support/ExpectedText.h"
#include "support/FindChild.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::TypeRole;
using vorlans::ui::widgets::StatusFooter;

namespace
{
// Anti-aliased glyphs come close to their colour, not onto it.
constexpr int textTolerance = 10;

// Each test gets a fresh processor and footer, so settings made in one test never carry into
// another.
struct FooterFixture : ::testing::Test
{
    // The footer is sized before any test runs, so child bounds and rendered columns are fixed and
    // the pixel rectangles below can be absolute.
    FooterFixture() { footer.setBounds (0, 0, 1284, 96); }

    // Renders the whole footer at its set size onto the ground colour, so background pixels can
    // never be mistaken for text colours.
    juce::Image render() { return renderComponent (footer, Palette::bg.ground); }

    VorlansAudioProcessor processor;
    // Declared after the processor on purpose: members are built in declaration order, so the
    // parameter tree exists before the footer is handed it.
    StatusFooter footer { processor.apvts };
};

// The value line of each section, in the footer's own coordinates.
const juce::Rectangle<int> voiceValue { 648, 30, 312, 44 };
// This rectangle spans the whole SYSTEM value row, so it covers the CPU readout whose colour the
// warning test checks.
const juce::Rectangle<int> systemValue { 972, 30, 204, 44 };
} // namespace

// A whole number of kilohertz prints without decimals and any other value prints one decimal:
// 44100 gives "44.1 kHz", while 48000 gives "48 kHz" and not "48.0 kHz".
TEST (StatusFooter, SampleRateReadsInKilohertz)
{
    struct Row
    {
        double hz;
        const char* text;
    };

    // Zero is included to show the formatter does not special-case an unset rate.
    const Row rows[] = {
        { 48000.0, "48 kHz" },   { 44100.0, "44.1 kHz" }, { 96000.0, "96 kHz" },
        { 88200.0, "88.2 kHz" }, { 192000.0, "192 kHz" }, { 0.0, "0 kHz" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (StatusFooter::sampleRateText (row.hz), row.text) << row.hz;
}

// The load always prints with exactly one decimal, rounded, behind a "CPU " prefix.
TEST (StatusFooter, CpuLoadReadsWithOneDecimal)
{
    struct Row
    {
        float percent;
        const char* text;
    };

    // 19.96 rounds up to "CPU 20.0%", and the warning test uses that same value to show colour and
    // text use different thresholds.
    const Row rows[] = {
        { 3.24f, "CPU 3.2%" }, { 19.96f, "CPU 20.0%" }, { 0.0f, "CPU 0.0%" }, { 100.0f, "CPU 100.0%" }
    };

    for (const auto& row : rows)
        EXPECT_EQ (StatusFooter::cpuText (row.percent), row.text) << row.percent;
}

// Records the figures a footer reports before any setter runs; the repaint test below relies on
// these exact values to make its no-change calls.
TEST_F (FooterFixture, StartsWithItsInitialFigures)
{
    EXPECT_DOUBLE_EQ (footer.getSampleRate(), 48000.0);
    EXPECT_EQ (footer.getVoiceCount(), 1);
    EXPECT_FLOAT_EQ (footer.getCpuLoad(), 0.0f);
    EXPECT_EQ (footer.getRoutingText(), "LFO ready");
    EXPECT_FALSE (footer.isMatrixOpen());
    // The matrix button fills the first column's value row: 204 wide from x 0, 44 high from y 30.
    EXPECT_EQ (findChild<StatusFooter::FooterButton> (footer, "matrix").getBounds(),
               juce::Rectangle<int> (0, 30, 204, 44));
    EXPECT_EQ (findChild<StatusFooter::FooterButton> (footer, "matrix").getButtonText(), "MATRIX");
    // The button does not toggle itself on a click; its toggle state is driven from the footer's
    // open flag.
    EXPECT_FALSE (findChild<StatusFooter::FooterButton> (footer, "matrix").getClickingTogglesState());
}

// The warning colour is chosen from the load as given, not from its rounded text.
TEST_F (FooterFixture, CpuLoadTurnsToTheWarningColourFromTwentyPercentUnrounded)
{
    struct Row
    {
        float percent;
        bool warn;
    };

    // 19.96 reads "CPU 20.0%" yet must stay in the plain colour, while 20.0 exactly switches to
    // the warning colour; 3.2 is checked last to show the colour returns once the load drops.
    for (const auto& row : { Row { 19.96f, false }, Row { 20.0f, true }, Row { 55.0f, true }, Row { 3.2f, false } })
    {
        footer.setCpuLoad (row.percent);
        const auto image = render();
        const auto warnPixels = pixelsNear (image, systemValue, Palette::semantic.warn, textTolerance);
        const auto plainPixels = pixelsNear (image, systemValue, Palette::text.secondary, textTolerance);

        // Each row must show exactly one of the two colours, so a readout drawn in both would
        // fail.
        if (row.warn)
        {
            EXPECT_GT (warnPixels, 0) << row.percent;
            EXPECT_EQ (plainPixels, 0) << row.percent;
        }
        else
        {
            EXPECT_EQ (warnPixels, 0) << row.percent;
            EXPECT_GT (plainPixels, 0) << row.percent;
        }
    }
}

// A voice count of one or more draws in the live accent; zero switches to the disabled text
// colour.
TEST_F (FooterFixture, VoiceCountIsLiveAboveZeroAndDisabledAtZero)
{
    footer.setVoiceCount (1);
    auto image = render();
    EXPECT_GT (pixelsNear (image, voiceValue, Palette::accent.live, textTolerance), 0);

    footer.setVoiceCount (0);
    image = render();
    // Zero must also remove every live-coloured pixel, so a leftover accent mark would fail here
    // as well.
    EXPECT_EQ (pixelsNear (image, voiceValue, Palette::accent.live, textTolerance), 0);
    EXPECT_GT (pixelsNear (image, voiceValue, Palette::text.disabled, textTolerance), 0);
}

// Only the footer's top row carries the hairline; the row beneath it is already background.
TEST_F (FooterFixture, TopRuleIsTheHairline)
{
    const auto image = render();
    EXPECT_TRUE (pixelNear (image.getPixelAt (640, 0), Palette::border.hair));
    EXPECT_TRUE (pixelNear (image.getPixelAt (640, 1), Palette::bg.ground));
}

// Setters that receive the value already held must not repaint; each real change must repaint
// once.
TEST_F (FooterFixture, SettersRepaintOnlyOnAChange)
{
    footer.setVisible (true);
    auto& repaints = RepaintCounter::attach (footer);

    // These five calls repeat the initial figures from StartsWithItsInitialFigures, so none of
    // them may repaint.
    footer.setSampleRate (48000.0);
    footer.setCpuLoad (0.0f);
    footer.setVoiceCount (1);
    footer.setRoutingText ("LFO ready");
    footer.setMatrixOpen (false);
    EXPECT_EQ (repaints.count, 0);

    // Four changed values give a count of four: one repaint per setter.
    footer.setSampleRate (44100.0);
    footer.setCpuLoad (3.5f);
    footer.setVoiceCount (2);
    footer.setRoutingText ("1 modulation active");
    EXPECT_EQ (repaints.count, 4);

    // The matrix flag is checked through its state and the button's toggle rather than the count,
    // which was read before this call.
    footer.setMatrixOpen (true);
    EXPECT_TRUE (footer.isMatrixOpen());
    EXPECT_TRUE (findChild<StatusFooter::FooterButton> (footer, "matrix").getToggleState());
}

// The load is stored on every call, but a repaint happens only when the printed text or its colour
// changes.
TEST_F (FooterFixture, TheCpuLoadRepaintsOnlyWhenItsReadoutChanges)
{
    footer.setVisible (true);
    // Starting at 3.21 makes the first row's previous readout "CPU 3.2%".
    footer.setCpuLoad (3.21f);
    auto& repaints = RepaintCounter::attach (footer);

    // Traced: 3.24 still reads "CPU 3.2%" (0 repaints); 3.26 reads "CPU 3.3%" (1); 19.96 reads
    // "CPU 20.0%" (1); 19.97 gives the same text and colour (0); 20.0 keeps the text but turns to
    // the warning colour (1); 20.01 changes neither (0).
    const struct
    {
        float load;
        int repaints;
        const char* why;
    } rows[] = {
        { 3.24f, 0, "still CPU 3.2%" },     { 3.26f, 1, "CPU 3.3%" },
        { 19.96f, 1, "CPU 20.0%" },         { 19.97f, 0, "the same text in the same colour" },
        { 20.0f, 1, "the warning colour" }, { 20.01f, 0, "the same text in the same colour" },
    };

    for (const auto& row : rows)
    {
        // Each row counts its own repaints only.
        repaints.count = 0;
        footer.setCpuLoad (row.load);
        EXPECT_EQ (repaints.count, row.repaints) << row.load << ": " << row.why;
        // The exact float is kept even when no repaint follows, so a later colour decision uses
        // the true load.
        EXPECT_EQ (footer.getCpuLoad(), row.load) << "the load is kept either way";
    }
}

// A click flips the footer's flag and then calls onToggleMatrix once.
TEST_F (FooterFixture, MatrixButtonFlipsTheFlagAndReportsEachClick)
{
    int reports = 0;
    bool stateSeen = false;
    // The callback reads the flag as it stands at the moment of the report.
    footer.onToggleMatrix = [&]
    {
        ++reports;
        stateSeen = footer.isMatrixOpen();
    };

    // Calling onClick directly runs the click handler without simulating a mouse.
    findChild<StatusFooter::FooterButton> (footer, "matrix").onClick();
    EXPECT_EQ (reports, 1);
    EXPECT_TRUE (stateSeen) << "the flag flips before the report";
    EXPECT_TRUE (findChild<StatusFooter::FooterButton> (footer, "matrix").getToggleState());

    // A second click flips the flag back and reports again, so each click yields exactly one
    // report.
    findChild<StatusFooter::FooterButton> (footer, "matrix").onClick();
    EXPECT_EQ (reports, 2);
    EXPECT_FALSE (footer.isMatrixOpen());
    EXPECT_FALSE (findChild<StatusFooter::FooterButton> (footer, "matrix").getToggleState());
}

// An overlong routing text must be cut within its 420-pixel column and must not spill into the
// next.
TEST_F (FooterFixture, ALongRoutingTextStaysInsideItsColumn)
{
    // Twelve repeats of a 19-character phrase give 228 characters, far wider than the column.
    const auto text = juce::String::repeatedString ("modulations active ", 12);
    footer.setRoutingText (text);
    const auto image = render();

    // The routing text is shown in upper case, so the expected rendering is built from the
    // upper-cased string.
    const ExpectedText cut { text.toUpperCase(),
                             TypeRole::section,
                             Palette::text.secondary,
                             { 216, 30, 420, 44 },
                             juce::Justification::centredLeft };
    // The comparison is limited to the routing column, so other sections do not affect it.
    EXPECT_TRUE (samePixels (image, renderExpectedText (cut, { 1284, 96 }, Palette::bg.ground), cut.area))
        << "cut with an ellipsis";

    // Nothing of it reaches the gap between the routing and voice columns.
    const juce::Rectangle<int> gap (637, 30, 10, 44);
    // The gap starts at x 637, one pixel past the column's right edge at 636, and must hold no
    // text-coloured pixel.
    EXPECT_EQ (pixelsNear (image, gap, Palette::text.secondary, textTolerance), 0);
    // The last 36 pixels of the column must still hold ink, showing the text fills the column
    // before it is cut.
    EXPECT_GT (pixelsNear (image, { 600, 30, 36, 44 }, Palette::text.secondary, textTolerance), 0)
        << "the text reaches the column's end";
}

namespace
{
/** The leftmost and rightmost columns of the area that hold pixels near the colour;
    empty when there are none. */
juce::Range<int> inkColumns (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    // Both marks start at -1 to mean no ink seen yet.
    int first = -1, last = -1;

    // Scans one-pixel-wide vertical strips from left to right, so first is set once and last keeps
    // moving right.
    for (int x = area.getX(); x < area.getRight(); ++x)
    {
        if (pixelsNear (image, { x, area.getY(), 1, area.getHeight() }, colour, tolerance) == 0)
            continue;

        if (first < 0)
            first = x;

        last = x;
    }

    // The range is half-open: ink at x 5 and x 9 gives [5, 10); a column with no ink gives an
    // empty range.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}
} // namespace

// Each caption and fixed text must start at its column's left edge or end at its right edge,
// depending on the section, and must match a separate rendering of that text alone.
TEST_F (FooterFixture, CaptionsAndFixedTextsSitInTheirColumnsWithTheSectionsJustification)
{
    struct Row
    {
        const char* name;
        juce::Rectangle<int> area; // where the text may stand
        juce::Colour colour;
        bool rightAligned;
        const char* shown;
        int role;
    };

    // The caption row is 22 high from y 8, the value row 44 high from y 30, the
    // sample-rate line 22 high from y 74; the columns stand on the 108-pixel pitch.
    const Row rows[] = {
        { "MOD MATRIX caption", { 0, 8, 204, 22 }, Palette::text.tertiary, false, "MOD MATRIX", TypeRole::micro },
        { "ROUTING caption", { 216, 8, 420, 22 }, Palette::text.tertiary, false, "ROUTING", TypeRole::micro },
        { "VOICE caption", { 648, 8, 312, 22 }, Palette::text.tertiary, false, "VOICE", TypeRole::micro },
        { "SYSTEM caption", { 972, 8, 204, 22 }, Palette::text.tertiary, true, "SYSTEM", TypeRole::micro },
        { "STATUS caption", { 1188, 8, 96, 22 }, Palette::text.tertiary, true, "STATUS", TypeRole::micro },
        { "routing text", { 216, 30, 420, 44 }, Palette::text.secondary, false, "LFO READY", TypeRole::section },
        { "READY", { 1188, 30, 96, 44 }, Palette::text.tertiary, true, "READY", TypeRole::section },
        { "sample rate", { 972, 74, 204, 22 }, Palette::text.tertiary, true, "48 kHz", TypeRole::micro },
    };

    // Three times the size, so the 9-pixel captions have strokes of their full colour.
    constexpr int scale = 3;
    // Renders at three times scale, so every rectangle and tolerance below is multiplied by the
    // same factor.
    const auto image = renderComponent (footer, Palette::bg.ground, (float) scale);

    for (const auto& row : rows)
    {
        // For example, the MOD MATRIX caption area {0, 8, 204, 22} becomes {0, 24, 612, 66}.
        const auto area = row.area * scale;
        const auto ink = inkColumns (image, area, row.colour, textTolerance);
        ASSERT_FALSE (ink.isEmpty()) << row.name;

        // At scale 3 the allowance is 9 pixels: right-aligned ink must end no more than 9 pixels
        // short of the column's right edge, and left-aligned ink must start no more than 9 pixels
        // in from its left edge.
        if (row.rightAligned)
            EXPECT_GE (ink.getEnd(), area.getRight() - 3 * scale) << row.name;
        else
            EXPECT_LE (ink.getStart(), area.getX() + 3 * scale) << row.name;

        // The words themselves, in their role: the column reads as the expected text alone.
        const ExpectedText text { row.shown, row.role, row.colour, row.area,
                                  row.rightAligned ? juce::Justification::centredRight
                                                   : juce::Justification::centredLeft };
        // The expected text is rendered at the same scale over the full footer size, so its pixel
        // coordinates match the footer's.
        EXPECT_TRUE (
            samePixels (image, renderExpectedText (text, { 1284, 96 }, Palette::bg.ground, (float) scale), area))
            << row.name;
    }

    // Only the five captions in the caption row: nothing in the gaps between the columns.
    for (auto gap : { juce::Rectangle<int> (204, 8, 12, 22), juce::Rectangle<int> (636, 8, 12, 22),
                      juce::Rectangle<int> (960, 8, 12, 22), juce::Rectangle<int> (1176, 8, 12, 22) })
        EXPECT_EQ (pixelsNear (image, gap * scale, Palette::text.tertiary, textTolerance), 0) << gap.toString();
}

// While closed, the button text uses the secondary colour; once open, it uses the accent text
// colour and shows a value bar.
TEST_F (FooterFixture, MatrixButtonTextIsBrightWhileTheMatrixIsOpen)
{
    const juce::Rectangle<int> button { 0, 30, 204, 44 };

    auto image = render();
    EXPECT_GT (pixelsNear (image, button, Palette::text.secondary, textTolerance), 0);
    EXPECT_EQ (pixelsNear (image, button, Palette::accent.primaryText, textTolerance), 0);

    footer.setMatrixOpen (true);
    image = render();
    EXPECT_GT (pixelsNear (image, button, Palette::accent.primaryText, textTolerance), 0);
    // The top three rows are left out, as they hold the value bar checked on the next line.
    EXPECT_EQ (pixelsNear (image, button.withTrimmedTop (3), Palette::text.secondary, textTolerance), 0);
    // At (100, 31) the pixel lies inside the button's top rows, where the open state draws its
    // bar.
    EXPECT_TRUE (pixelNear (image.getPixelAt (100, 31), Palette::control.value)) << "the active chip's value bar";
}
