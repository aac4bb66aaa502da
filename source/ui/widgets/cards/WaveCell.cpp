/*
 * Draws the toggle cells of the oscillator wave grid and the icons and tooltips they show. The ten
 * icons are built once into a static array, all in the same 28 by 9 box: hand-drawn polylines, a
 * curved half sine, and paths sampled from pdWave. waveIcon maps an index to its icon, and
 * paintButton scales that icon to fit inside the chip with a 2-pixel margin and centres it.
 * waveDescription gives each index its tooltip text, in the same order as the icons.
 */
#include "ui/widgets/cards/WaveCell.h"

#include "dsp/PdWave.h"
#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/Polyline.h"

#include <array>

namespace vorlans::ui::widgets
{
namespace
{
// Every icon path is drawn inside this box, with y running from 0.5 to 8.5.
constexpr float iconWidth = 28.0f;
constexpr float iconHeight = 9.0f;

// The resonant waves are drawn from the wave function itself, at a lower resonance ratio
// than the engine's so that the ringing stays legible at icon size.
juce::Path sampledWave (int type)
{
    juce::Path path;

    // 40 samples: i / 39 runs from 0 to 1 inclusive, so the last point lands on the right edge at
    // x = 28.
    for (int i = 0; i < 40; ++i)
    {
        const auto p = (float) i / 39.0f;
        // Clamping keeps the ringing inside the box.
        const auto v = juce::jlimit (-1.0f, 1.0f, pdWave (type, p, 0.38f, 4.0f));
        // y = 4.5 - 4v maps v = 1 to 0.5 and v = -1 to 8.5, the same band the polylines use.
        const juce::Point<float> point (iconWidth * p, 4.5f - 4.0f * v);

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}

// Flat at the bottom, rising to a peak at x = 14, falling back, then flat again.
juce::Path halfSine()
{
    juce::Path path;
    path.startNewSubPath (0.0f, 8.5f);
    path.lineTo (4.0f, 8.5f);
    path.cubicTo (8.0f, 8.5f, 8.0f, 0.5f, 14.0f, 0.5f);
    path.cubicTo (20.0f, 0.5f, 20.0f, 8.5f, 24.0f, 8.5f);
    path.lineTo (28.0f, 8.5f);
    return path;
}

std::array<juce::Path, 10> buildIcons()
{
    // The position in this array is the wave index, and each sampled wave is drawn with its own
    // index.
    return { polyline ({ { 0, 0.5f }, { 28, 8.5f }, { 28, 0.5f } }),
             polyline ({ { 0, 0.5f }, { 14, 0.5f }, { 14, 8.5f }, { 28, 8.5f } }),
             polyline ({ { 0, 8.5f }, { 7, 8.5f }, { 7, 0.5f }, { 14, 0.5f }, { 14, 8.5f }, { 28, 8.5f } }),
             polyline ({ { 0, 8.5f },
                         { 4, 8.5f },
                         { 4, 0.5f },
                         { 10, 0.5f },
                         { 10, 8.5f },
                         { 18, 8.5f },
                         { 18, 0.5f },
                         { 24, 0.5f },
                         { 24, 8.5f },
                         { 28, 8.5f } }),
             halfSine(),
             sampledWave (5),
             sampledWave (6),
             sampledWave (7),
             polyline ({ { 0, 0.5f }, { 10, 0.5f }, { 10, 8.5f }, { 28, 8.5f } }),
             sampledWave (9) };
}
} // namespace

juce::String waveDescription (int waveIndex)
{
    // The texts are UTF-8, so they are read through CharPointer_UTF8 below.
    static const char* const texts[] = {
        "Sawtooth \xe2\x80\x94 bright, classic",
        "Square \xe2\x80\x94 hollow, woody",
        "Pulse \xe2\x80\x94 narrow, nasal",
        "Short pulse \xe2\x80\x94 thin, buzzy",
        "Half sine \xe2\x80\x94 soft, dark",
        "Resonant saw \xe2\x80\x94 vocal, formant-y",
        "Resonant triangle \xe2\x80\x94 chimey, glassy",
        "Resonant trapezoid \xe2\x80\x94 hollow formant",
        "Pulse-width modulation \xe2\x80\x94 band-limited rect, duty via PW knob",
        "Resonant pulse \xe2\x80\x94 nasal formant pulse",
    };

    // Any index outside the table gives an empty tooltip.
    if (waveIndex < 0 || waveIndex >= (int) std::size (texts))
        return {};

    return juce::String (juce::CharPointer_UTF8 (texts[waveIndex]));
}

const juce::Path& WaveCell::waveIcon (int waveIndex)
{
    // A function-local static is built on the first call only.
    static const auto icons = buildIcons();
    // Indices outside 1..9 fall back to icon 0.
    return icons[(size_t) (waveIndex >= 1 && waveIndex <= 9 ? waveIndex : 0)];
}

WaveCell::WaveCell (int index)
    : MainButtonOnly<juce::Button> (juce::String()),
      waveIndex (index)
{
    setClickingTogglesState (true);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setSize (44, 44);
    setTooltip (waveDescription (waveIndex));
}

WaveCell::~WaveCell() = default;

void WaveCell::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    // The chip shows hover, press, toggle, focus and enabled states; the icon's ink is chosen
    // below to match.
    drawChip (g, bounds, highlighted, down, getToggleState(), showsFocusRing (*this), isEnabled());

    if (! isEnabled())
        g.setColour (disabledInk());
    else
        g.setColour (getToggleState() || highlighted ? Palette::control.text : Palette::text.secondary);

    // A 2-pixel margin on each side: a 44-pixel cell leaves a 40 by 40 area.
    const auto w = bounds.getWidth() - 4.0f;
    const auto h = bounds.getHeight() - 4.0f;

    // Nothing is left to draw the icon in, so only the chip is painted.
    if (w <= 0.0f || h <= 0.0f)
        return;

    // The smaller of the two scale factors keeps the whole icon inside: for 40 by 40, s =
    // min(4.44, 1.43) = 1.43.
    const auto s = juce::jmin (h / iconHeight, w / iconWidth);
    // A copy, because applyTransform changes the path and the shared icon must stay unscaled.
    auto icon = waveIcon (waveIndex);
    // The icon's centre (14, 4.5), scaled by s, is moved onto the centre of the inner area.
    icon.applyTransform (juce::AffineTransform::scale (s).translated (bounds.getX() + 2.0f + w / 2.0f - 14.0f * s,
                                                                      bounds.getY() + 2.0f + h / 2.0f - 4.5f * s));
    // The stroke is applied after scaling, so the line stays 1 pixel wide at any size.
    g.strokePath (icon, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace vorlans::ui::widgets
