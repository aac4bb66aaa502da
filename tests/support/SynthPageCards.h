/*
 * A table of where each synth-page card is expected to lie, as x, y, width and height, which the
 * tests walk row by row.
 */
#pragma once

#include "ui/views/SingleCanvasView.h"

/** Where each card of the synth page lies on the page, as the tests expect it. */
struct CardRow
{
    vorlans::ui::views::SingleCanvasView::Card card;
    /* A readable label for failure messages. */
    const char* name;
    /* Cards sit 12 px apart: detune starts at 432, which is oscillator card 1's width of 420 plus
       12, and the lower row starts at 324, which is the height of 312 plus 12. */
    juce::Rectangle<int> bounds;
};

inline const CardRow cardTable[] = {
    { vorlans::ui::views::SingleCanvasView::oscillator1, "oscillator card 1", { 0, 0, 420, 312 } },
    { vorlans::ui::views::SingleCanvasView::detune, "detune bar", { 432, 0, 204, 312 } },
    { vorlans::ui::views::SingleCanvasView::oscillator2, "oscillator card 2", { 648, 0, 420, 312 } },
    { vorlans::ui::views::SingleCanvasView::subAndNoise, "sub and noise strip", { 1080, 0, 204, 312 } },
    { vorlans::ui::views::SingleCanvasView::filter, "filter panel", { 0, 324, 528, 312 } },
    { vorlans::ui::views::SingleCanvasView::ampEnvelope, "amp envelope panel", { 540, 324, 312, 312 } },
    { vorlans::ui::views::SingleCanvasView::drive, "drive card", { 864, 324, 204, 312 } },
    { vorlans::ui::views::SingleCanvasView::lfo, "LFO card", { 1080, 324, 204, 312 } },
};
