/*
 * Wraps a caller-owned SegToggle in a FieldBox under a caption by handing it to setContent.
 */
#include "ui/widgets/controls/SegmentField.h"

namespace vorlans::ui::widgets
{
SegmentField::SegmentField (const juce::String& caption, SegToggle* toggle)
    : FieldBox (caption)
{
    setContent (toggle);
}

SegmentField::~SegmentField() = default;
} // namespace vorlans::ui::widgets
