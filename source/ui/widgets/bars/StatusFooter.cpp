/*
 * Draws the editor's bottom bar as five fixed columns, each a caption with a value under it, and
 * owns the button that toggles the matrix. The setters store a figure and pass the area of the
 * column that shows it, so only that column is redrawn. The matrix flag lives both in matrixOpen
 * and in the button's toggle state; the click handler and setMatrixOpen always change the two
 * together and without notification. paint reads only the stored fields and the static formatters,
 * so the setters can be called in any order.
 */
#include "ui/widgets/bars/StatusFooter.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/RepaintOnChange.h"
#include "ui/look/Typography.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace vorlans::ui::widgets
{
namespace
{
// One column: its left edge and width in the footer's coordinates, the caption drawn at its top,
// and the justification used for both caption and value.
struct Section
{
    int x, width;
    const char* caption;
    juce::Justification justification;
};

// Columns on the editor's 108-pixel pitch, in the footer's own coordinates.
const Section matrixSection { 0, 204, "MOD MATRIX", juce::Justification::centredLeft };
// Each column starts on a multiple of 108 and leaves a 12-pixel gap before the next: routing runs
// 216 to 636, and the status column ends at 1284.
const Section routingSection { 216, 420, "ROUTING", juce::Justification::centredLeft };
const Section voiceSection { 648, 312, "VOICE", juce::Justification::centredLeft };
const Section systemSection { 972, 204, "SYSTEM", juce::Justification::centredRight };
const Section statusSection { 1188, 96, "STATUS", juce::Justification::centredRight };

// Vertical offsets of the caption row, the value row and the sample-rate line under the CPU value;
// paint clamps each row's height at zero, so a short footer cuts the rows off instead of drawing
// with a negative height.
constexpr int captionTop = 8;
constexpr int valueTop = 30;
constexpr int rateTop = 74;
// At or above this percentage the CPU value turns to the warning colour; setCpuLoad also repaints
// when a new load crosses it.
constexpr float warnLoad = 20.0f;

/** The readout's number as cpuText writes it, without building a string. */
std::array<char, 32> cpuDigits (float percent)
{
    // The same "%.1f" format as cpuText, so equal arrays mean equal readouts; the buffer starts
    // zeroed, so the bytes after the terminator compare equal too. Example: 3.24 and 3.21 both
    // give "3.2", and no repaint follows.
    std::array<char, 32> digits {};
    std::snprintf (digits.data(), digits.size(), "%.1f", (double) percent);
    return digits;
}
} // namespace

StatusFooter::FooterButton::FooterButton (const juce::String& buttonText)
    : MainButtonOnly<juce::Button> (buttonText)
{
    // The click itself never flips the state: onClick sets it from matrixOpen, so the button
    // cannot drift from the flag.
    setClickingTogglesState (false);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void StatusFooter::FooterButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                              bool shouldDrawButtonAsDown)
{
    drawChip (g, getLocalBounds().toFloat(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, getToggleState(),
              showsFocusRing (*this), isEnabled());

    g.setFont (fontForRole (TypeRole::micro));
    // The toggle state, set from the matrix flag, also picks the text colour, so an open matrix
    // shows in the accent text.
    g.setColour (getToggleState() ? Palette::accent.primaryText : Palette::text.secondary);
    g.drawText (getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}

StatusFooter::StatusFooter (juce::AudioProcessorValueTreeState&)
{
    // The flag is flipped and the button synced before onToggleMatrix runs, so a callback that
    // reads isMatrixOpen already sees the new state.
    matrixButton.onClick = [this]
    {
        matrixOpen = ! matrixOpen;
        matrixButton.setToggleState (matrixOpen, juce::dontSendNotification);
        repaint();

        if (onToggleMatrix)
            onToggleMatrix();
    };

    matrixButton.setTooltip ("Open or close the modulation matrix");
    matrixButton.setComponentID ("matrix");
    addAndMakeVisible (matrixButton);
}

StatusFooter::~StatusFooter() = default;

// A column's rectangle at the footer's full height, used as the dirty area for a repaint.
juce::Rectangle<int> StatusFooter::sectionArea (int sectionX, int sectionWidth) const
{
    return { getLocalBounds().getX() + sectionX, getLocalBounds().getY(), sectionWidth, getHeight() };
}

void StatusFooter::setSampleRate (double hz)
{
    assignAndRepaint (*this, sampleRate, hz, sectionArea (systemSection.x, systemSection.width));
}

void StatusFooter::setVoiceCount (int count)
{
    assignAndRepaint (*this, voiceCount, count, sectionArea (voiceSection.x, voiceSection.width));
}

void StatusFooter::setCpuLoad (float percent)
{
    // The load changes with every block played; the readout only in its tenths and colour.
    const auto shownChanges =
        cpuDigits (percent) != cpuDigits (cpuLoad) || (percent >= warnLoad) != (cpuLoad >= warnLoad);
    // Stored even when nothing is redrawn; the readout is unchanged in that case, so the next
    // comparison still holds.
    cpuLoad = percent;

    if (shownChanges)
        repaint (sectionArea (systemSection.x, systemSection.width));
}

void StatusFooter::setRoutingText (const juce::String& text)
{
    assignAndRepaint (*this, routingText, text, sectionArea (routingSection.x, routingSection.width));
}

void StatusFooter::setMatrixOpen (bool open)
{
    // An unchanged flag returns before any repaint; onToggleMatrix is not called here, so the
    // editor can sync the footer without a loop.
    if (open == matrixOpen)
        return;

    matrixOpen = open;
    matrixButton.setToggleState (open, juce::dontSendNotification);
    repaint();
}

juce::String StatusFooter::sampleRateText (double hz)
{
    const auto kiloHertz = hz / 1000.0;

    // Example: 48000 gives 48.0, which is whole, so "48 kHz"; 44100 gives 44.1, which is not, so
    // "44.1 kHz".
    if (juce::approximatelyEqual (kiloHertz, std::round (kiloHertz)))
        return juce::String (juce::roundToInt (kiloHertz)) + " kHz";

    return juce::String (kiloHertz, 1) + " kHz";
}

juce::String StatusFooter::cpuText (float percent)
{
    // "%%" writes a literal percent sign: 3.2 gives "CPU 3.2%".
    return juce::String::formatted ("CPU %.1f%%", (double) percent);
}

void StatusFooter::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto x = bounds.getX(), y = bounds.getY(), h = bounds.getHeight();

    g.setColour (Palette::border.hair);
    g.fillRect (x, y, bounds.getWidth(), 1);

    const auto captionFont = fontForRole (TypeRole::micro);
    const auto valueFont = fontForRole (TypeRole::section);

    auto caption = [&] (const Section& section)
    {
        g.setFont (captionFont);
        g.setColour (Palette::text.tertiary);
        g.drawText (roleText (TypeRole::micro, section.caption), x + section.x, y + captionTop, section.width,
                    juce::jmax (0, juce::jmin (h - captionTop, 22)), section.justification, true);
    };

    auto value = [&] (const Section& section, const juce::String& text, juce::Colour colour)
    {
        g.setFont (valueFont);
        g.setColour (colour);
        g.drawText (text.toUpperCase(), x + section.x, y + valueTop, section.width,
                    juce::jmax (0, juce::jmin (h - valueTop, 44)), section.justification, true);
    };

    // Every column gets its caption, the matrix column included; its value row is covered by the
    // button.
    for (const auto* section : { &matrixSection, &routingSection, &voiceSection, &systemSection, &statusSection })
        caption (*section);

    value (routingSection, routingText, Palette::text.secondary);
    // A count above zero is drawn in the live colour, zero in the disabled one.
    value (voiceSection, juce::String (voiceCount), voiceCount > 0 ? Palette::accent.live : Palette::text.disabled);
    value (systemSection, cpuText (cpuLoad), cpuLoad >= warnLoad ? Palette::semantic.warn : Palette::text.secondary);
    value (statusSection, "READY", Palette::text.tertiary);

    g.setFont (captionFont);
    g.setColour (Palette::text.tertiary);
    // Drawn in the caption font under the CPU value, right-aligned and at most 22 high.
    g.drawText (sampleRateText (sampleRate), x + systemSection.x, y + rateTop, systemSection.width,
                juce::jmax (0, juce::jmin (22, h - rateTop)), juce::Justification::centredRight, true);
}

void StatusFooter::resized()
{
    const auto bounds = getLocalBounds();
    // The button fills the matrix column's value row: y 30, 204 wide and 44 high, the same as a
    // value's largest box.
    matrixButton.setBounds (bounds.getX() + matrixSection.x, bounds.getY() + valueTop, matrixSection.width, 44);
}
} // namespace vorlans::ui::widgets
