/*
 * Tests the BipolarBar widget, a value in the range −1 to +1 that the user sets by pressing,
 * dragging, double-clicking or turning the wheel on a track. A small recording wrapper activates a
 * bar and writes each callback into one space-separated line. Each test compares that line, so it
 * checks both the values sent and how changes are grouped between a drag start and a drag end. The
 * tests cover default sizes, how a press maps to a value and how the track width is clamped. They
 * also cover value texts, silent echoes, user edits, gestures on an inactive bar, closing a
 * gesture left open, and painting.
 */
#include "ui/widgets/matrix/BipolarBar.h"

#include "shared/Palette.h"

#include "support/MouseEvents.h"
#include "support/PixelChecks.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vorlans;
using vorlans::ui::widgets::BipolarBar;

namespace
{
/** A bar whose callbacks write what they hear into one line: "start change(0.5) end". */
struct RecordedBar
{
    // The bar is activated before the callbacks are set, because an inactive bar ignores the mouse
    // and the gesture tests would then record nothing.
    RecordedBar()
    {
        bar.setActive (true);
        bar.onDragStart = [this] { calls.add ("start"); };
        bar.onValueChange = [this] (float v) { calls.add ("change(" + juce::String (v, 2) + ")"); };
        bar.onDragEnd = [this] { calls.add ("end"); };
    }

    // Returns an empty string when no callback has fired, which is what the silent tests compare
    // against.
    juce::String heard() const { return calls.joinIntoString (" "); }

    // Every event is sent at y 22, the middle of the 44-pixel-high bar, so only x varies. Press
    // and drag carry the left button; release carries no button because the button has just been
    // let go.
    void down (int x) { bar.mouseDown (mouseEventAt (bar, { (float) x, 22.0f }, leftButton())); }
    void drag (int x) { bar.mouseDrag (mouseEventAt (bar, { (float) x, 22.0f }, leftButton())); }
    void up (int x) { bar.mouseUp (mouseEventAt (bar, { (float) x, 22.0f })); }
    // A click count of 2 makes the event a double click rather than a second single press.
    void doubleClick (int x) { bar.mouseDoubleClick (mouseEventAt (bar, { (float) x, 22.0f }, leftButton(), 2)); }

    // The wheel always turns at x 10. Only the delta and the reversed flag change the result: in
    // the rows below the bar moves by a tenth of deltaY, flipped when the wheel is reversed.
    void wheel (float deltaY, bool reversed = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isReversed = reversed;
        bar.mouseWheelMove (mouseEventAt (bar, { 10.0f, 22.0f }), details);
    }

    BipolarBar bar;
    juce::StringArray calls;
};
} // namespace

// A fresh bar is 272 by 44 pixels with a 176-pixel track. It starts inactive, so it wants no
// keyboard focus and shows the normal cursor.
TEST (BipolarBar, StartsInactiveAtZeroWithItsSizeAndTrack)
{
    BipolarBar bar;
    EXPECT_EQ (bar.getWidth(), 272);
    EXPECT_EQ (bar.getHeight(), 44);
    EXPECT_EQ (bar.getTrackWidth(), 176);
    EXPECT_EQ (bar.getValue(), 0.0f);
    EXPECT_FALSE (bar.isActive());
    EXPECT_FALSE (bar.getWantsKeyboardFocus());
    EXPECT_EQ (bar.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (BipolarBar, PressPositionMapsTheTrackFromItsLeftEdgeAroundItsCentre)
{
    struct Row
    {
        int trackWidth, x;
        float expected;
    };

    // The value is (x − half the track) ÷ half the track, clamped to −1 to +1. With track 176: x
    // 132 gives (132 − 88) ÷ 88 = 0.5, and x 200 clamps to 1. With track 596: x 447 gives 149 ÷
    // 298 = 0.5. A 1-pixel track centres on 0.5, so any press is at one end.
    const Row rows[] = {
        { 176, 132, 0.5f },  { 176, 0, -1.0f },  { 176, 200, 1.0f }, { 176, 88, 0.0f }, { 176, 176, 1.0f },
        { 176, -40, -1.0f }, { 596, 447, 0.5f }, { 1, 0, -1.0f },    { 1, 5, 1.0f },
    };

    for (const auto& row : rows)
    {
        RecordedBar r;
        r.bar.setTrackWidth (row.trackWidth);
        // The bar starts at a value other than the expected one, so the check can only pass if the
        // press really moved it.
        r.bar.setValue (row.expected == 0.0f ? 0.3f : 0.0f);
        r.down (row.x);
        EXPECT_FLOAT_EQ (r.bar.getValue(), row.expected) << "track " << row.trackWidth << ", x " << row.x;
        r.up (row.x);
    }
}

TEST (BipolarBar, TrackWidthNeverGoesBelowOne)
{
    BipolarBar bar;

    // Any width below 1 is stored as 1. This keeps the half-track divisor in the press mapping
    // above zero.
    for (const auto& [given, kept] : { std::pair { 1, 1 }, { 0, 1 }, { -30, 1 }, { 2, 2 }, { 596, 596 } })
    {
        bar.setTrackWidth (given);
        EXPECT_EQ (bar.getTrackWidth(), kept) << given;
    }
}

TEST (BipolarBar, ValueTextsAtTheRangeEndsAndAroundZero)
{
    struct Row
    {
        float value;
        const char* text;
    };

    // Values are clamped to ±1 and rounded to whole percent, with a sign only when nonzero. So
    // 0.354 reads "+35 %", 0.006 rounds up to "+1 %", ±0.004 round to an unsigned "0 %", and NaN
    // and infinity both read "0 %".
    const Row rows[] = {
        { 0.354f, "+35 %" },
        { -0.204f, "-20 %" },
        { 0.004f, "0 %" },
        { -0.004f, "0 %" },
        { 0.0f, "0 %" },
        { 0.006f, "+1 %" },
        { 1.0f, "+100 %" },
        { -1.0f, "-100 %" },
        { 1.7f, "+100 %" },
        { -3.0f, "-100 %" },
        { std::numeric_limits<float>::quiet_NaN(), "0 %" },
        { std::numeric_limits<float>::infinity(), "0 %" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (BipolarBar::valueText (row.value), row.text) << row.value;
}

TEST (BipolarBar, EchoedValuesAreClampedAndCallNobody)
{
    RecordedBar r;

    // NaN falls back to 0, not to a range end.
    for (const auto& [given, kept] : { std::pair { 0.5f, 0.5f },
                                       { 2.0f, 1.0f },
                                       { -2.0f, -1.0f },
                                       { std::numeric_limits<float>::quiet_NaN(), 0.0f } })
    {
        r.bar.setValue (given);
        EXPECT_EQ (r.bar.getValue(), kept) << given;
    }

    // setValue is the echo path for values set elsewhere: it clamps but fires none of the
    // callbacks.
    EXPECT_EQ (r.heard(), "");
}

TEST (BipolarBar, UserValuesCallBackOnlyWhenTheyChange)
{
    RecordedBar r;
    // The second 0.25 is unchanged and stays silent. 4.0 clamps to 1.0 and is heard as
    // change(1.00). The later 1.0 equals what is stored, so it fires nothing.
    r.bar.setValueFromUser (0.25f);
    r.bar.setValueFromUser (0.25f);
    r.bar.setValueFromUser (4.0f);
    r.bar.setValueFromUser (1.0f);
    EXPECT_EQ (r.heard(), "change(0.25) change(1.00)");
}

TEST (BipolarBar, ADragIsOneGestureFromPressToRelease)
{
    // Trace: the press at 132 opens the gesture at 0.50. The drag to 150 gives 62 ÷ 88 ≈ 0.70 and
    // the drag to 176 gives 1.00. The drag to 400 also clamps to 1.00, so nothing new is heard.
    // After the release, the drag and release at 0 belong to no gesture and are ignored.
    RecordedBar r;
    r.down (132);
    r.drag (150);
    r.drag (176);
    r.drag (400);
    r.up (400);
    r.drag (0);
    r.up (0);
    EXPECT_EQ (r.heard(), "start change(0.50) change(0.70) change(1.00) end");
}

TEST (BipolarBar, DoubleClickReturnsToZeroAsOneGesture)
{
    RecordedBar r;
    // setValue is silent, so the only calls heard below come from the double click itself.
    r.bar.setValue (0.5f);
    r.doubleClick (10);
    EXPECT_EQ (r.heard(), "start change(0.00) end");
    EXPECT_EQ (r.bar.getValue(), 0.0f);

    // At zero already, a double click still sends start and end but no change.
    r.calls.clear();
    r.doubleClick (10);
    EXPECT_EQ (r.heard(), "start end");
}

TEST (BipolarBar, DoubleClickAsDeliveredStaysInsideTheSecondPressGesture)
{
    // The mouse delivers down, up, down, double click, up: the double click must not open a
    // gesture inside the press's gesture.
    RecordedBar r;
    // Trace: the first press opens and closes a gesture at 0.50. The second press opens a new
    // gesture but sends no change, because the value is still 0.50. The double click then adds
    // change(0.00) inside that open gesture, and the release closes it.
    r.down (132);
    r.up (132);
    r.down (132);
    r.doubleClick (132);
    r.up (132);
    EXPECT_EQ (r.heard(), "start change(0.50) end start change(0.00) end");
}

TEST (BipolarBar, WheelStepsAreGesturesOfTheirOwn)
{
    struct Row
    {
        float start, deltaY;
        bool reversed;
        float expected;
    };

    // Worked rows: 0.9 + 0.05 = 0.95, and 0.9 + 0.2 clamps to 1.0. From 0, a step of 1 gives 0.1,
    // or −0.1 when reversed. −0.95 − 0.1 clamps to −1.0.
    const Row rows[] = {
        { 0.9f, 0.5f, false, 0.95f }, { 0.9f, 2.0f, false, 1.0f },     { 0.0f, 1.0f, false, 0.1f },
        { 0.0f, 1.0f, true, -0.1f },  { -0.95f, -1.0f, false, -1.0f },
    };

    for (const auto& row : rows)
    {
        RecordedBar r;
        r.bar.setValue (row.start);
        r.wheel (row.deltaY, row.reversed);
        EXPECT_NEAR (r.bar.getValue(), row.expected, 1.0e-6f) << row.start << " " << row.deltaY;
        // Only the frame of the recorded line is checked, because the change text differs per row;
        // each wheel step must still be a complete start…end gesture.
        EXPECT_TRUE (r.heard().startsWith ("start change(")) << r.heard();
        EXPECT_TRUE (r.heard().endsWith (") end")) << r.heard();
    }
}

TEST (BipolarBar, AWheelStepDuringADragJoinsTheDrag)
{
    RecordedBar r;
    // The press at the centre (88) opens a gesture without a change, since the value is already 0.
    // The wheel step then joins that gesture instead of opening its own.
    r.down (88);
    r.wheel (1.0f);
    r.up (88);
    EXPECT_EQ (r.heard(), "start change(0.10) end");
}

TEST (BipolarBar, AnInactiveBarIgnoresTheMouse)
{
    RecordedBar r;
    // Deactivating must also drop the resize cursor. The value stays 0 because every event below
    // is ignored.
    r.bar.setActive (false);
    r.down (132);
    r.drag (150);
    r.up (150);
    r.doubleClick (10);
    r.wheel (1.0f);
    EXPECT_EQ (r.heard(), "");
    EXPECT_EQ (r.bar.getValue(), 0.0f);
    EXPECT_EQ (r.bar.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Activation switches to the left-right resize cursor and asks for keyboard focus.
    r.bar.setActive (true);
    EXPECT_EQ (r.bar.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    EXPECT_TRUE (r.bar.getWantsKeyboardFocus());
}

TEST (BipolarBar, AGestureLeftOpenIsClosedWhenTheBarStopsOrGoes)
{
    {
        // Deactivating in the middle of a press sends the end at once. The release that follows
        // must not send a second end.
        RecordedBar r;
        r.down (132);
        r.bar.setActive (false);
        r.up (132);
        EXPECT_EQ (r.heard(), "start change(0.50) end");
    }

    // The calls list is declared outside the inner scope so it outlives the bar. That lets the
    // drag-end sent while the bar is destroyed be checked afterwards.
    juce::StringArray calls;
    {
        BipolarBar bar;
        bar.setActive (true);
        bar.onDragStart = [&calls] { calls.add ("start"); };
        bar.onDragEnd = [&calls] { calls.add ("end"); };
        // The press opens a gesture that is never released; leaving the scope destroys the bar and
        // must close it.
        bar.mouseDown (mouseEventAt (bar, { 40.0f, 22.0f }, leftButton()));
    }
    EXPECT_EQ (calls.joinIntoString (" "), "start end");
}

TEST (BipolarBar, PaintsTheValueOutOfTheCentreAndItsTextBeside)
{
    struct Row
    {
        float value;
        int accentFrom, accentTo; // columns of the track in accent colour
    };

    // Track 176 from x 0, centre 88.
    const Row rows[] = { { 1.0f, 89, 175 }, { -1.0f, 0, 87 }, { 0.5f, 89, 131 }, { 0.0f, -1, -1 } };

    // A default bar is inactive, so this also shows that an inactive bar still paints its value.
    for (const auto& row : rows)
    {
        BipolarBar bar;
        bar.setValue (row.value);
        // Rendered on the surface colour, so pixels outside the track and text can be compared to
        // the background.
        const auto image = renderComponent (bar, Palette::bg.surface);
        const auto y = 22;

        // Columns 0 and 175 are skipped because the ends of the track are anti-aliased.
        for (int x = 1; x < 175; ++x)
        {
            if (x == 87 || x == 88 || x == 132 || x == 131)
                continue; // the centre tick and the bar's rounded end

            // Where accentFrom is −1, the range is empty and every column must show the hairline
            // track colour.
            const auto inside = x >= row.accentFrom && x <= row.accentTo;
            EXPECT_TRUE (
                pixelNear (image.getPixelAt (x, y), inside ? Palette::accent.primary : Palette::border.hair, 8))
                << "value " << row.value << ", x " << x;
        }

        // The tick is one pixel wide on a half-pixel edge: it tints the column it straddles.
        EXPECT_FALSE (pixelNear (image.getPixelAt (88, 12), Palette::bg.surface, 8)) << "centre tick";
        // Row 12 lies above the track: away from the tick it must stay background.
        EXPECT_TRUE (pixelNear (image.getPixelAt (100, 12), Palette::bg.surface)) << "above the track";
        // The check is drawn at three times the scale so the text has enough pixels to count.
        const auto large = renderComponent (bar, Palette::bg.surface, 3.0f);
        // The rectangle covers x 184 to 272 across the full height, in scaled pixels, which is the
        // area to the right of the track. More than 30 text-coloured pixels there means the value
        // text was drawn.
        EXPECT_GT (pixelsNear (large, { 184 * 3, 0, 88 * 3, 44 * 3 }, Palette::text.primary, 40), 30) << "value text";
    }
}
