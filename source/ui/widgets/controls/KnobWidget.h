#pragma once

#include "ui/widgets/controls/HighlightingDropTarget.h"
#include "ui/widgets/controls/Notice.h"
#include "ui/widgets/controls/ValueEntry.h"
#include "ui/wiring/ValueParsing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace vorlans::ui::widgets
{
/** The value text of a knob without a formatter of its own: two decimal places. */
juce::String defaultKnobValueText (double value);

/** The rotary knob of the synth page. It paints itself completely: value arc, cap and
    pointer, caption and value text, and for knobs that carry a modulation destination a
    modulation ring whose amount can be dragged, a live-modulation dot and a drop target
    for modulation sources.

    Its owner binds it to a parameter with a SliderBinding, which gives the range,
    the value and the double-click return value (the parameter's default). Every value the
    knob sets by itself (reset, typed or pasted values) goes through the binding as one
    change gesture, like a drag.

    The knob knows nothing of the modulation matrix or of MIDI learn: the actions are
    function members that the knob wiring fills; a member left empty removes its menu item
    or gesture. Message thread only. */
class KnobWidget : public juce::Slider, public HighlightingDropTarget
{
public:
    /** Size variant 0 to 3 selects the component size and the knob geometry (any other
        value counts as 1). A bipolar knob grows its arc from the top centre. */
    KnobWidget (int sizeVariant, bool bipolar, bool modulated);
    ~KnobWidget() override;

    /** The caption under the knob, also its accessibility title. */
    void setLabel (const juce::String& text);
    void setTooltipAndDescription (const juce::String& text);
    /** The value text; an empty function restores defaultKnobValueText. */
    void setValueFormatter (std::function<juce::String (double)> formatter);
    /** Reads typed and pasted text into a value, in place of parseValueText over the
        knob's range, for a knob whose text is not a number with a unit (a sync division). */
    void setValueParser (std::function<std::optional<double> (const juce::String&)> parser);
    /** Appends the owner's own items to the context menu. */
    void setMenuExtender (std::function<void (juce::PopupMenu&)> extender);
    /** Drags that land within the threshold of zero (a fifth of it during a fine drag)
        snap to exactly 0, on ranges that span zero. A threshold below 0 counts as 0. */
    void setSnapToZero (bool enabled, double threshold);
    /** Shows MIDI learn as armed: the value arc pulses once a second. Off resets the pulse. */
    void setMidiLearnActive (bool active);
    /** Whether modulation sources may be dropped on the knob. */
    void setModulatable (bool shouldAccept);
    /** Whether a matrix slot targets the knob: draws the ring, amount arc and live dot.
        Repaints only when it changes. */
    void setModulated (bool isTargeted);
    /** The live modulation position 0..1 drawn as a dot on the ring; 0.5 is none. Repaints
        only when the dot shows and moves by a visible step. */
    void setLiveModulation (double position);
    /** The amount -1..1 that the matrix now holds for the knob's destination, which a
        matrix row or the host may have changed: repaints the amount arc when it moved by a
        visible step. The arc itself draws what the amount getter gives. */
    void refreshModulationAmount (float amount);
    /** The menu's header text and the action behind "Remove modulation". */
    void setModulationSummary (std::function<juce::String()> summary, std::function<void()> remove);
    /** The modulation amount -1..1 of the knob's destination, and its change gesture. */
    void setModulationAmountCallbacks (std::function<float()> get, std::function<void()> begin,
                                       std::function<void (float)> set, std::function<void()> end);
    /** The entries of "Modulate from", names[i] being source index i + 1, and the action
        called with the chosen source index. */
    void setModulationSources (const juce::StringArray& names, std::function<void (int)> chosen);
    void setOnMidiLearn (std::function<void()> action);
    void setOnRevealInMatrix (std::function<void()> action);
    /** Called with a dropped source index 1..7; true when it was assigned. */
    void setOnSourceDropped (std::function<bool (int)> action);
    /** Tints the knob's halo for a second, then repaints it without. */
    void startPulse();
    /** Says beside the knob, for a few seconds, why it could not do what was asked. */
    void showNotice (const juce::String& text) { notice.show (text); }
    const Notice& getNotice() const noexcept { return notice; }

    int getSizeVariant() const noexcept { return sizeVariant; }
    bool isBipolar() const noexcept { return bipolar; }
    bool isModulated() const noexcept { return modulated; }
    bool isModulatable() const noexcept { return modulatable; }
    bool isMidiLearnActive() const noexcept { return midiLearnActive; }
    bool isFlashing() const noexcept { return flashActive; }
    float getPulsePhase() const noexcept { return pulsePhase; }
    double getLiveModulation() const noexcept { return liveModulation; }
    const juce::String& getLabel() const noexcept { return caption; }
    /** The value row's text for the current value. */
    juce::String getValueText() const { return valueFormatter (getValue()); }
    /** The modulation amount as the value row shows it during a ring edit: "+35 %". */
    juce::String getAmountText() const;
    /** Whether a press on the ring is editing the modulation amount. */
    bool isEditingAmount() const noexcept { return editingAmount; }
    /** The inline value entry while it is open, else null. */
    juce::TextEditor* getValueEditor() const noexcept { return valueEntry.getEditor(); }

    /** Knob geometry of a size variant before scaling: component size, knob box, and the
        diameters of value arc, cap and modulation ring. */
    struct KnobMetrics
    {
        int width, height, box, arc, cap, ring;
    };

    static KnobMetrics metricsFor (int sizeVariant);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    double snapValue (double attemptedValue, DragMode dragMode) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

protected:
    /** The context menu as the right button shows it. */
    juce::PopupMenu createContextMenu();
    /** What the shown menu calls with its result: ignored once the knob is gone. */
    std::function<void (int)> contextMenuResultHandler();
    void handleMenuResult (int result);
    /** Opens the inline value entry over the value row (Return, Space, "Enter value..."). */
    void enterEditMode();
    /** Paints the knob, with the focus ring when focused. */
    void paintKnob (juce::Graphics&, bool focused);
    /** The system clipboard behind "Copy value" and "Paste value". */
    virtual juce::String readClipboard() const;
    virtual void writeClipboard (const juce::String& text);

private:
    /** Advances the MIDI-learn pulse while learning is armed, and ends a flash. */
    class PulseTimer : public juce::Timer
    {
    public:
        explicit PulseTimer (KnobWidget& knob)
            : owner (knob)
        {}
        ~PulseTimer() override;
        void timerCallback() override;

    private:
        KnobWidget& owner;
    };

    struct Geometry
    {
        float left, side, centreX, centreY, arcRadius, capDiameter, ringDiameter;
        juce::Rectangle<float> captionRow, valueRow;
    };

    Geometry geometry() const;
    bool isOnRing (juce::Point<float> position) const;
    /** Sets the value as one change gesture, or inside the gesture of the press in progress. */
    void setValueAsUserEdit (double newValue);
    /** A value drag covers the range in the slider's drag sensitivity (250 pixels), ten
        times that with Shift. */
    void startValueDrag (const juce::MouseEvent&);
    void continueValueDrag (const juce::MouseEvent&);
    /** One arrow-key step up (1) or down (-1) as one change gesture. */
    void stepValue (int direction);
    /** Sets the value typed into the value entry, a bare number in the unit shown. */
    void commitTypedText (const juce::String& text);
    /** Sets the value that a text names, its unit (if any) typed with it. */
    void commitText (const juce::String& text);
    /** "Copy value" writes the plain number in the parameter's own unit, so a plain number
        pasted back is read in that unit; any other text as typed. */
    void pasteText (const juce::String& text);
    void showContextMenu();

    int sizeVariant;
    bool bipolar;
    bool modulated;
    bool hover = false;
    bool dragging = false;
    bool editingAmount = false;
    bool fineDrag = false;
    bool midiLearnActive = false;
    bool modulatable = false;
    bool snapToZero = false;
    bool flashActive = false;
    juce::uint32 flashEnd = 0;
    float pulsePhase = 0.0f;
    float amountAtPress = 0.0f;
    int pressY = 0;
    // Where the value drag's current pace began, and its last step: the mouse y and the
    // proportion of the range there (not limited, as the value is).
    float dragAnchorY = 0.0f, lastDragY = 0.0f;
    double dragAnchorProportion = 0.0, lastDragProportion = 0.0;
    double liveModulation = 0.0;
    // The live position and the amount as last repainted.
    double liveModulationShown = 0.0;
    float amountShown = 0.0f;
    double snapThreshold = 0.5;
    juce::String caption;
    std::function<juce::String (double)> valueFormatter;
    std::function<void (juce::PopupMenu&)> menuExtender;
    std::function<std::optional<double> (const juce::String&)> valueParser;
    std::function<bool (int)> sourceDropped;
    juce::StringArray sourceNames;
    std::function<void (int)> sourceChosen;
    std::function<juce::String()> modulationSummary;
    std::function<void()> removeModulation;
    std::function<float()> amountGet;
    std::function<void()> amountBegin;
    std::function<void (float)> amountSet;
    std::function<void()> amountEnd;
    std::function<void()> midiLearn;
    std::function<void()> revealInMatrix;
    // The unit of the value text when the entry opened: a bare number typed is in that unit.
    juce::String entryUnit;
    ValueEntry valueEntry { *this, [this] (const juce::String& text) { commitTypedText (text); } };
    Notice notice { *this };
    // A press handed to the slider: its drag gesture is open until the release.
    bool valueDragInProgress = false;
    PulseTimer pulseTimer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobWidget)
};
} // namespace vorlans::ui::widgets
