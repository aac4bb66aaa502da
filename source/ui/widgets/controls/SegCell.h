#pragma once

#include "ui/look/FocusRing.h"
#include "ui/look/MainButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** One segment of a SegToggle: a chip showing its label in upper case, or an icon drawn
    from design coordinates in place of the label. */
class SegCell : public MainButtonOnly<juce::Button>
{
public:
    explicit SegCell (const juce::String& text);
    ~SegCell() override;

    /** The icon path, in design coordinates whose box starts at 0, 0; only the box's width
        and height are used. From then on the cell draws the icon instead of its text. */
    void setIcon (const juce::Path& icon, juce::Rectangle<float> designBox);
    bool hasIcon() const;
    /** The width of the upper-case text in the section role plus 32; at least 44. */
    int getIdealWidth() const;

    /** The transform that fits the icon's design box, centred, into the cell less 2 pixels
        on every side; identity without an icon. */
    juce::AffineTransform iconTransform() const;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    /** Whether the cell paints itself focused; tests can show the focus without a window. */
    virtual bool showsFocus() const { return showsFocusRing (*this); }

private:
    juce::Path icon;
    juce::Rectangle<float> iconBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegCell)
};
} // namespace vorlans::ui::widgets
