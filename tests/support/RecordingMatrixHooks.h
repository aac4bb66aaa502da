#pragma once

#include "ui/wiring/MatrixHooks.h"

#include <vector>

/** A parent component standing in for an editor: it records what the matrix's links inside
    it ask of their editor. */
struct RecordingMatrixHooks : juce::Component, vorlans::ui::matrix::MatrixHooks
{
    void revealInMatrix (int destination) override { revealed.push_back (destination); }
    void destinationHovered (int destination) override { hovered.push_back (destination); }

    std::vector<int> revealed, hovered;
};
