/*
 * Lays out an upper-case caption above one content component that the owner owns. getCaptionBounds
 * places the caption band for the current size and mode, and getContentBounds puts the content
 * directly under it, at most 44 pixels high. resized applies these bounds, and paint draws only
 * the caption. A SafePointer holds the content, so a child deleted elsewhere is skipped.
 */
#include "ui/widgets/controls/FieldBox.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr int captionBandHeight = 22;
constexpr int contentHeight = 44;
constexpr int topMargin = 30;
constexpr int sideInset = 16;
} // namespace

FieldBox::FieldBox (const juce::String& captionText)
    : caption (captionText)
{}

FieldBox::~FieldBox() = default;

void FieldBox::setContent (juce::Component* newContent)
{
    // Setting the same content again changes nothing.
    if (newContent == content.getComponent())
        return;

    // Only taken out of the children; the owner still owns and deletes it.
    if (auto* previous = content.getComponent())
        removeChildComponent (previous);

    content = newContent;

    if (newContent != nullptr)
        addAndMakeVisible (newContent);

    resized();
}

void FieldBox::setCompact (bool shouldBeCompact)
{
    if (compact == shouldBeCompact)
        return;

    compact = shouldBeCompact;
    resized();
    repaint();
}

juce::Rectangle<int> FieldBox::getCaptionBounds() const
{
    const auto bounds = getLocalBounds();
    const auto h = bounds.getHeight();

    // Compact mode: the band spans the full width at the top, at most 22 pixels.
    if (compact)
        return bounds.withHeight (juce::jmin (h, captionBandHeight));

    // In the normal layout the band starts 30 pixels down and is inset 16 on each side; each part
    // is clipped so a small box never gets a negative size.
    const auto margin = juce::jmin (h, topMargin);
    return { bounds.getX() + sideInset, bounds.getY() + margin, juce::jmax (0, bounds.getWidth() - 2 * sideInset),
             juce::jmin (h - margin, captionBandHeight) };
}

juce::Rectangle<int> FieldBox::getContentBounds() const
{
    const auto bounds = getLocalBounds();
    const auto band = getCaptionBounds();
    const auto top = band.getBottom();
    // Clamped so a box shorter than the caption gives the content zero height rather than a
    // negative one.
    const auto rest = juce::jmax (0, bounds.getBottom() - top);

    if (compact)
        return { bounds.getX(), top, bounds.getWidth(), juce::jmin (rest, contentHeight) };

    // The normal layout shares the caption's side insets.
    return { band.getX(), top, band.getWidth(), juce::jmin (rest, contentHeight) };
}

void FieldBox::paint (juce::Graphics& g)
{
    g.setFont (fontForRole (TypeRole::micro));
    g.setColour (Palette::text.secondary);
    g.drawText (caption.toUpperCase(), getCaptionBounds(), captionJustification, true);
}

void FieldBox::resized()
{
    // A box not sized yet leaves the content its own size, which owners read to size the box.
    if (getLocalBounds().isEmpty())
        return;

    if (auto* child = content.getComponent())
        child->setBounds (getContentBounds());
}
} // namespace vorlans::ui::widgets
