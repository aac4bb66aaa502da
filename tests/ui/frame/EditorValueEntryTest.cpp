/*
 * Tests the editor's inline value entry: how it opens on knobs, chips, the drive thumbnail and the
 * tempo display, where it sits and how large it is, and how typed text is read back into parameter
 * values. Each test opens the editor and finds widgets by child path. It drives them the way a
 * user does, with Return or a double-click, commits with Return and reads the stored value back
 * through the parameter's own range. Messages are drained after every change so that widget text
 * reflects the parameter before it is checked. Two tests also write PNG sheets of snapshots as
 * artefacts.
 */
#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/widgets/displays/AdsrRow.h"
#include "ui/widgets/displays/DriveThumbnail.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"

#include <functional>
#include <iterator>
#include <stdexcept>

using namespace vorlans;
using vorlans::ui::Editor;
using vorlans::ui::Header;
using vorlans::ui::views::SingleCanvasView;
using vorlans::ui::widgets::AdsrRow;
using vorlans::ui::widgets::DriveThumbnail;
using vorlans::ui::widgets::KnobWidget;
using vorlans::ui::widgets::OscCard;
using vorlans::ui::widgets::SourceUtilityStrip;
using vorlans::ui::widgets::ValueChip;

namespace
{
/** The smallest rectangle around the pixels of the component's own picture, from a height
    down, that show the colour: where its value text is drawn. Painted four times as large,
    so that the strokes of small text reach their colour. */
juce::Rectangle<int> areaOfColour (juce::Component& component, juce::Colour colour, int fromY)
{
    constexpr int scale = 4;
    const auto image = renderComponent (component, Palette::bg.surface, (float) scale);
    juce::Rectangle<int> area;

    // fromY is given in component units, so it is multiplied by the render scale to start the scan
    // at the same height in the enlarged image.
    for (int y = fromY * scale; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixelNear (image.getPixelAt (x, y), colour, 16))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

    // Left and top are floored and right and bottom are rounded up, so the result covers every
    // matching pixel. For example, pixels from x 9 to 13 give right 14: x = 9/4 = 2 and right =
    // (14+3)/4 = 4, so the width is 2. With no match the area stays empty and the result is an
    // empty rectangle.
    return { area.getX() / scale, area.getY() / scale, (area.getRight() + scale - 1) / scale - area.getX() / scale,
             (area.getBottom() + scale - 1) / scale - area.getY() / scale };
}

// Fixture that adds setPlain, which sets a parameter by its displayed value rather than its
// normalised one.
struct EditorValueEntry : EditorFixture
{
    void setPlain (const juce::String& id, float value)
    {
        // The id is printed when the lookup fails, so a misspelt parameter id names itself in the
        // failure.
        auto* parameter = processor().apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // The plain value goes through the parameter's own range, so callers give values in its
        // stored unit, such as dB or seconds.
        edit (id, parameter->convertTo0to1 (value));
        // Draining lets queued UI updates land before the caller reads widget text.
        ProcessorHarness::drainMessages();
    }
};
} // namespace

// For each control, sets a value with wide text, finds where that text is painted, then opens the
// entry. It checks that the entry starts with the shown text, covers it, fits the text and meets
// the minimum text size.
TEST_F (EditorValueEntry, EveryEntryCoversItsValueAndHoldsItsWidestTextInItsOwnUnits)
{
    auto& e = open();
    auto& page = findChild<SingleCanvasView> (e, "canvas");

    // One control under test, with closures that open its entry, fetch it and read the text it
    // currently shows.
    struct Case
    {
        const char* name;
        const char* parameterId;
        float widestValue;
        juce::Component* control;
        juce::Colour textColour;
        // Where the search for the value's text starts: below a knob's dial and its pointer.
        int textFromY;
        std::function<void()> openEntry;
        std::function<juce::TextEditor*()> entry;
        std::function<juce::String()> shown;
        // A chip's entry keeps inside the chip, centred; a knob's may reach past the knob.
        bool confined;
    };

    const auto knobCase = [] (const char* name, const char* id, float value, KnobWidget& knob) -> Case
    {
        // The text search starts below the dial. It starts at the smallest of the knob's width,
        // height and its variant's box size, so the dial square is skipped even when the knob is
        // smaller than its metrics.
        const auto metrics = KnobWidget::metricsFor (knob.getSizeVariant());
        return { name,
                 id,
                 value,
                 &knob,
                 Palette::text.primary,
                 juce::jmin (knob.getWidth(), knob.getHeight(), metrics.box),
                 [&knob] { knob.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); },
                 [&knob] { return knob.getValueEditor(); },
                 [&knob] { return knob.getValueText(); },
                 false };
    };
    const auto chipCase = [] (const char* name, const char* id, float value, ValueChip& chip) -> Case
    {
        // A chip's text can be anywhere in it, so the search starts at the top, in the control
        // text colour.
        return { name,
                 id,
                 value,
                 &chip,
                 Palette::control.text,
                 0,
                 [&chip] { chip.openValueEditor(); },
                 [&chip] { return chip.getValueEditor(); },
                 [&chip] { return chip.getValueText(); },
                 true };
    };

    auto& lfo = page.getLfoCard();
    auto& osc = findChild<OscCard> (page, "osc1");
    auto& sources = findChild<SourceUtilityStrip> (page, "subAndNoise");
    const auto headerChip = [&e] (const char* id) -> ValueChip&
    {
        // Only the header's direct children are scanned, for a ValueChip bound to the given
        // parameter id.
        for (auto* child : findChild<juce::Component> (e, "header").getChildren())
            if (auto* chip = dynamic_cast<ValueChip*> (child))
                if (chip->getParameter() != nullptr && chip->getParameter()->paramID == id)
                    return *chip;

        // Throwing fails the test with the id named, instead of returning a reference to nothing.
        throw std::runtime_error (std::string ("no header chip for ") + id);
    };

    const Case cases[] = {
        knobCase ("LFO RATE", "lfo1Rate", 12.5f, findChild<KnobWidget> (lfo, "rate")),
        knobCase ("LFO DEPTH", "lfo1Depth", 1.0f, findChild<KnobWidget> (lfo, "depth")),
        knobCase ("OSC DCW", "osc1DcwDepth", 1.0f, findChild<KnobWidget> (osc, "dcw")),
        knobCase ("OSC LEVEL", "osc1Level", -47.5f, findChild<KnobWidget> (osc, "level")),
        chipCase ("SEMI", "osc1Semitone", -12.0f, findChild<ValueChip> (osc, "semitone")),
        chipCase ("FINE", "osc1Fine", -37.0f, findChild<ValueChip> (osc, "fine")),
        chipCase ("SUB LEVEL", "subLevel", -119.5f, findChild<ValueChip> (sources, "subLevel")),
        chipCase ("NOISE LEVEL", "noiseLevel", -89.5f, findChild<ValueChip> (sources, "noiseLevel")),
        chipCase ("GLIDE", "glideTime", 0.995f, headerChip ("glideTime")),
        chipCase ("MASTER", "outputGain", -59.5f, headerChip ("outputGain")),
    };

    constexpr int columns = (int) std::size (cases);
    // The sheet has one 160 px square column per case.
    juce::Image sheet (juce::Image::ARGB, columns * 160, 160, true);
    juce::Graphics (sheet).fillAll (Palette::bg.ground);
    int column = 0;
    auto& content = findChild<juce::Component> (e, "content");

    for (const auto& c : cases)
    {
        // The value text is located before the entry opens, since the entry then covers it and the
        // pixel search would find the entry instead.
        setPlain (c.parameterId, c.widestValue);
        const auto shown = c.shown();
        // The text area is found in the control's coordinates and mapped into content coordinates,
        // where the entry's bounds are given.
        const auto valueText = content.getLocalArea (c.control, areaOfColour (*c.control, c.textColour, c.textFromY));
        ASSERT_FALSE (valueText.isEmpty()) << c.name;

        c.openEntry();
        auto* entry = c.entry();
        ASSERT_NE (entry, nullptr) << c.name;

        EXPECT_EQ (entry->getText(), shown) << c.name << ": starts with the text shown";
        // The entry must be a child of the content component, not of the control, so it can reach
        // past a knob.
        EXPECT_EQ (entry->getParentComponent(), &content) << c.name << ": on the design surface";
        const auto box = entry->getBounds();
        EXPECT_TRUE (content.getLocalBounds().contains (box)) << c.name;
        EXPECT_TRUE (box.contains (valueText))
            << c.name << ": covers " << valueText.toString() << ", is " << box.toString();

        // The box must fit the font height rounded up plus the border and the top indent on both
        // sides. For example, a font of 13.2 gives 14, and with a border of 1+1 and an indent of 4
        // the box needs a height of at least 24.
        const auto textHeight = (int) std::ceil (entry->getFont().getHeight());
        EXPECT_GE (box.getHeight(), textHeight + entry->getBorder().getTopAndBottom() + 2 * entry->getTopIndent())
            << c.name;
        // The usable width leaves out the left and right border and the left indent on both sides.
        // The shown text must be strictly narrower than that.
        const auto inside = box.getWidth() - entry->getBorder().getLeftAndRight() - 2 * entry->getLeftIndent();
        EXPECT_GT ((float) inside, entry->getFont().getStringWidthFloat (shown)) << c.name << ": " << shown;
        EXPECT_GE (entry->getFont().getHeight(), ui::minimumTextHeight) << c.name;
        EXPECT_EQ (entry->getJustificationType().getOnlyHorizontalFlags(), juce::Justification::horizontallyCentred)
            << c.name << ": centred like every entry";

        if (c.confined)
        {
            // The chip's own bounds are mapped into content coordinates so they can be compared
            // with the entry box.
            const auto chip = content.getLocalArea (c.control, c.control->getLocalBounds());
            EXPECT_TRUE (chip.contains (box)) << c.name << ": the entry " << box.toString() << " leaves its chip "
                                              << chip.toString() << " and covers what lies beside it";
        }

        // The snapshot covers the entry and the text plus 40 px beside and 60 px above and below,
        // clipped to the content. It is then scaled to at most 160 in each direction
        // independently, so its aspect may change.
        const auto around = box.getUnion (valueText).expanded (40, 60).constrainedWithin (content.getLocalBounds());
        juce::Graphics g (sheet);
        g.drawImageAt (content.createComponentSnapshot (around).rescaled (juce::jmin (160, around.getWidth()),
                                                                          juce::jmin (160, around.getHeight())),
                       160 * column++, 0);

        // Escape closes the entry without committing, and draining ensures no entry is left open
        // for the next case.
        entry->onEscapeKey();
        ProcessorHarness::drainMessages();
    }

    writeArtefactPng (sheet, "editor-value-entries.png");
}

TEST_F (EditorValueEntry, TheSyncedRateTakesADivisionAndAnUnchangedTextMovesNothing)
{
    auto& e = open();
    auto& rate = findChild<KnobWidget> (findChild<SingleCanvasView> (e, "canvas").getLfoCard(), "rate");
    auto* parameter = processor().apvts.getParameter ("lfo1Rate");
    setPlain ("lfo1Sync", 1.0f);
    // In sync mode a normalised value of 3/9 is the same step that division (3) uses in the last
    // test, which the knob shows as 1/4.
    edit ("lfo1Rate", 3.0f / 9.0f);
    // The raw normalised value is kept so that the unchanged commit can be compared exactly, not
    // within a tolerance.
    const auto before = parameter->getValue();
    ASSERT_EQ (rate.getValueText(), "1/4");

    // Return on the text as shown leaves the exact value alone.
    rate.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_NE (rate.getValueEditor(), nullptr);
    EXPECT_EQ (rate.getValueEditor()->getText(), "1/4");
    // Committing the text unchanged must leave the value as it was, even though the text 1/4 is
    // coarser than the stored value.
    rate.getValueEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (parameter->getValue(), before);

    rate.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // setText with notification acts as typing, and Return on the editor commits it.
    rate.getValueEditor()->setText ("1/16", true);
    rate.getValueEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (rate.getValueText(), "1/16");

    // A number with its unit still sets hertz, in sync mode as in free mode.
    setPlain ("lfo1Sync", 0.0f);
    rate.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    rate.getValueEditor()->setText ("2.5 Hz", true);
    rate.getValueEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ProcessorHarness::drainMessages();
    // The stored value is turned back into hertz through the parameter's range and compared within
    // 1e-4.
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), 2.5f, 1.0e-4f);
}

TEST_F (EditorValueEntry, EveryChipShowsItsValuesWholeAndNeverBelowTheSmallestTextSize)
{
    auto& e = open();
    auto& content = findChild<juce::Component> (e, "content");
    std::vector<ValueChip*> chips;
    // Walks the whole component tree below the content and collects every ValueChip that is bound
    // to a parameter.
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* chip = dynamic_cast<ValueChip*> (&c); chip != nullptr && chip->getParameter() != nullptr)
            chips.push_back (chip);

        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (content);
    ASSERT_GE (chips.size(), 8u) << "the header's two, two on each oscillator card, two on the sub and noise strip";

    // The value role's font height is the full size a chip must use at its default.
    const auto fullSize = ui::fontForRole (ui::TypeRole::value).getHeight();
    // The chips at their defaults in the upper row, just above the bottom of their ranges below.
    constexpr int cell = 150;
    // The top row of the sheet shows each chip at its default and the bottom row shows it at a
    // normalised value of 0.001, one column per chip.
    juce::Image sheet (juce::Image::ARGB, cell * (int) chips.size(), 2 * cell, true);
    juce::Graphics g (sheet);
    g.fillAll (Palette::bg.surface);
    int column = 0;

    for (auto* chip : chips)
    {
        auto& parameter = *chip->getParameter();
        const auto name = chip->getChipName();

        // At its default a chip shows its value at the size every value on the page has,
        // and anywhere in its range not smaller than the smallest text, and whole.
        for (const auto normalised : { parameter.getDefaultValue(), 0.0f, 0.001f, 0.5f, 1.0f })
        {
            edit (parameter.paramID, normalised);
            ProcessorHarness::drainMessages();
            const auto font = chip->getValueFont();
            const auto text = chip->getValueText();

            // An exact float comparison works here because the loop value is the default itself,
            // not a value derived from it.
            if (normalised == parameter.getDefaultValue())
            {
                EXPECT_FLOAT_EQ (font.getHeight(), fullSize) << name << " at its default, " << text;
                g.drawImageAt (chip->createComponentSnapshot (chip->getLocalBounds(), true, 1.5f), cell * column, 0);
            }

            EXPECT_GE (font.getHeight(), ui::minimumTextHeight) << name << ": " << text;
            // The text must fit within the chip's width less 4 px, so it is shown whole and not
            // clipped.
            EXPECT_LE (font.getStringWidthFloat (text), (float) chip->getWidth() - 4.0f)
                << name << ": " << text << " runs out of its chip";
        }

        // The chip is set back to just above the bottom of its range for the lower-row snapshot.
        edit (parameter.paramID, 0.001f);
        ProcessorHarness::drainMessages();
        g.drawImageAt (chip->createComponentSnapshot (chip->getLocalBounds(), true, 1.5f), cell * column, cell);
        ++column;
    }

    writeArtefactPng (sheet, "value-chips-default-and-widest.png");
}

TEST_F (EditorValueEntry, ABareNumberIsReadInTheUnitTheControlShows)
{
    auto& e = open();
    auto& page = findChild<SingleCanvasView> (e, "canvas");
    auto& header = findChild<Header> (e, "header");
    auto& tree = processor().apvts;

    // Each control kind opens its entry the way a user does, takes the text and commits it
    // with Return. The text the entry opened with comes back.
    const auto typeInto = [] (std::function<void()> open, std::function<juce::TextEditor*()> entry)
    {
        // Returns a typer that opens the entry, records its opening text, replaces the text,
        // commits with Return and drains.
        return [open, entry] (const juce::String& text)
        {
            open();
            auto* field = entry();

            if (field == nullptr)
                return juce::String ("(no entry)");

            const auto opened = field->getText();
            field->setText (text, true);
            field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            ProcessorHarness::drainMessages();
            return opened;
        };
    };
    const auto knob = [&typeInto] (KnobWidget& k)
    {
        return typeInto ([&k] { k.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); },
                         [&k] { return k.getValueEditor(); });
    };
    const auto chip = [&typeInto] (ValueChip& c)
    {
        return typeInto (
            [&c] {
                // A double-click at (20, 20) with a click count of 2 opens a chip's entry.
                c.mouseDoubleClick (mouseEventAt (c, { 20.0f, 20.0f }, leftButton(), 2));
            },
            [&c] { return c.getValueEditor(); });
    };
    const auto envelopeKnob = [&page] (const char* card, int index) -> KnobWidget&
    { return findChild<AdsrRow> (page, juce::String (card) + "/envelope/knobs").getKnob (index); };

    auto& thumbnail = findChild<DriveThumbnail> (page, "drive/thumbnail");
    const auto typeIntoThumbnail = typeInto (
        [&thumbnail] {
            thumbnail.mouseDoubleClick (mouseEventAt (thumbnail, { 20.0f, 10.0f }, leftButton(), 2));
        },
        [&thumbnail] { return thumbnail.getEditor(); });
    const auto typeIntoTempo = typeInto ([&header] { header.tempoDisplay.openEditor(); },
                                         [&header] { return header.tempoDisplay.getInlineEditor(); });

    // A chip on a choice, which the editor does not show: it takes the names it shows.
    ValueChip octaveChip (tree, "octave", "OCT");
    ValueChip waveChip (tree, "osc1Wave", "WAVE");

    const auto division = [&tree] (int index)
    { return (double) tree.getParameter ("lfo1Rate")->convertFrom0to1 ((float) index / 9.0f); };

    // One typed entry: before is set first, shown is the expected opening text, and expected is
    // the stored plain value after typed is committed.
    struct Row
    {
        const char* control;
        const char* parameterId;
        double before;
        const char* shown;
        const char* typed;
        double expected;
        std::function<juce::String (const juce::String&)> type;
        bool synced = false;
    };

    // Each row expects a bare number to be read in the unit the control shows, and a typed unit to
    // override that. A number naming no division or item keeps the value set before.
    const Row rows[] = {
        // Percent, stored as a fraction.
        { "DCW knob", "osc1DcwDepth", 0.22, "22 %", "35", 0.35, knob (findChild<KnobWidget> (page, "osc1/dcw")) },
        { "RESO knob", "filterReso", 0.22, "22 %", "35", 0.35,
          knob (findChild<KnobWidget> (page, "filter/resonance")) },
        { "sustain knob", "ampSustain", 0.22, "22 %", "35", 0.35, knob (envelopeKnob ("ampEnvelope", 2)) },
        { "DCW knob, unit typed", "osc1DcwDepth", 0.22, "22 %", "35 %", 0.35,
          knob (findChild<KnobWidget> (page, "osc1/dcw")) },
        // Times, stored in seconds, shown in milliseconds below one second.
        { "decay knob in ms", "filterDecay", 0.5, "500 ms", "250", 0.25, knob (envelopeKnob ("filter", 1)) },
        { "decay knob in s", "filterDecay", 1.5, "1.5 s", "2", 2.0, knob (envelopeKnob ("filter", 1)) },
        { "decay knob, other unit typed", "filterDecay", 0.5, "500 ms", "1.2 s", 1.2,
          knob (envelopeKnob ("filter", 1)) },
        // A number too large for seconds is in the milliseconds the knob shows lower down.
        { "decay knob in s, ms-sized number", "filterDecay", 1.5, "1.5 s", "250", 0.25,
          knob (envelopeKnob ("filter", 1)) },
        { "decay knob in s, s typed", "filterDecay", 1.5, "1.5 s", "250 s", 4.0, knob (envelopeKnob ("filter", 1)) },
        { "GLIDE chip in ms", "glideTime", 0.1, "100 ms", "40", 0.04, chip (header.glideChip) },
        { "GLIDE chip in s", "glideTime", 1.2, "1.20 s", "1.5", 1.5, chip (header.glideChip) },
        { "GLIDE chip in s, ms-sized number", "glideTime", 1.2, "1.20 s", "40", 0.04, chip (header.glideChip) },
        // Hertz, shown in kilohertz from 1 kHz on.
        { "CUTOFF knob in Hz", "filterCutoff", 500.0, "500 Hz", "440", 440.0,
          knob (findChild<KnobWidget> (page, "filter/cutoff")) },
        { "CUTOFF knob in kHz", "filterCutoff", 2000.0, "2.0 kHz", "1.5", 1500.0,
          knob (findChild<KnobWidget> (page, "filter/cutoff")) },
        { "CUTOFF knob in kHz, Hz-sized number", "filterCutoff", 2000.0, "2.0 kHz", "500", 500.0,
          knob (findChild<KnobWidget> (page, "filter/cutoff")) },
        { "free RATE knob", "lfo1Rate", 1.0, "1.00 Hz", "4", 4.0, knob (findChild<KnobWidget> (page, "lfo/rate")) },
        // Decibels, the stored unit.
        { "LEVEL knob", "osc1Level", 0.0, "0.0 dB", "-6", -6.0, knob (findChild<KnobWidget> (page, "osc1/level")) },
        { "MASTER chip", "outputGain", -6.0, "-6.0 dB", "-12", -12.0, chip (header.masterChip) },
        { "SUB LEVEL chip", "subLevel", -12.0,
          "\xe2\x88\x92"
          "12.0 dB",
          "-20", -20.0, chip (findChild<ValueChip> (page, "subAndNoise/subLevel")) },
        { "drive display", "drive", 0.0, "0.0", "6", 6.0, typeIntoThumbnail },
        // Semitones and cents.
        { "SEMI chip", "osc1Semitone", 0.0, "0 st", "7", 7.0, chip (findChild<ValueChip> (page, "osc1/semitone")) },
        { "ENV AMT knob", "filterEnvAmount", 0.0, "0.0 st", "12", 12.0,
          knob (findChild<KnobWidget> (page, "filter/envelopeAmount")) },
        { "FINE chip", "osc1Fine", 0.0, "0.0 \xc2\xa2", "-20", -20.0, chip (findChild<ValueChip> (page, "osc1/fine")) },
        { "DETUNE knob in cents", "osc2Detune", 0.0, "0 ct", "25", 25.0,
          knob (findChild<KnobWidget> (page, "oscLink/detune")) },
        // Degrees and beats per minute.
        { "PHASE knob", "osc2PhaseOffset", 0.0, "0\xc2\xb0", "90", 90.0,
          knob (findChild<KnobWidget> (page, "oscLink/phase")) },
        { "tempo display", "lfoSyncBpm", 120.0, "120.0", "128.5", 128.5, typeIntoTempo },
        // Divisions and choices: a number names the division or item it reads as.
        { "synced RATE knob", "lfo1Rate", division (3), "1/4", "16", division (7),
          knob (findChild<KnobWidget> (page, "lfo/rate")), true },
        { "synced RATE knob, no division", "lfo1Rate", division (3), "1/4", "5", division (3),
          knob (findChild<KnobWidget> (page, "lfo/rate")), true },
        { "choice chip", "octave", 2.0, "0", "1", 3.0, chip (octaveChip) },
        { "choice chip by name", "osc1Wave", 0.0, "SAW", "pwm", 8.0, chip (waveChip) },
        { "choice chip, no such item", "osc1Wave", 0.0, "SAW", "2", 0.0, chip (waveChip) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.control);
        // Sync mode is set on every row because an earlier row may have left it on. Synced rows
        // read the rate as divisions and the others read it as hertz.
        setChoice ("lfo1Sync", row.synced ? 1 : 0);
        setPlain (row.parameterId, (float) row.before);

        auto* parameter = tree.getParameter (row.parameterId);
        // The expected opening text is read as UTF-8 so that rows with non-ASCII shown text
        // compare correctly.
        EXPECT_EQ (row.type (row.typed), juce::String (juce::CharPointer_UTF8 (row.shown))) << "the entry opens on";

        const auto stored = (double) parameter->convertFrom0to1 (parameter->getValue());
        // The tolerance is 1e-3 relative with a floor of 1e-3 absolute. An expected 1500 allows
        // 1.5, and 0.35 allows 0.001.
        EXPECT_NEAR (stored, row.expected, 1.0e-3 * juce::jmax (1.0, std::abs (row.expected)))
            << "'" << row.typed << "' over '" << row.shown << "'";
    }
}
