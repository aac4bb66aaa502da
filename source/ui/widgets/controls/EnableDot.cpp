/*
 * Paints and drives a round on/off dot for a bool parameter. A click, Space or Return calls
 * toggle, which writes the flipped value as one change gesture. A change made elsewhere arrives
 * through parameterRefresh and calls follow, which repaints only when the state differs from
 * shownState. Without a bool parameter the dot always shows on and ignores input.
 */
#include "ui/widgets/controls/EnableDot.h"

#include "shared/Palette.h"
#include "ui/look/MainButton.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr float dotSize = 13.0f;
// The halo is 4 pixels wider than the dot on each side: 13 + 8 = 21.
constexpr float haloSize = 21.0f;
} // namespace

EnableDot::EnableDot (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                      const juce::String& title, const juce::String& description)
    : parameter (dynamic_cast<juce::AudioParameterBool*> (state.getParameter (parameterId)))
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (title);
    setHelpText (description);

    if (parameter != nullptr)
        parameterRefresh.listenTo (*parameter);
}

EnableDot::~EnableDot()
{
    parameterRefresh.stopListening();
}

juce::Rectangle<int> EnableDot::headerBounds (int right, int top, int inset)
{
    // For right = 520, top = 8, inset = 20: x = 472, y = 8, 28 by 22.
    return { right - inset - 28, top, 28, 22 };
}

bool EnableDot::isOn() const
{
    return parameter == nullptr || parameter->get();
}

juce::String EnableDot::getTooltip()
{
    return getTitle() + (isOn() ? ": on. Click to switch it off." : ": off. Click to switch it on.");
}

void EnableDot::toggle()
{
    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    // Writes the opposite of the current state, 0 or 1, as the normalised value.
    parameter->setValueNotifyingHost (isOn() ? 0.0f : 1.0f);
    parameter->endChangeGesture();
    // Repainted at once, so the click shows before the parameter notifies follow.
    repaint();
}

void EnableDot::mouseDown (const juce::MouseEvent& e)
{
    if (! isOtherThanMainButton (e))
        toggle();
}

bool EnableDot::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    // Other keys return false so they pass on to the parent.
    if (code != juce::KeyPress::spaceKey && code != juce::KeyPress::returnKey)
        return false;

    toggle();
    return true;
}

void EnableDot::follow()
{
    const auto on = isOn();

    if (on == shownState)
        return;

    shownState = on;
    repaint();
}

void EnableDot::paint (juce::Graphics& g)
{
    const auto on = isOn();
    const auto bounds = getLocalBounds().toFloat();
    const auto dx = (bounds.getWidth() - dotSize) * 0.5f + bounds.getX();
    const auto dy = (bounds.getHeight() - dotSize) * 0.5f + bounds.getY();
    // The halo shares the dot's centre, starting 4 pixels up and left of it.
    const juce::Rectangle<float> halo (dx - 4.0f, dy - 4.0f, haloSize, haloSize);

    g.setColour (on ? Palette::accent.primary.withAlpha (0.18f) : Palette::bg.surface2);
    g.fillEllipse (halo);
    g.setColour (on ? Palette::accent.primary : Palette::text.disabled);
    g.fillEllipse (dx, dy, dotSize, dotSize);
    g.setColour (on ? Palette::accent.primary : Palette::border.hair);
    g.drawEllipse (halo, 1.0f);
}
} // namespace vorlans::ui::widgets
