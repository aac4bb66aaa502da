#pragma once

#include "ui/look/FocusRing.h"
#include "ui/widgets/controls/HighlightingDropTarget.h"
#include "ui/widgets/controls/Notice.h"
#include "ui/widgets/controls/ValueEntry.h"
#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace vorlans::ui::widgets
{
/** The small numeric field: a chip bound to one parameter of the tree by ID, showing an
    optional caption and the parameter's value text. It edits the value by vertical drag
    (200 pixels over the range, 2000 with Shift), the wheel, the arrow keys, typed entry,
    Alt-click reset and, for bool parameters, a click toggle; a chip whose parameter is a
    modulation destination also takes modulation sources dropped on it and marks its bottom
    edge in the colour of the source that the matrix routes to it.

    A drag is one change gesture from press to release; every other change is a gesture of
    its own (or joins the drag's when one is open). Message thread only. */
class ValueChip : public juce::Component, public HighlightingDropTarget, public juce::SettableTooltipClient
{
public:
    ValueChip();
    ValueChip (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& caption);
    ~ValueChip() override;

    /** Binds or rebinds the chip; an ID the tree does not have leaves it without parameter. */
    void bindParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                        const juce::String& caption);
    /** Names the chip in its accessibility title and tooltip; the painted caption stays. */
    void setLabel (const juce::String& text);
    /** Whether continuous parameters show the pair of step arrows at the right edge. */
    void setShowsValueBar (bool shows);
    /** Overrides the value text; an empty function restores the built-in texts. */
    void setFormatter (std::function<juce::String (double)> formatter);

    /** The value text as painted; empty without a parameter. */
    juce::String getValueText() const;
    /** The font the value text is painted in: the value role's, made smaller (never below
        the smallest text size) where the text would not fit its place. */
    juce::Font getValueFont() const;
    /** The accessible name, else the caption, else the parameter's name, else its ID. */
    juce::String getChipName() const;
    const juce::String& getCaption() const noexcept { return caption; }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }
    bool showsValueBar() const noexcept { return valueBar; }
    /** The identifier of the source that the first matrix slot on the chip's parameter
        carries, as the mark along its bottom edge shows it; empty when none does. */
    const juce::String& getModulationSource() const noexcept { return modulationSource; }
    /** The typed entry while it is open, else null. */
    juce::TextEditor* getValueEditor() const noexcept { return valueEntry.getEditor(); }
    /** The message of a drop that found no free matrix slot. */
    const Notice& getNotice() const noexcept { return notice; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    /** Opens the typed entry (double-click, Return, Space on a non-bool parameter). */
    void openValueEditor();

protected:
    /** Whether the chip paints itself focused; tests can show the focus without a window. */
    virtual bool showsFocus() const { return showsFocusRing (*this); }

private:
    /** Where the chip's texts go: the caption beside the value, above it, or none. */
    struct TextLayout
    {
        enum class Kind
        {
            inlineCaption,
            stacked,
            valueOnly
        };

        Kind kind = Kind::valueOnly;
        juce::Rectangle<int> content, value;
        bool arrows = false;
    };

    TextLayout textLayout() const;
    /** The value's font in this layout (see getValueFont). */
    juce::Font valueFontIn (const TextLayout& layout) const;
    /** The value text of a normalised value of the bound parameter. */
    juce::String valueTextFor (float normalised) const;
    void refresh();
    /** Sets a normalised value as one change gesture, or inside the drag's open one. */
    void setAsUserEdit (float normalisedValue);
    void nudge (float delta);
    void toggle();
    bool isBoolParameter() const;
    bool isChoiceParameter() const;
    /** The lfo1Rate shows a sync division while "lfo1Sync" is on. */
    bool showsSyncDivision() const;
    bool drawsStepArrows() const;
    void commitTypedText (const juce::String& text);
    void endDrag();

    juce::String caption;
    juce::String accessibleName;
    bool valueBar = true;
    juce::AudioProcessorValueTreeState* tree = nullptr;
    juce::String parameterId;
    juce::RangedAudioParameter* parameter = nullptr;
    // Changes from any thread, shown once the message thread gets to them.
    ParameterRefresh parameterRefresh { [this]
                                        {
                                            refresh();
                                            repaint();
                                        } };
    std::function<juce::String (double)> formatter;
    // The unit of the value text when the entry opened: a bare number typed is in that unit.
    juce::String entryUnit;
    ValueEntry valueEntry { *this, [this] (const juce::String& text) { commitTypedText (text); } };
    Notice notice { *this };
    bool dragging = false;
    bool hover = false;
    juce::Point<int> dragStart;
    float dragStartValue = 0.0f;
    juce::String modulationSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueChip)
};
} // namespace vorlans::ui::widgets
