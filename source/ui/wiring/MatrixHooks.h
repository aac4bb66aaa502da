#pragma once

#include <functional>

namespace vorlans::ui::matrix
{
/** "Reveal in matrix" on a knob calls this with the knob's destination index. Every editor
    fills it when it opens and empties it when it closes, so it serves the most recently
    opened editor. Message thread only; an empty hook is not called. */
std::function<void (int)>& revealInMatrixHook();

/** The matrix calls this with a hovered destination index; filled and emptied like
    revealInMatrixHook. */
std::function<void (int)>& destinationHoverHook();
} // namespace vorlans::ui::matrix
