/*
 * Builds the matrix panel: a title, a close button and one RoutingRow per slot, stacked below a
 * header. Hovering a row calls pulseDestination, which walks the shared knob registry and pulses
 * only the knobs of this processor that lie inside this panel's editor, then forwards the hover to
 * that editor's matrix hooks. revealDestination highlights the rows that route a source to one
 * destination. Hiding the panel clears that highlight.
 */
#include "ui/widgets/matrix/MatrixSlideOut.h"

#include "shared/Palette.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"
#include "ui/widgets/controls/CloseButtonStyle.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/wiring/MatrixHooks.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr int slideOutPadding = 16;
constexpr int headerHeight = 44;
constexpr int closeSize = 44;
constexpr int rowGap = 8;
// Rows are 88 pixels tall unless the panel runs out of height, in which case the lower rows
// shrink, down to zero.
constexpr int rowHeight = 88;
} // namespace

MatrixSlideOut::MatrixSlideOut (VorlansAudioProcessor& p)
    : processor (p)
{
    // The panel lies over the synth page: a click between its rows must not reach a knob
    // hidden underneath.
    setInterceptsMouseClicks (true, true);

    title.setText ("MODULATION MATRIX", juce::dontSendNotification);
    title.setFont (fontForRole (TypeRole::section));
    title.setColour (juce::Label::textColourId, Palette::text.secondary);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setInterceptsMouseClicks (false, false);
    title.setComponentID ("title");
    addAndMakeVisible (title);

    closeButton.setButtonText (LookAndFeel::closeSymbol());
    styleCloseButton (closeButton, Palette::text.secondary, Palette::text.primary);
    closeButton.setWantsKeyboardFocus (true);
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.setTitle ("Close modulation matrix");
    closeButton.setTooltip ("Close modulation matrix");
    closeButton.setHelpText ("Close the modulation matrix.");
    closeButton.onClick = [this]
    {
        // onClose may be left empty; the button then does nothing.
        if (onClose)
            onClose();
    };
    closeButton.setComponentID ("close");
    addAndMakeVisible (closeButton);

    for (int slot = 1; slot <= rowCount; ++slot)
    {
        // Slots are numbered from 1 and stored at index slot - 1.
        auto row = std::make_unique<RoutingRow> (processor.apvts, slot);
        // Each row's hover feeds the knob pulse, so hovering slot 2 pulses the knobs of slot 2's
        // current destination.
        row->onDestinationHover = [this] (int destination) { pulseDestination (destination); };
        row->setComponentID ("slot" + juce::String (slot));
        addAndMakeVisible (*row);
        rows[(size_t) slot - 1] = std::move (row);
    }
}

MatrixSlideOut::~MatrixSlideOut() = default;

void MatrixSlideOut::pulseDestination (int destination)
{
    if (destination < 1)
        return;

    // Removes entries for deleted knobs before the walk below.
    matrix::pruneKnobRegistry();

    // The registry is shared by every editor in the process, and two editors may show one
    // processor: only the knobs inside this slide-out's own editor pulse.
    auto* hooks = matrix::MatrixHooks::findFor (*this);
    auto* editorComponent = dynamic_cast<juce::Component*> (hooks);
    // When the hooks object is missing or is not a Component, the search falls back to the panel's
    // top-level component.
    const auto& editor = editorComponent != nullptr ? *editorComponent : *getTopLevelComponent();

    for (const auto& entry : matrix::knobRegistry())
        if (entry.destinationIndex == destination && entry.processor == &processor)
            if (auto* knob = dynamic_cast<KnobWidget*> (entry.knob.get()); knob != nullptr && editor.isParentOf (knob))
                knob->startPulse();

    if (hooks != nullptr)
        hooks->destinationHovered (destination);
}

void MatrixSlideOut::revealDestination (int destination)
{
    for (auto& row : rows)
        row->setRevealed (destination >= 1 && row->getDestination() == destination && row->getSource() > 0);
}

void MatrixSlideOut::visibilityChanged()
{
    // Hiding the panel clears the marks, so the next opening starts with no row highlighted.
    if (! isVisible())
        revealDestination (0);
}

void MatrixSlideOut::paint (juce::Graphics& g)
{
    SectionFrame::paint (g);
}

void MatrixSlideOut::resized()
{
    // At a height of 500, the inner area runs from y 16 to 484, the header ends at 60, and the
    // four rows start at 68, 164, 260 and 356, each 88 tall.
    const auto inner = getLocalBounds().reduced (slideOutPadding);
    const auto header = inner.withHeight (juce::jmin (inner.getHeight(), headerHeight));

    // The close box takes the header's rightmost 44 pixels, or the whole header when the header is
    // narrower than that.
    const auto closeBox = header.withLeft (juce::jmax (header.getX(), header.getRight() - closeSize));
    closeButton.setBounds (juce::Rectangle<int> (closeSize, closeSize).withCentre (closeBox.getCentre()));
    title.setBounds (header.withRight (closeBox.getX()));

    auto y = header.getBottom() + rowGap;

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto height = juce::jmax (0, juce::jmin (inner.getBottom() - y, rowHeight));
        rows[i]->setBounds (inner.getX(), y, inner.getWidth(), height);
        y += height + rowGap;
    }
}
} // namespace vorlans::ui::widgets
