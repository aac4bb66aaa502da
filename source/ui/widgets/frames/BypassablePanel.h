#pragma once

#include "ui/widgets/frames/SectionFrame.h"
#include "ui/widgets/frames/SectionHeader.h"

#include <vector>

namespace vorlans::ui::widgets
{
/** A card frame with a title whose registered children are dimmed, and the title marked
    "BYPASSED", while the section is switched off. */
class BypassablePanel : public SectionFrame
{
public:
    explicit BypassablePanel (const juce::String& titleText);
    ~BypassablePanel() override;

    SectionTitle& getTitle() { return title; }

    /** Registers a child to dim; it takes the current state's alpha at once. */
    void addBypassable (juce::Component* component);
    void setSectionEnabled (bool enabled);
    bool isSectionEnabled() const { return sectionEnabled; }

    /** Places the title; subclasses call this from their own resized. */
    void resized() override;

private:
    static float alphaFor (bool enabled) { return enabled ? 1.0f : 0.4f; }

    SectionTitle title;
    std::vector<juce::Component::SafePointer<juce::Component>> dimmable;
    bool sectionEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassablePanel)
};
} // namespace vorlans::ui::widgets
