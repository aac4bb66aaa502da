#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/Tombstone.h"

#include <limits>

using vorlans::ui::Editor;
using vorlans::ui::snapDisplayScale;
using vorlans::ui::widgets::SettingsPanel;

// Exact entries map to themselves. Midpoints such as 0.875 and 1.125 go to the lower neighbour,
// and anything just past a midpoint goes up, so 0.88 becomes 1.0. Values above 1.5 clamp to 1.5,
// while zero, negative values, NaN and infinity all give the smallest entry, 0.75.
TEST (DisplayScale, SnapsToTheNearestTableEntryWithTiesGoingDown)
{
    struct Row
    {
        float value, snapped;
    };

    const Row rows[] = {
        { 0.75f, 0.75f },
        { 1.0f, 1.0f },
        { 1.25f, 1.25f },
        { 1.5f, 1.5f },
        { 0.875f, 0.75f },
        { 1.125f, 1.0f },
        { 1.375f, 1.25f },
        { 0.88f, 1.0f },
        { 1.1f, 1.0f },
        { 1.2f, 1.25f },
        { 1.4f, 1.5f },
        { 3.0f, 1.5f },
        { 0.0f, 0.75f },
        { -2.0f, 0.75f },
        { std::numeric_limits<float>::quiet_NaN(), 0.75f },
        { std::numeric_limits<float>::infinity(), 0.75f }, // no entry is nearer than another
    };

    // The input is printed with each failure so the NaN and infinity rows can be told apart.
    for (const auto& row : rows)
        EXPECT_EQ (snapDisplayScale (row.value), row.snapped) << row.value;
}

// Each row gives the dragged bounds, the bounds before the drag and which edges moved, and expects
// one of the four sizes placed as the comment below describes.
TEST (DisplayScale, ConstrainerSnapsDragsToTheFourSizesAndHoldsTheOppositeEdge)
{
    struct Row
    {
        const char* name;
        juce::Rectangle<int> bounds, previous;
        bool top, left, bottom, right;
        juce::Rectangle<int> expected;
    };

    // The base constrainer keeps the aspect ratio first, centring the window across a
    // single dragged edge; the snap then picks the size and pins the edge opposite the drag.
    const juce::Rectangle<int> start (200, 100, 1332, 900);

    // Worked example, left edge out: the right edge stays at 0 + 1532. The snap picks 1.25, so the
    // width is 1665 and x becomes 1532 - 1665 = -133. The base step had centred a box 1532 / 1.48,
    // about 1035, high on the old one, giving y = 100 + (900 - 1035) / 2, about 33, and the snap
    // keeps that top.
    const Row rows[] = {
        { "corner to about 1400 x 950",
          { 200, 100, 1400, 950 },
          start,
          false,
          false,
          true,
          true,
          { 200, 100, 1332, 900 } },
        { "corner to about 1600 x 1080",
          { 200, 100, 1600, 1080 },
          start,
          false,
          false,
          true,
          true,
          { 200, 100, 1665, 1125 } },
        { "corner far out", { 200, 100, 3000, 2000 }, start, false, false, true, true, { 200, 100, 1998, 1350 } },
        { "corner far in", { 200, 100, 300, 200 }, start, false, false, true, true, { 200, 100, 999, 675 } },
        { "right edge out", { 200, 100, 1650, 900 }, start, false, false, false, true, { 200, -7, 1665, 1125 } },
        { "left edge out keeps the right edge",
          { 0, 100, 1532, 900 },
          start,
          false,
          true,
          false,
          false,
          { -133, 33, 1665, 1125 } },
        { "left edge in keeps the right edge",
          { 500, 100, 1032, 900 },
          start,
          false,
          true,
          false,
          false,
          { 533, 201, 999, 675 } },
        { "top edge out keeps the bottom edge",
          { 200, -100, 1332, 1100 },
          start,
          true,
          false,
          false,
          false,
          { 52, -125, 1665, 1125 } },
        { "top-left corner keeps the bottom-right",
          { 0, -100, 1532, 1100 },
          start,
          true,
          true,
          false,
          false,
          { -133, -125, 1665, 1125 } },
    };

    for (const auto& row : rows)
    {
        // A fresh constrainer per row, so no row sees state left by the one before.
        vorlans::ui::SnapScaleConstrainer constrainer;
        // The limits are the 0.75 and 1.5 sizes, and 1.48 is 1332 / 900.
        constrainer.setSizeLimits (999, 675, 1998, 1350);
        constrainer.setFixedAspectRatio (1.48);

        auto bounds = row.bounds;
        // checkBounds changes the bounds in place. With an empty limits rectangle the result may
        // leave the screen, as the negative x and y in the expected bounds show.
        constrainer.checkBounds (bounds, row.previous, {}, row.top, row.left, row.bottom, row.right);
        EXPECT_EQ (bounds, row.expected) << row.name << ": got " << bounds.toString();
    }
}

// Plain fixture; each test opens its own editor.
struct EditorScaling : EditorFixture
{};

TEST_F (EditorScaling, OpensAtTheStoredScaleSnapped)
{
    struct Row
    {
        const char* stored; // null: no settings file
        int width, height;
        float scale;
    };

    const Row rows[] = {
        { nullptr, 1332, 900, 1.0f },  { "0.75", 999, 675, 0.75f }, { "1.0", 1332, 900, 1.0f },
        { "1.25", 1665, 1125, 1.25f }, { "1.5", 1998, 1350, 1.5f }, { "0.875", 999, 675, 0.75f },
        { "3.0", 1998, 1350, 1.5f },   { "1.1", 1332, 900, 1.0f },
    };

    for (const auto& row : rows)
    {
        // The file is removed first so a row with no stored value really opens without a settings
        // file.
        home.settingsFile().deleteFile();

        if (row.stored != nullptr)
            home.writeSettings ({ { "displayScale", row.stored } });

        auto& e = open();
        EXPECT_EQ (e.getWidth(), row.width) << (row.stored ? row.stored : "none");
        EXPECT_EQ (e.getHeight(), row.height) << (row.stored ? row.stored : "none");
        EXPECT_EQ (e.getDisplayScale(), row.scale);
        // The content keeps its 1332 by 900 design bounds at every scale. Only its bounds in the
        // parent grow, which shows the scale is applied as a transform on the content and not by
        // laying it out again.
        EXPECT_EQ (findChild<juce::Component> (e, "content").getBounds(), juce::Rectangle<int> (0, 0, 1332, 900));
        EXPECT_EQ (findChild<juce::Component> (e, "content").getBoundsInParent(),
                   juce::Rectangle<int> (0, 0, row.width, row.height));
        // The editor is released so the next row's open() builds a new one that reads the settings
        // again.
        editor.reset();
    }
}

// 1.3 snaps to 1.25. The new scale is applied, stored and pushed to the settings panel straight
// away, with no message loop between.
TEST_F (EditorScaling, ScaleChangesAreAppliedAndSavedAtOnce)
{
    auto& e = open();

    e.setDisplayScale (1.3f);
    EXPECT_EQ (e.getDisplayScale(), 1.25f);
    EXPECT_EQ (e.getWidth(), 1665);
    EXPECT_EQ (e.getHeight(), 1125);
    EXPECT_EQ (home.storedSetting ("displayScale").getFloatValue(), 1.25f);
    EXPECT_EQ (findChild<SettingsPanel> (e, "settingsPanel").getScale(), 1.25f);

    // The panel's callback into the editor stands in for a user picking 75% in the panel. The
    // editor must resize, store the value and update the panel in the same call.
    findChild<SettingsPanel> (e, "settingsPanel").onScaleChanged (0.75f);
    EXPECT_EQ (e.getWidth(), 999);
    EXPECT_EQ (findChild<SettingsPanel> (e, "settingsPanel").getScale(), 0.75f);
    EXPECT_EQ (home.storedSetting ("displayScale").getFloatValue(), 0.75f);
}

// Example: 1000 by 700 is about 0.75 of the design width, so the scale becomes 0.75 and the size
// is corrected to 999 by 675.
TEST_F (EditorScaling, AHostSizeOffTheStepsIsCorrectedToTheNearestStep)
{
    struct Row
    {
        int width, height;
        int expectedWidth, expectedHeight;
        float scale;
    };

    for (const auto& row : { Row { 1400, 950, 1332, 900, 1.0f }, Row { 1600, 1080, 1665, 1125, 1.25f },
                             Row { 1000, 700, 999, 675, 0.75f } })
    {
        auto& e = open();
        e.setSize (row.width, row.height);
        // The scale is checked right after setSize, before any message runs, so it is chosen at
        // once.
        EXPECT_EQ (e.getDisplayScale(), row.scale) << row.width;

        // The size correction arrives through the message loop, so the test pumps messages until
        // the expected size appears.
        ProcessorHarness::pumpUntil (
            [&e, &row] { return e.getWidth() == row.expectedWidth && e.getHeight() == row.expectedHeight; });
        EXPECT_EQ (e.getWidth(), row.expectedWidth);
        EXPECT_EQ (e.getHeight(), row.expectedHeight);
        EXPECT_EQ (home.storedSetting ("displayScale").getFloatValue(), row.scale);
        editor.reset();
    }
}

namespace
{
/** Stands in for a host that keeps its own window size whatever the editor asks for. */
struct StubbornHost : juce::ComponentListener
{
    // Registers as a listener on the component, so every later resize reaches
    // componentMovedOrResized.
    StubbornHost (juce::Component& c, juce::Point<int> size)
        : component (c),
          hostSize (size)
    {
        component.addComponentListener (this);
    }

    // The host is a local object destroyed before the fixture's editor, so it must unregister
    // itself or leave a dangling listener on the editor.
    ~StubbornHost() override { component.removeComponentListener (this); }

    // Moves without a resize are ignored. Every resize is counted, and when the new size differs
    // from the host's, the host's size is put back later from the message loop.
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (! wasResized)
            return;

        ++resizes;

        if (component.getWidth() != hostSize.x || component.getHeight() != hostSize.y)
        {
            // The safe pointer makes the queued call do nothing if the component is deleted before
            // the call runs.
            juce::Component::SafePointer<juce::Component> safe (&component);
            // A copy of the size is queued, so changing hostSize later does not alter a reset that
            // is already waiting.
            const auto size = hostSize;
            juce::MessageManager::callAsync (
                [safe, size]
                {
                    if (safe != nullptr)
                        safe->setSize (size.x, size.y);
                });
        }
    }

    // The component being watched; it must outlive this host.
    juce::Component& component;
    // The size the host insists on. Tests may change it between steps.
    juce::Point<int> hostSize;
    // The number of resizes seen, including the host's own resets.
    int resizes = 0;
};
} // namespace

// The editor asks once for a size on the steps, the host puts 1400 by 950 back, and the editor
// must then accept that size and stop asking. It keeps scale 1.0 and lays the content out at the
// design size.
TEST_F (EditorScaling, AHostThatKeepsItsSizeIsAskedOnceNotInALoop)
{
    auto& e = open();
    StubbornHost host (e, { 1400, 950 });

    e.setSize (1400, 950);
    // Two equal pumping windows: the resize count must not grow in the second one.
    ProcessorHarness::pumpMessages (300);
    const auto resizesAfterSettling = host.resizes;
    ProcessorHarness::pumpMessages (300);

    EXPECT_EQ (host.resizes, resizesAfterSettling) << "the editor keeps asking for another size";
    // Four resizes at most covers the editor's request, the host's reset and a little slack.
    EXPECT_LE (host.resizes, 4);
    EXPECT_EQ (e.getWidth(), 1400);
    EXPECT_EQ (e.getHeight(), 950);
    EXPECT_EQ (e.getDisplayScale(), 1.0f);
    EXPECT_EQ (findChild<juce::Component> (e, "content").getBounds(), juce::Rectangle<int> (0, 0, 1332, 900))
        << "laid out at the scale all the same";

    // A later, different host size is corrected again, once.
    host.hostSize = { 1600, 1080 };
    // 1600 by 1080 is about 1.2 of the design size and snaps to 1.25. The count must settle again
    // after one round.
    e.setSize (1600, 1080);
    ProcessorHarness::pumpMessages (300);
    const auto resizesAfterSecond = host.resizes;
    ProcessorHarness::pumpMessages (300);
    EXPECT_EQ (host.resizes, resizesAfterSecond);
    EXPECT_EQ (e.getDisplayScale(), 1.25f);
}

// The size off the steps queues a correction before the editor is buried. Draining the queue
// afterwards must leave the tombstone untouched.
TEST_F (EditorScaling, SizeCorrectionAfterTheEditorIsGoneDoesNothing)
{
    // A size off the steps posts its correction.
    auto grave = std::make_unique<Tombstone<vorlans::ui::Editor>> (processor());
    (*grave)->setSize (1400, 950);
    grave->bury();

    ProcessorHarness::drainMessages();
    EXPECT_TRUE (grave->untouched());
}

TEST_F (EditorScaling, EditorIsResizableWithinTheFourSizes)
{
    auto& e = open();
    // The constrainer's limits are the 0.75 and 1.5 sizes, and its aspect ratio is the design's
    // 1.48.
    auto* constrainer = dynamic_cast<vorlans::ui::SnapScaleConstrainer*> (e.getConstrainer());
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 999);
    EXPECT_EQ (constrainer->getMinimumHeight(), 675);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1998);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1350);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.48);
    EXPECT_TRUE (e.isResizable());
}
