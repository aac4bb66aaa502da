/*
 * Builds one large review image of every control kind in every state, writes it as a PNG, and
 * checks one region of it. Sheet lays out a grid with one row per control kind and one column per
 * state. It owns each placed control and paints the headers, row labels, hairlines and text notes
 * for cells with nothing to show. States JUCE only sets under a real mouse or window are faked:
 * SheetChip and SheetRoute force focus through showsFocus, SheetCell paints a SegCell with given
 * over and down flags, and Painted draws a pressed combo box by hand. The test places controls per
 * row, renders at scale 2, and clears the look before the sheet goes.
 */
#include "ui/widgets/controls/ChoiceDropdown.h"
#include "ui/widgets/controls/CloseButtonStyle.h"
#include "ui/widgets/controls/EnableDot.h"
#include "ui/widgets/controls/FieldBox.h"
#include "ui/widgets/controls/HeaderChoice.h"
#include "ui/widgets/controls/RouteSwitch.h"
#include "ui/widgets/controls/SegToggle.h"
#include "ui/widgets/controls/SegmentField.h"
#include "ui/widgets/controls/ValueChip.h"

#include "shared/Palette.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"

#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace vorlans;
using namespace vorlans::ui::widgets;

namespace
{
// Focus needs a window; these show it on the sheet without one.
struct SheetChip : ValueChip
{
    using ValueChip::ValueChip;
    // Returns the test's flag instead of real keyboard focus, so the focused look can be drawn
    // with no window.
    bool showsFocus() const override { return focus; }
    bool focus = false;
};

struct SheetRoute : RouteSwitch
{
    using RouteSwitch::RouteSwitch;
    bool showsFocus() const override { return focus; }
    bool focus = false;
};

/** Paints a cell of the sheet through a function: states JUCE only sets under a real mouse. */
struct Painted : juce::Component
{
    // Calls the stored function on every paint, with the Graphics JUCE hands to the component.
    explicit Painted (std::function<void (juce::Graphics&)> painter)
        : paintWith (std::move (painter))
    {}
    void paint (juce::Graphics& g) override { paintWith (g); }
    std::function<void (juce::Graphics&)> paintWith;
};

/** A segment cell painted in a given state. */
struct SheetCell : juce::Component
{
    // The cell is a plain member, not a child component: the wrapper takes its size and paints it
    // directly, passing the hover and press flags to paintButton.
    SheetCell (const juce::String& text, bool overIt, bool downOnIt, bool on, bool focused, bool enabled)
        : cell (text, focused),
          over (overIt),
          down (downOnIt)
    {
        cell.setToggleState (on, juce::dontSendNotification);
        cell.setEnabled (enabled);
        setSize (cell.getWidth(), cell.getHeight());
    }

    void paint (juce::Graphics& g) override { cell.paintButton (g, over, down); }

    struct Cell : SegCell
    {
        Cell (const juce::String& label, bool focused)
            : SegCell (label),
              focus (focused)
        {}
        bool showsFocus() const override { return focus; }
        bool focus;
    } cell;

    // The mouse-over and pressed flags handed to paintButton on every paint.
    bool over, down;
};

// Column order must match the Column enum, since enum values index these headers and cell
// positions.
const juce::StringArray columns { "normal", "hover", "active", "focused", "disabled", "long text" };
constexpr int labelWidth = 120;
constexpr int columnWidth = 170;
constexpr int rowHeight = 84;
constexpr int headerHeight = 30;

class Sheet : public juce::Component
{
public:
    explicit Sheet (juce::StringArray rowNames)
        : rows (std::move (rowNames))
    {
        // With six columns and twelve rows the sheet is 120 + 170 × 6 = 1140 wide and 30 + 84 × 12
        // = 1038 tall.
        setSize (labelWidth + columnWidth * columns.size(), headerHeight + rowHeight * rows.size());
    }

    /** Places a control centred in its cell; the sheet keeps it. */
    void place (int row, int column, std::unique_ptr<juce::Component> control)
    {
        // Row 9, column 0 gives the cell (120, 786, 170, 84), whose centre (205, 828) becomes the
        // control's centre.
        const juce::Rectangle<int> cell (labelWidth + column * columnWidth, headerHeight + row * rowHeight, columnWidth,
                                         rowHeight);
        control->setCentrePosition (cell.getCentre());
        addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }

    void note (int row, int column, const juce::String& text) { notes.push_back ({ row, column, text }); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::bg.surface);
        g.setFont (vorlans::ui::fontForRole (vorlans::ui::TypeRole::small));
        g.setColour (Palette::text.secondary);

        for (int c = 0; c < columns.size(); ++c)
            g.drawText (columns[c], labelWidth + c * columnWidth, 0, columnWidth, headerHeight,
                        juce::Justification::centred);

        for (int r = 0; r < rows.size(); ++r)
        {
            g.drawText (rows[r], 8, headerHeight + r * rowHeight, labelWidth - 8, rowHeight,
                        juce::Justification::centredLeft);
            // The colour switches to the hairline colour and back each row, so the next row's
            // label is drawn in the secondary text colour again.
            g.setColour (Palette::border.hair);
            g.drawHorizontalLine (headerHeight + r * rowHeight, 0.0f, (float) getWidth());
            g.setColour (Palette::text.secondary);
        }

        g.setColour (Palette::text.tertiary);

        // Notes are drawn after the grid, centred in their cells in tertiary text.
        for (const auto& n : notes)
            g.drawText (n.text, labelWidth + n.column * columnWidth, headerHeight + n.row * rowHeight, columnWidth,
                        rowHeight, juce::Justification::centred);
    }

private:
    struct Note
    {
        int row, column;
        juce::String text;
    };

    juce::StringArray rows;
    // Owns every placed control for the sheet's lifetime; place moves them in here after adding
    // them as children.
    std::vector<std::unique_ptr<juce::Component>> controls;
    std::vector<Note> notes;
};

enum Column
{
    normal,
    hover,
    active,
    focused,
    disabled,
    longText
};
} // namespace

TEST (ControlsSheet, EveryControlInEveryStateIsRenderedForReview)
{
    vorlans::ui::LookAndFeel lookAndFeel;
    ProcessorHarness harness;
    auto& tree = harness.processor.apvts;
    // noiseRouting is set to normalised 0.37, which the final pixel check relies on. mod3Dest is
    // set to real value 11 for the long-text dropdowns.
    tree.getParameter ("noiseRouting")->setValueNotifyingHost (0.37f);
    tree.getParameter ("mod3Dest")->setValueNotifyingHost (tree.getParameter ("mod3Dest")->convertTo0to1 (11.0f));

    Sheet sheet ({ "value chip", "value chip (bool)", "dropdown", "header choice", "segment toggle", "segment cell",
                   "cell with icon", "field box", "segment field", "route switch", "enable dot", "close button" });
    sheet.setLookAndFeel (&lookAndFeel);

    // A synthetic mouse enter at (5, 5) for the hover column.
    const auto enter = [] (juce::Component& c) { c.mouseEnter (mouseEventAt (c, { 5.0f, 5.0f })); };

    // Value chips.
    for (int column = 0; column < columns.size(); ++column)
    {
        const auto isLong = column == longText;
        // The long-text column uses another parameter and a formatter whose text cannot fit, to
        // show truncation.
        auto chip = std::make_unique<SheetChip> (tree, isLong ? "osc2DetuneHz" : "osc1Semitone",
                                                 isLong ? "OSC 2 DETUNE HZ" : "SEMI");
        if (isLong)
            chip->setFormatter ([] (double) { return juce::String ("a value far too long to fit"); });
        if (column == hover)
            enter (*chip);
        if (column == active)
            chip->mouseDown (mouseEventAt (*chip, { 40.0f, 22.0f }, leftButton()));
        chip->focus = column == focused;
        chip->setEnabled (column != disabled);
        sheet.place (0, column, std::move (chip));

        auto toggle = std::make_unique<SheetChip> (tree, "legato", isLong ? "LEGATO GLIDE BETWEEN NOTES" : "LEGATO");
        if (column == hover)
            enter (*toggle);
        toggle->focus = column == focused;
        toggle->setEnabled (column != disabled);
        if (column == active)
            toggle->itemDragEnter ({ "lfo1", toggle.get(), {} });
        sheet.place (1, column, std::move (toggle));
    }

    // Drop-downs: hover, press and focus are JUCE's own mouse and focus state.
    for (int column : { (int) normal, (int) active, (int) disabled, (int) longText })
    {
        auto dropdown =
            std::make_unique<ChoiceDropdown> (tree, column == longText ? "mod3Dest" : "filterModel", "Filter model");
        dropdown->setSize (column == longText ? 110 : dropdown->getIdealWidth(), 30);
        dropdown->setEnabled (column != disabled);

        // The pressed look is painted by hand: drawComboBox is called with the button down, then
        // the combo's first child is painted at its own position.
        if (column == active)
        {
            auto* box = &dropdown->getComboBox();
            // The dropdown is never added to the sheet, so it would not inherit the sheet's look;
            // the box gets it directly.
            box->setLookAndFeel (&lookAndFeel);
            dropdown->resized();
            // The shared pointer in the lambda keeps the unplaced dropdown alive as long as the
            // Painted cell exists.
            auto holder = std::shared_ptr<ChoiceDropdown> (std::move (dropdown));
            auto painted = std::make_unique<Painted> (
                [holder, &lookAndFeel] (juce::Graphics& g)
                {
                    auto& combo = holder->getComboBox();
                    lookAndFeel.drawComboBox (g, combo.getWidth(), combo.getHeight(), true, 0, 0, 0, 0, combo);

                    if (auto* label = combo.getChildComponent (0))
                    {
                        // Saving the state keeps the origin shift from leaking into later
                        // painting.
                        juce::Graphics::ScopedSaveState state (g);
                        g.setOrigin (label->getPosition());
                        label->paintEntireComponent (g, false);
                    }
                });
            painted->setSize (holder->getWidth(), holder->getHeight());
            sheet.place (2, column, std::move (painted));
            continue;
        }

        sheet.place (2, column, std::move (dropdown));
    }

    for (int column : { (int) normal, (int) disabled, (int) longText })
    {
        auto header = std::make_unique<HeaderChoice> (tree, column == longText ? "mod3Dest" : "lfo1Sync", "LFO mode");
        // Width 70 forces the long destination name to be cut.
        header->setSize (column == longText ? 70 : header->getIdealWidth(), 22);
        header->setEnabled (column != disabled);
        sheet.place (3, column, std::move (header));
    }

    for (int row : { 2, 3 })
        for (int column : { (int) hover, (int) focused })
            sheet.note (row, column, "mouse / focus: JUCE's");

    sheet.note (3, active, "as the dropdown");

    // Segment toggles and cells.
    auto& noiseColour = dynamic_cast<juce::AudioParameterChoice&> (*tree.getParameter ("noiseColour"));

    for (int column : { (int) normal, (int) disabled, (int) longText })
    {
        auto toggle = std::make_unique<SegToggle> (
            noiseColour, column == longText ? juce::StringArray { "WHITE NOISE", "PINK NOISE", "BROWN" }
                                            : juce::StringArray { "W", "P", "B" });
        toggle->setGap (4);
        // Width is capped at 160, so the long labels must fit in less.
        toggle->setSize (juce::jmin (toggle->getWidth(), 160), 44);
        toggle->setEnabled (column != disabled);
        sheet.place (4, column, std::move (toggle));
    }

    sheet.note (4, hover, "see segment cell");
    sheet.note (4, active, "see segment cell");
    sheet.note (4, focused, "see segment cell");

    // Two cubic arcs that span 28 units wide; setIcon places them in a 28 by 9 box.
    juce::Path wave;
    wave.startNewSubPath (0.0f, 4.5f);
    wave.cubicTo (4.0f, -4.0f, 10.0f, -4.0f, 14.0f, 4.5f);
    wave.cubicTo (18.0f, 13.0f, 24.0f, 13.0f, 28.0f, 4.5f);

    for (int column = 0; column < columns.size(); ++column)
    {
        // The active column is both pressed and toggled on. The long-text column shrinks the
        // wrapper and the cell together, so the label must fit in 80.
        auto cell =
            std::make_unique<SheetCell> (column == longText ? "A LABEL LONGER THAN ITS CELL" : "EXP", column == hover,
                                         column == active, column == active, column == focused, column != disabled);

        if (column == longText)
        {
            cell->setSize (80, 44);
            cell->cell.setSize (80, 44);
        }

        sheet.place (5, column, std::move (cell));

        auto iconCell = std::make_unique<SheetCell> ("SINE", column == hover, column == active, column == active,
                                                     column == focused, column != disabled);
        iconCell->cell.setIcon (wave, { 0.0f, 0.0f, 28.0f, 9.0f });

        if (column == longText)
        {
            iconCell->setSize (100, 30);
            iconCell->cell.setSize (100, 30);
        }

        sheet.place (6, column, std::move (iconCell));
    }

    // Field boxes with a chip and a toggle.
    auto& subRouting = dynamic_cast<juce::AudioParameterChoice&> (*tree.getParameter ("subRouting"));
    // FieldBox and SegmentField receive raw pointers to their content, so this vector keeps the
    // chips and toggles alive through the render.
    std::vector<std::unique_ptr<juce::Component>> contents;

    for (int column : { (int) normal, (int) disabled, (int) longText })
    {
        auto chip = std::make_unique<ValueChip> (tree, "noiseLevel", juce::String());
        auto box = std::make_unique<FieldBox> (column == longText ? "A CAPTION MUCH WIDER THAN ITS BOX" : "LEVEL");
        box->setCompact (true);
        box->setSize (120, 66);
        box->setContent (chip.get());
        box->setEnabled (column != disabled);
        contents.push_back (std::move (chip));
        sheet.place (7, column, std::move (box));

        auto toggle = std::make_unique<SegToggle> (subRouting, juce::StringArray { "DRV", "CLN" });
        toggle->setGap (4);
        auto field = std::make_unique<SegmentField> (column == longText ? "ROUTE BEFORE OR AFTER THE DRIVE" : "ROUTE",
                                                     toggle.get());
        field->setCompact (true);
        field->setSize (juce::jmin (toggle->getWidth(), 150), 66);
        field->setEnabled (column != disabled);
        contents.push_back (std::move (toggle));
        sheet.place (8, column, std::move (field));
    }

    for (int row : { 7, 8 })
        for (int column : { (int) hover, (int) active, (int) focused })
            sheet.note (row, column, "as its content");

    // Route switches.
    for (int column = 0; column < columns.size(); ++column)
    {
        const auto isLong = column == longText;
        // The active column binds stereoWidth and the long column glideTime. All other columns
        // bind noiseRouting, the one the pixel check reads in column 0.
        auto route = std::make_unique<SheetRoute> (
            tree, isLong ? "glideTime" : (column == active ? "stereoWidth" : "noiseRouting"), 1,
            RouteSwitch::Position { isLong ? "BEFORE THE FILTER" : "PRE", "Noise before the filter." },
            RouteSwitch::Position { "POST", "Noise after the filter." });
        if (column == hover)
            enter (*route);
        if (column == active)
            route->mouseDown (mouseEventAt (*route, { 60.0f, 22.0f }, leftButton()));
        route->focus = column == focused;
        route->setEnabled (column != disabled);
        sheet.place (9, column, std::move (route));
    }

    // Enable dots: on and off.
    for (int column : { (int) normal, (int) active, (int) disabled })
    {
        // The active column binds legato to show the dot off, as its note says.
        auto dot = std::make_unique<EnableDot> (tree, column == active ? "legato" : "filterEnabled", "Filter enable",
                                                "Enable filter.");
        dot->setSize (28, 22);
        dot->setEnabled (column != disabled);
        sheet.place (10, column, std::move (dot));
    }

    sheet.note (10, active, "\n\n\noff");
    sheet.note (10, hover, "no hover look");
    sheet.note (10, focused, "no focus look");

    // Close buttons.
    for (int column : { (int) normal, (int) active, (int) disabled, (int) longText })
    {
        auto close = std::make_unique<juce::TextButton> (
            column == longText ? "Clear modulation slot" : juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x95")));
        styleCloseButton (*close, Palette::text.secondary, Palette::text.primary);
        close->setSize (column == longText ? 90 : 24, 24);
        close->setEnabled (column != disabled);
        // The toggled-on state stands in for the pressed look in the active column.
        close->setToggleState (column == active, juce::dontSendNotification);
        sheet.place (11, column, std::move (close));
    }

    sheet.note (11, hover, "mouse / focus: JUCE's");
    sheet.note (11, focused, "mouse / focus: JUCE's");

    // Rendered at scale 2, so sheet coordinates double in the image.
    const auto image = renderComponent (sheet, Palette::bg.surface, 2.0f);
    const auto file = writeArtefactPng (image, "controls-sheet.png");
    EXPECT_TRUE (file.existsAsFile());

    // The route switch at 37 % draws its inner box in the selection colour.
    const auto routeCentre =
        juce::Point<int> (labelWidth + columnWidth / 2, headerHeight + 9 * rowHeight + rowHeight / 2);
    EXPECT_GT (pixelsNear (image, juce::Rectangle<int> (routeCentre.x * 2 - 70, routeCentre.y * 2 - 30, 140, 60),
                           Palette::accent.selection, 6),
               100);

    // Clears the look before lookAndFeel goes out of scope, then drains the messages the controls
    // have queued.
    sheet.setLookAndFeel (nullptr);
    ProcessorHarness::drainMessages();
}
