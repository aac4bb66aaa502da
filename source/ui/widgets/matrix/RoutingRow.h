#pragma once

#include "shared/ParameterIds.h"
#include "ui/look/MainButton.h"
#include "ui/widgets/controls/ChoiceDropdown.h"
#include "ui/widgets/controls/SegToggle.h"
#include "ui/widgets/matrix/BipolarBar.h"
#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace vorlans::ui::widgets
{
/** One slot N (1 to 4) of the modulation matrix as a row: a source pill with a menu of the
    eight sources, the destination drop-down, the amount bar, the LIN/EXP toggle and a clear
    button. Everything shown is read from the slot's parameters, and every edit is a whole
    change gesture per parameter (a bar drag spans from press to release). Moving the mouse
    over the row reports its destination, so the knobs of that destination can pulse. */
class RoutingRow : public juce::Component
{
public:
    /** The pill that shows the slot's source and opens the source menu. */
    class SourcePill : public juce::Button
    {
    public:
        SourcePill();
        ~SourcePill() override;

        void setSource (const juce::String& newLabel, juce::Colour newColour, bool isOff);

        const juce::String& getLabel() const noexcept { return label; }
        juce::Colour getColour() const noexcept { return colour; }
        bool isOff() const noexcept { return off; }

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Colour colour;
        juce::String label { "OFF" };
        bool off = true;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourcePill)
    };

    /** Hears the mouse over the row and all its children and reports the destination. */
    class HoverRelay : public juce::MouseListener
    {
    public:
        explicit HoverRelay (RoutingRow& owner)
            : row (owner)
        {}

        void mouseMove (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;

    private:
        RoutingRow& row;
    };

    /** Follows one slot parameter. A change may arrive on any thread (the audio thread under
        host automation): there it only sets a flag, never allocates and never touches the
        row; the refresh runs on the message thread while the row still exists. Changes that
        arrive before the refresh runs are folded into it. */
    class ParamListener
    {
    public:
        ParamListener (juce::AudioProcessorParameter& parameter, RoutingRow& row, std::function<void()> callback);

    private:
        std::function<void()> callback;
        juce::Component::SafePointer<RoutingRow> row;
        ParameterRefresh refresh;

        JUCE_DECLARE_NON_COPYABLE (ParamListener)
    };

    RoutingRow (juce::AudioProcessorValueTreeState& tree, int slot);
    ~RoutingRow() override;

    /** Called with the row's destination index (1 or more) as the mouse moves over the row. */
    std::function<void (int destination)> onDestinationHover;

    /** Pill text, colour and the amount bar's visibility from the source parameter. */
    void refreshSource();
    /** The bar from the amount parameter, without writing it back. */
    void refreshAmount();
    /** Source off and amount 0, as two gestures; the destination and curve stay. */
    void clearSlot();
    /** Opens the source menu; nothing when the source parameter is not a choice. */
    void showSourceMenu();
    /** Reports the destination through onDestinationHover when it is set and not off. */
    void reportDestination();
    /** The slot's destination and source indices; 0 for a missing parameter. */
    int getDestination() const;
    int getSource() const;
    /** Marks the row as the one "Reveal in matrix" asked for: outlined and tinted. */
    void setRevealed (bool shouldBeRevealed);

    int getSlot() const noexcept { return slot; }

    void paint (juce::Graphics&) override;
    void resized() override;
    /** A theme change: the pill takes its source's colour in the new theme. */
    void lookAndFeelChanged() override;

protected:
    /** The source menu: the short labels, the current one ticked, each with its action. */
    juce::PopupMenu createSourceMenu();
    /** Shows the menu beside the pill. */
    virtual void presentSourceMenu (juce::PopupMenu menu);

private:
    juce::AudioParameterChoice* choiceParameter (const char* id) const;
    juce::RangedAudioParameter* amountParameter() const;

    juce::AudioProcessorValueTreeState& tree;
    const int slot;
    const ParameterIds::MatrixSlot ids;
    std::unique_ptr<SourcePill> sourcePill;
    std::unique_ptr<ChoiceDropdown> destinationDropdown;
    BipolarBar amountBar;
    // Null when the slot's curve parameter is missing or not a choice.
    std::unique_ptr<SegToggle> curveToggle;
    MainButtonOnly<juce::TextButton> clearButton;
    std::unique_ptr<HoverRelay> hoverRelay;
    std::unique_ptr<ParamListener> sourceListener, amountListener;
    bool revealed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingRow)
};
} // namespace vorlans::ui::widgets
