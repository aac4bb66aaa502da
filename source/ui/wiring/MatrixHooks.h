#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::matrix
{
/** What an editor does for the matrix's links inside it. "Reveal in matrix" on a knob and a
    hovered routing row reach the editor that holds them, found among their parents, so with
    several editors open in one process each answers only its own. Message thread only. */
class MatrixHooks
{
public:
    virtual ~MatrixHooks() = default;

    /** "Reveal in matrix" on a knob with this destination index. */
    virtual void revealInMatrix (int destination) = 0;
    /** A routing row's destination (1 or more) is hovered; its knobs were told to pulse. */
    virtual void destinationHovered (int destination) = 0;

    /** The hooks of the nearest parent that has them, null when none does. */
    static MatrixHooks* findFor (juce::Component& component);
};
} // namespace vorlans::ui::matrix
