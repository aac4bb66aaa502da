/*
 * Finds the registered knobs wired to a destination and draws a ring and a caption over each dial
 * that lies in a covered area. show keeps only knobs inside the parent and visible within it, and
 * converts each dial into parent coordinates. It then stretches the overlay over the parent,
 * brings it to the front and starts a one-second timer. The timer, or a direct call to clear,
 * empties the marks and repaints.
 */
#include "ui/widgets/matrix/DestinationMarks.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/matrix/KnobRegistry.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr float captionHeight = 18.0f;

/** The square of the knob's dial in the parent's coordinates. */
juce::Rectangle<float> dialOf (const KnobWidget& knob, juce::Component& parent)
{
    // The dial is a square no larger than the variant's box, centred horizontally at the knob's
    // top edge.
    const auto metrics = KnobWidget::metricsFor (knob.getSizeVariant());
    const auto side = juce::jmin (knob.getWidth(), knob.getHeight(), metrics.box);
    const juce::Rectangle<int> dial ((knob.getWidth() - side) / 2, 0, side, side);
    return parent.getLocalArea (&knob, dial).toFloat();
}
/** Whether the knob and every component between it and the parent are visible. */
bool visibleWithin (const juce::Component& knob, const juce::Component& parent)
{
    // Walks up from the knob to the parent, since a hidden ancestor hides the knob even when the
    // knob's own flag is set.
    for (auto* c = &knob; c != nullptr && c != &parent; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    return true;
}
} // namespace

DestinationMarks::DestinationMarks()
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
}

DestinationMarks::~DestinationMarks()
{
    stopTimer();
}

void DestinationMarks::show (int destination, juce::Rectangle<int> coveredArea)
{
    auto* parent = getParentComponent();

    // With no parent or a destination below 1, existing marks and their running timer are left as
    // they are.
    if (parent == nullptr || destination < 1)
        return;

    std::vector<Mark> found;

    for (const auto& entry : matrix::knobRegistry())
    {
        // Entries whose component is null or is not a KnobWidget are skipped.
        auto* knob = dynamic_cast<KnobWidget*> (entry.knob.get());

        if (knob == nullptr || entry.destinationIndex != destination || ! parent->isParentOf (knob)
            || ! visibleWithin (*knob, *parent))
            continue;

        const auto dial = dialOf (*knob, *parent);

        if (coveredArea.toFloat().intersects (dial))
            found.push_back ({ dial, knob->getLabel() });
    }

    // With nothing found and nothing shown, there is no repaint and no timer restart.
    if (found.empty() && marks.empty())
        return;

    marks = std::move (found);
    setBounds (parent->getLocalBounds());
    toFront (false);
    repaint();
    // Each show that sets or replaces marks restarts the timer, so the marks last one second after
    // the last hover.
    startTimer (showMilliseconds);
}

void DestinationMarks::clear()
{
    stopTimer();

    if (marks.empty())
        return;

    marks.clear();
    repaint();
}

void DestinationMarks::timerCallback()
{
    clear();
}

void DestinationMarks::paint (juce::Graphics& g)
{
    const auto font = fontForRole (TypeRole::label);

    for (const auto& mark : marks)
    {
        const auto ring = mark.dial.reduced (2.0f);
        g.setColour (Palette::overlay.accentTint);
        g.fillEllipse (ring);
        g.setColour (Palette::accent.modRing);
        g.drawEllipse (ring, 2.0f);

        if (mark.caption.isEmpty())
            continue;

        const auto text = roleText (TypeRole::label, mark.caption);
        // The caption box is the text's width plus 12 pixels, centred under the dial and 2 pixels
        // below it.
        const auto width = (float) textWidthForRole (TypeRole::label, mark.caption) + 12.0f;
        const juce::Rectangle<float> label (mark.dial.getCentreX() - width * 0.5f, mark.dial.getBottom() + 2.0f, width,
                                            captionHeight);
        g.setColour (Palette::bg.panel);
        g.fillRoundedRectangle (label, 2.0f);
        g.setColour (Palette::accent.modRing);
        g.drawRoundedRectangle (label.reduced (0.5f), 2.0f, 1.0f);
        g.setFont (font);
        g.drawText (text, label, juce::Justification::centred, false);
    }
}
} // namespace vorlans::ui::widgets
