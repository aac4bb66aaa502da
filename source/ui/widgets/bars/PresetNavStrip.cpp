#include "ui/widgets/bars/PresetNavStrip.h"

namespace vorlans::ui::widgets
{
PresetNavStrip::PresetNavStrip()
{
    setSize (312, 44);
}

PresetNavStrip::~PresetNavStrip() = default;

void PresetNavStrip::setPresetPosition (int number, int count)
{
    presetNumber = number;
    presetCount = count;
    repaint();
}

void PresetNavStrip::setPresetName (const juce::String& name)
{
    presetName = name;
    repaint();
}
} // namespace vorlans::ui::widgets
