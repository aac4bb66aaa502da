#include "ui/views/SingleCanvasView.h"

#include "shared/Palette.h"

namespace vorlans::ui::views
{
SingleCanvasView::SingleCanvasView (VorlansAudioProcessor& p)
    : processor (p)
{
}

SingleCanvasView::~SingleCanvasView() = default;

void SingleCanvasView::setMatrixOpen (bool open)
{
    matrixOpen = open;
    repaint();
}

void SingleCanvasView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);
}
} // namespace vorlans::ui::views
