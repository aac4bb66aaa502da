#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vorlans::ui::widgets
{
/** The first result ID of the submenu's items; item i returns firstChoiceSubmenuItem + i.
    Above every ID the knob's own menu uses. */
constexpr int firstChoiceSubmenuItem = 1001;

/** Adds a choice parameter to a context menu as a submenu named title + "  ·  " + the
    current choice, one ticked item per choice. Choosing an item selects it as one change
    gesture and then calls afterChoice; nothing happens once the owner is gone. Nothing is
    added when the ID names no choice parameter. */
void addChoiceSubmenu (juce::PopupMenu& menu, juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                       const juce::String& title, juce::Component& owner, std::function<void()> afterChoice = {});
} // namespace vorlans::ui::widgets
