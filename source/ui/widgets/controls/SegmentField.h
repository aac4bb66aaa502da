#pragma once

#include "ui/widgets/controls/FieldBox.h"
#include "ui/widgets/controls/SegToggle.h"

namespace vorlans::ui::widgets
{
/** A FieldBox whose content is a segment toggle that the owner owns. */
class SegmentField : public FieldBox
{
public:
    SegmentField (const juce::String& caption, SegToggle* toggle);
    ~SegmentField() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentField)
};
} // namespace vorlans::ui::widgets
