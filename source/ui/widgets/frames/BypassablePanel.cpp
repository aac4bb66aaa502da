/*
 * Keeps a card's title and its registered children in step with the section's on/off state.
 * addBypassable stores a guarded pointer and applies the current alpha at once. setSectionEnabled
 * acts only on a real change: it rewrites the title's status text and re-dims every child that
 * still exists.
 */
#include "ui/widgets/frames/BypassablePanel.h"

namespace vorlans::ui::widgets
{
BypassablePanel::BypassablePanel (const juce::String& titleText)
    : title (titleText)
{
    addAndMakeVisible (title);
}

BypassablePanel::~BypassablePanel() = default;

void BypassablePanel::addBypassable (juce::Component* component)
{
    // SafePointer entries become null when their child is deleted, so the loop in
    // setSectionEnabled skips them.
    dimmable.emplace_back (component);

    if (component != nullptr)
        component->setAlpha (alphaFor (sectionEnabled));
}

void BypassablePanel::setSectionEnabled (bool enabled)
{
    if (enabled == sectionEnabled)
        return;

    sectionEnabled = enabled;
    title.setStatusText (enabled ? juce::String() : juce::String ("BYPASSED"));

    for (auto& component : dimmable)
        if (component != nullptr)
            component->setAlpha (alphaFor (enabled));

    repaint();
}

void BypassablePanel::resized()
{
    const auto bounds = getLocalBounds();
    const auto top = juce::jmin (bounds.getHeight(), 8);
    // Example: a 300-pixel-wide panel gives rowWidth 260, so the title starts 20 pixels in and is
    // 212 wide. A row narrower than 48 pixels leaves the title no width.
    const auto rowWidth = juce::jmax (0, bounds.getWidth() - 40);

    // The right end of the title row stays free for a subclass's header control.
    title.setBounds (bounds.getX() + 20, bounds.getY() + top, rowWidth - juce::jmin (48, rowWidth),
                     juce::jmin (22, bounds.getHeight() - top));
}
} // namespace vorlans::ui::widgets
