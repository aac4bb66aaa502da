#include "ui/views/BrowseView.h"

#include "shared/Palette.h"

namespace vorlans::ui::views
{
BrowseView::BrowseView (VorlansAudioProcessor& p, vorlans::presets::Catalogue& c)
    : processor (p),
      catalogue (c)
{
    setWantsKeyboardFocus (true);
}

BrowseView::~BrowseView() = default;

void BrowseView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);
}
} // namespace vorlans::ui::views
