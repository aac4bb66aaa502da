/*
 * Draws and edits one attack-decay-sustain-release envelope from four parameters of a value tree
 * state. Each known parameter is bound to a knob and listened to, and each change calls poll,
 * which copies the normalised values into a cache and repaints when one moved; painting and hit
 * testing read only that cache through envelopePoints. A drag picks the nearest handle within 12
 * pixels, opens a change gesture on each parameter that handle moves, and sets values from their
 * press-time values plus the pointer's travel. The gestures close on release, on the next press or
 * at destruction. The flags and the row's height choose between graph only, compact graph, graph
 * stacked over knobs, and knobs only.
 */
#include "ui/widgets/displays/AdsrRow.h"

#include "shared/Palette.h"
#include "ui/look/MainButton.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr float grabDistance = 12.0f;
// Differences at or below this are not changes, so tiny float noise does not repaint.
constexpr float changeThreshold = 0.00001f;
// Below this height a row that is not graph only draws its graph over the whole row and hides the
// knob strip.
constexpr int compactHeight = 44;
constexpr int knobStripHeight = 96;
// Stacking needs at least graphHeightMin plus this much height. With the defaults, 168 pixels
// stacks, and at 200 the graph takes 80 capped to 72.
constexpr int stackedExtra = 120;
// Shown until the first poll: a short attack and decay, a high sustain, a short release.
constexpr std::array<float, 4> placeholderValues { 0.1f, 0.1f, 0.7f, 0.2f };
} // namespace

void drawInsetBox (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto box = area.toFloat();
    g.setColour (Palette::bg.panel);
    g.fillRoundedRectangle (box, 2.0f);

    // The outline is inset by half a pixel so the one-pixel line lands on whole pixels inside the
    // box.
    const juce::Rectangle<float> outline (box.getX() + 0.5f, box.getY() + 0.5f,
                                          juce::jmax (0.0f, box.getWidth() - 1.0f),
                                          juce::jmax (0.0f, box.getHeight() - 1.0f));
    g.setColour (Palette::border.hair);
    g.drawRoundedRectangle (outline, 2.0f, 1.0f);
}

AdsrRow::AdsrRow (juce::AudioProcessorValueTreeState& state, const juce::String& attackID, const juce::String& decayID,
                  const juce::String& sustainID, const juce::String& releaseID)
{
    const std::array<juce::String, 4> ids { attackID, decayID, sustainID, releaseID };
    knobStrip = std::make_unique<KnobRow> (0);

    for (size_t i = 0; i < 4; ++i)
    {
        parameters[i] = state.getParameter (ids[i]);
        knobs[i] = std::make_unique<KnobWidget> (0, false, false);
        knobs[i]->setLabel (knobLabels[i]);
        knobs[i]->setTooltipAndDescription (knobTooltips[i]);

        // An attachment on an unknown ID would dereference a null parameter.
        if (parameters[i] != nullptr)
        {
            attachments[i] = std::make_unique<SliderBinding> (state, ids[i], *knobs[i]);
            parameterRefresh.listenTo (*parameters[i]);
        }
    }

    knobStrip->setGap (4);
    knobStrip->setKnobs ({ knobs[0].get(), knobs[1].get(), knobs[2].get(), knobs[3].get() });
    knobStrip->setComponentID ("strip");
    addAndMakeVisible (*knobStrip);

    setSize (280, 141);
    setTooltip ("Envelope: drag the points for attack, decay and sustain, and release.");
}

AdsrRow::~AdsrRow()
{
    // Listening stops first, so no poll runs while the row is being torn down.
    parameterRefresh.stopListening();
    // A row deleted in the middle of a drag must not leave the host's gestures open.
    endGestures();
    // The bindings are dropped before the strip that holds the knobs.
    attachments = {};
    knobStrip.reset();
}

void AdsrRow::setKnobLabels (const juce::String& a, const juce::String& d, const juce::String& s, const juce::String& r)
{
    knobLabels = { a, d, s, r };

    for (size_t i = 0; i < 4; ++i)
        knobs[i]->setLabel (knobLabels[i]);

    repaint();
}

void AdsrRow::setGraphHeightRange (int minimum, int maximum)
{
    // Swapped bounds are reordered. For example, (100, 50) gives a minimum and maximum of 50, and
    // a minimum below 16 is raised to 16.
    graphHeightMin = juce::jmax (16, juce::jmin (minimum, maximum));
    graphHeightMax = juce::jmax (graphHeightMin, maximum);
    resized();
    repaint();
}

void AdsrRow::setGraphOnly (bool shouldBeGraphOnly)
{
    if (graphOnly == shouldBeGraphOnly)
        return;

    graphOnly = shouldBeGraphOnly;

    // This keeps the rule that graph only implies a graph, and setShowGraph keeps the converse.
    if (graphOnly)
        showGraph = true;

    resized();
    repaint();
}

void AdsrRow::setShowGraph (bool shouldShowGraph)
{
    if (showGraph == shouldShowGraph)
        return;

    showGraph = shouldShowGraph;

    if (! showGraph)
        graphOnly = false;

    resized();
    repaint();
}

bool AdsrRow::isCompact() const
{
    return ! graphOnly && getHeight() < compactHeight;
}

bool AdsrRow::isStacked() const
{
    // A stacked layout needs the graph shown, not graph only, and enough height for the minimum
    // graph plus the strip.
    return showGraph && ! graphOnly && getHeight() >= graphHeightMin + stackedExtra;
}

int AdsrRow::stackedGraphHeight() const
{
    return juce::jmin (getHeight() - stackedExtra, graphHeightMax);
}

juce::Rectangle<int> AdsrRow::getGraphArea() const
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Graph only leaves an 8 pixel margin on every side; compact keeps 8 at the sides and 4 at the
    // top and bottom.
    if (graphOnly)
        return { 8, 8, juce::jmax (w - 16, 0), juce::jmax (h - 16, 0) };

    if (isCompact())
        return { 8, 4, juce::jmax (w - 16, 0), juce::jmax (h - 8, 0) };

    if (isStacked())
        return { 8, 8, juce::jmax (w - 16, 0), stackedGraphHeight() };

    // Knobs only, or a height between compact and stacked, draws no graph.
    return {};
}

std::array<juce::Point<float>, 4> AdsrRow::envelopePoints (juce::Rectangle<float> area, std::array<float, 4> values)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return {};

    // A negative cached value has not been polled yet, so the placeholder stands in for it.
    for (size_t i = 0; i < 4; ++i)
        if (values[i] < 0.0f)
            values[i] = placeholderValues[i];

    const auto [a, d, s, r] = values;
    // The sustain segment counts as one fixed unit of time.
    const auto total = a + d + 1.0f + r;
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    const juce::Point<float> peak (x + a / total * w, y);
    const juce::Point<float> decayEnd (peak.x + d / total * w, y + (1.0f - s) * h);
    const juce::Point<float> sustainEnd (decayEnd.x + 1.0f / total * w, decayEnd.y);
    const juce::Point<float> releaseEnd (sustainEnd.x + r / total * w, y + h);
    return { peak, decayEnd, sustainEnd, releaseEnd };
}

std::array<juce::Point<float>, 4> AdsrRow::currentPoints() const
{
    return envelopePoints (getGraphArea().toFloat(), cachedValues);
}

float AdsrRow::valueOf (int index) const
{
    const auto* parameter = parameters[(size_t) index];
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

bool AdsrRow::poll()
{
    bool changed = false;

    for (int i = 0; i < 4; ++i)
    {
        const auto value = valueOf (i);

        // The cache starts at -1 and values are never below 0, so the first poll always counts as
        // a change.
        if (std::abs (value - cachedValues[(size_t) i]) > changeThreshold)
        {
            cachedValues[(size_t) i] = value;
            changed = true;
        }
    }

    if (changed)
        repaint();

    return changed;
}

void AdsrRow::parentHierarchyChanged()
{
    // The first poll comes once the row is placed, as later ones come with each change.
    poll();
}

std::array<bool, 4> AdsrRow::parametersMovedBy (Handle handle) const
{
    switch (handle)
    {
        case attack: return { true, false, false, false };
        // The decay point's x is the decay time and its y is the sustain level, so it moves both
        // parameters.
        case decay: return { false, true, true, false };
        case sustain: return { false, false, true, false };
        case release: return { false, false, false, true };
        case none: break;
    }

    return {};
}

void AdsrRow::endGestures()
{
    for (size_t i = 0; i < 4; ++i)
    {
        // Only gestures this row began are ended, and every flag is cleared either way.
        if (gestureOpen[i] && parameters[i] != nullptr)
            parameters[i]->endChangeGesture();

        gestureOpen[i] = false;
    }
}

void AdsrRow::mouseDown (const juce::MouseEvent& e)
{
    if (isOtherThanMainButton (e))
        return;

    // A press without the release of the one before still closes that drag's gestures.
    endGestures();
    dragHandle = none;

    const auto points = currentPoints();
    // Starting at the grab distance, only a point within 12 pixels can be picked.
    auto nearest = grabDistance;
    int picked = none;

    for (int i = 0; i < 4; ++i)
    {
        const auto distance = e.position.getDistanceFrom (points[(size_t) i]);

        // At equal distance the later handle wins.
        if (distance <= nearest)
        {
            nearest = distance;
            // Index plus one maps the point to its Handle value, from attack = 1 to release = 4.
            picked = i + 1;
        }
    }

    if (picked == none)
        return;

    dragHandle = (Handle) picked;
    dragStart = e.position;

    // The parameters themselves, not the cache: a value set in the last 50 ms is not lost.
    for (int i = 0; i < 4; ++i)
        dragStartValues[(size_t) i] = valueOf (i);

    const auto moved = parametersMovedBy (dragHandle);

    for (size_t i = 0; i < 4; ++i)
    {
        if (moved[i] && parameters[i] != nullptr)
        {
            parameters[i]->beginChangeGesture();
            gestureOpen[i] = true;
        }
    }
}

void AdsrRow::mouseDrag (const juce::MouseEvent& e)
{
    const auto area = getGraphArea().toFloat();

    if (dragHandle == none || area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    // Travel is a fraction of the graph size: dragging 14 pixels right in a 140 wide area adds 0.1
    // to the normalised time. The total time changes too, so the handle need not stay under the
    // pointer.
    const auto dx = (e.position.x - dragStart.x) / juce::jmax (area.getWidth(), 1.0f);
    // Screen y grows downward, so this makes upward movement raise the sustain level.
    const auto dy = (dragStart.y - e.position.y) / juce::jmax (area.getHeight(), 1.0f);

    const auto set = [this] (int index, float value)
    {
        // Values are clamped to 0 to 1, and unknown parameters are skipped.
        if (auto* parameter = parameters[(size_t) index])
            parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    };

    switch (dragHandle)
    {
        case attack: set (0, dragStartValues[0] + dx); break;
        case decay:
            set (1, dragStartValues[1] + dx);
            set (2, dragStartValues[2] + dy);
            break;
        case sustain: set (2, dragStartValues[2] + dy); break;
        case release: set (3, dragStartValues[3] + dx); break;
        case none: break;
    }
}

void AdsrRow::mouseUp (const juce::MouseEvent&)
{
    dragHandle = none;
    endGestures();
}

void AdsrRow::paint (juce::Graphics& g)
{
    // The inset box is drawn whenever a graph is shown, under the knob strip too when stacked.
    if (graphOnly || showGraph)
        drawInsetBox (g, getLocalBounds());

    const auto area = getGraphArea().toFloat();

    if (area.isEmpty())
        return;

    const auto points = currentPoints();
    juce::Path envelope;
    // The path starts at the area's bottom left, at zero level and time zero, and runs through the
    // four points.
    envelope.startNewSubPath (area.getX(), area.getBottom());

    for (const auto& point : points)
        envelope.lineTo (point);

    g.setColour (Palette::accent.primary);
    g.strokePath (envelope, juce::PathStrokeType (1.5f));

    g.setColour (Palette::accent.modRing);

    for (const auto& point : points)
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (point));
}

void AdsrRow::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // A graph-only or too-short row hides the strip and gives it empty bounds.
    if (graphOnly || h < compactHeight)
    {
        knobStrip->setVisible (false);
        knobStrip->setBounds ({});
        return;
    }

    knobStrip->setVisible (true);

    if (isStacked())
    {
        knobStrip->setGap (8);
        // The strip starts 8 pixels below the graph, which itself begins at y = 8.
        knobStrip->setBounds (8, stackedGraphHeight() + 16, juce::jmax (w - 16, 0), knobStripHeight);
        return;
    }

    knobStrip->setGap (4);
    // In the knobs-only layout the strip sits at the top, up to 96 pixels tall.
    knobStrip->setBounds (8, 0, juce::jmax (w - 16, 0), juce::jmin (h, knobStripHeight));
}
} // namespace vorlans::ui::widgets
