#include "shared/Palette.h"
#include "ui/look/Typography.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/PixelChecks.h"

#include <functional>
#include <iterator>
#include <stdexcept>

using namespace vorlans;
using vorlans::ui::Editor;
using vorlans::ui::views::SingleCanvasView;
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

    for (int y = fromY * scale; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixelNear (image.getPixelAt (x, y), colour, 16))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

    return { area.getX() / scale, area.getY() / scale, (area.getRight() + scale - 1) / scale - area.getX() / scale,
             (area.getBottom() + scale - 1) / scale - area.getY() / scale };
}

struct EditorValueEntry : EditorFixture
{
    void setPlain (const juce::String& id, float value)
    {
        auto* parameter = processor().apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        edit (id, parameter->convertTo0to1 (value));
        ProcessorHarness::drainMessages();
    }
};
} // namespace

TEST_F (EditorValueEntry, EveryEntryCoversItsValueAndHoldsItsWidestTextInItsOwnUnits)
{
    auto& e = open();
    auto& page = findChild<SingleCanvasView> (e, "canvas");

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
        for (auto* child : findChild<juce::Component> (e, "header").getChildren())
            if (auto* chip = dynamic_cast<ValueChip*> (child))
                if (chip->getParameter() != nullptr && chip->getParameter()->paramID == id)
                    return *chip;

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
    juce::Image sheet (juce::Image::ARGB, columns * 160, 160, true);
    juce::Graphics (sheet).fillAll (Palette::bg.ground);
    int column = 0;
    auto& content = findChild<juce::Component> (e, "content");

    for (const auto& c : cases)
    {
        setPlain (c.parameterId, c.widestValue);
        const auto shown = c.shown();
        const auto valueText = content.getLocalArea (c.control, areaOfColour (*c.control, c.textColour, c.textFromY));
        ASSERT_FALSE (valueText.isEmpty()) << c.name;

        c.openEntry();
        auto* entry = c.entry();
        ASSERT_NE (entry, nullptr) << c.name;

        EXPECT_EQ (entry->getText(), shown) << c.name << ": starts with the text shown";
        EXPECT_EQ (entry->getParentComponent(), &content) << c.name << ": on the design surface";
        const auto box = entry->getBounds();
        EXPECT_TRUE (content.getLocalBounds().contains (box)) << c.name;
        EXPECT_TRUE (box.contains (valueText))
            << c.name << ": covers " << valueText.toString() << ", is " << box.toString();

        const auto textHeight = (int) std::ceil (entry->getFont().getHeight());
        EXPECT_GE (box.getHeight(), textHeight + entry->getBorder().getTopAndBottom() + 2 * entry->getTopIndent())
            << c.name;
        const auto inside = box.getWidth() - entry->getBorder().getLeftAndRight() - 2 * entry->getLeftIndent();
        EXPECT_GT ((float) inside, entry->getFont().getStringWidthFloat (shown)) << c.name << ": " << shown;
        EXPECT_GE (entry->getFont().getHeight(), ui::minimumTextHeight) << c.name;
        EXPECT_EQ (entry->getJustificationType().getOnlyHorizontalFlags(), juce::Justification::horizontallyCentred)
            << c.name << ": centred like every entry";

        if (c.confined)
        {
            const auto chip = content.getLocalArea (c.control, c.control->getLocalBounds());
            EXPECT_TRUE (chip.contains (box)) << c.name << ": the entry " << box.toString() << " leaves its chip "
                                              << chip.toString() << " and covers what lies beside it";
        }

        const auto around = box.getUnion (valueText).expanded (40, 60).constrainedWithin (content.getLocalBounds());
        juce::Graphics g (sheet);
        g.drawImageAt (content.createComponentSnapshot (around).rescaled (juce::jmin (160, around.getWidth()),
                                                                          juce::jmin (160, around.getHeight())),
                       160 * column++, 0);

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
    edit ("lfo1Rate", 3.0f / 9.0f);
    const auto before = parameter->getValue();
    ASSERT_EQ (rate.getValueText(), "1/4");

    // Return on the text as shown leaves the exact value alone.
    rate.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_NE (rate.getValueEditor(), nullptr);
    EXPECT_EQ (rate.getValueEditor()->getText(), "1/4");
    rate.getValueEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (parameter->getValue(), before);

    rate.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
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
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), 2.5f, 1.0e-4f);
}

TEST_F (EditorValueEntry, EveryChipShowsItsValuesWholeAndNeverBelowTheSmallestTextSize)
{
    auto& e = open();
    auto& content = findChild<juce::Component> (e, "content");
    std::vector<ValueChip*> chips;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* chip = dynamic_cast<ValueChip*> (&c); chip != nullptr && chip->getParameter() != nullptr)
            chips.push_back (chip);

        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (content);
    ASSERT_GE (chips.size(), 8u) << "the header's two, two on each oscillator card, two on the sub and noise strip";

    const auto fullSize = ui::fontForRole (ui::TypeRole::value).getHeight();
    // The chips at their defaults in the upper row, just above the bottom of their ranges below.
    constexpr int cell = 150;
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

            if (normalised == parameter.getDefaultValue())
            {
                EXPECT_FLOAT_EQ (font.getHeight(), fullSize) << name << " at its default, " << text;
                g.drawImageAt (chip->createComponentSnapshot (chip->getLocalBounds(), true, 1.5f), cell * column, 0);
            }

            EXPECT_GE (font.getHeight(), ui::minimumTextHeight) << name << ": " << text;
            EXPECT_LE (font.getStringWidthFloat (text), (float) chip->getWidth() - 4.0f)
                << name << ": " << text << " runs out of its chip";
        }

        edit (parameter.paramID, 0.001f);
        ProcessorHarness::drainMessages();
        g.drawImageAt (chip->createComponentSnapshot (chip->getLocalBounds(), true, 1.5f), cell * column, cell);
        ++column;
    }

    writeArtefactPng (sheet, "value-chips-default-and-widest.png");
}
