/*
 * Sets the drop highlight while an accepted drag hovers and clears it on exit, repainting the
 * target each time.
 */
#include "ui/widgets/controls/HighlightingDropTarget.h"

namespace vorlans::ui::widgets
{
void HighlightingDropTarget::itemDragEnter (const SourceDetails&)
{
    highlighted = true;
    component.repaint();
}

void HighlightingDropTarget::itemDragExit (const SourceDetails&)
{
    highlighted = false;
    component.repaint();
}
} // namespace vorlans::ui::widgets
