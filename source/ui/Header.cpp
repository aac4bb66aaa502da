/*
 * Top bar that hosts the preset strip. The constructor forwards the strip's previous, next and
 * browse actions to the header's own callbacks, and the position and name setters pass straight
 * through to the strip.
 */
#include "ui/Header.h"

#include "shared/Palette.h"

namespace vorlans::ui
{
Header::Header (VorlansAudioProcessor& p)
    : processor (p),
      tree (p.apvts)
{
    addAndMakeVisible (presetNav);

    // Each forward reads the header's callback when it fires, so the editor may fill it after
    // construction; an unset callback does nothing.
    presetNav.onPreviousPreset = [this] { if (onPreviousPreset) onPreviousPreset(); };
    presetNav.onNextPreset = [this] { if (onNextPreset) onNextPreset(); };
    presetNav.onBrowse = [this] { if (onBrowse) onBrowse(); };
}

Header::~Header() = default;

void Header::setPresetPosition (int number, int count)
{
    presetNav.setPresetPosition (number, count);
}

void Header::setPresetName (const juce::String& name)
{
    presetNav.setPresetName (name);
}

void Header::refreshTransport() {}

void Header::paint (juce::Graphics& g)
{
    // No background: the editor's ground shows through above the bottom rule.
    g.setColour (Palette::border.hair);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

void Header::resized()
{
    // Design-surface pixels: the strip spans x 216 to 528 at the bar's full 96-pixel height.
    presetNav.setBounds (216, 0, 312, 96);
}
} // namespace vorlans::ui
