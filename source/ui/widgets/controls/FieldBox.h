#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** A box with an upper-case caption above one content component, which the owner owns:
    the box adds it as a child and never deletes it. The frame around it is the card's. */
class FieldBox : public juce::Component
{
public:
    explicit FieldBox (const juce::String& caption);
    ~FieldBox() override;

    /** Replaces the content; the previous one is removed from the children, not deleted.
        The content is placed once the box has a size. */
    void setContent (juce::Component* content);
    juce::Component* getContent() const noexcept { return content.getComponent(); }
    /** Compact: the caption band at the very top and the content right below it. */
    void setCompact (bool compact);
    bool isCompact() const noexcept { return compact; }
    const juce::String& getCaption() const noexcept { return caption; }

    /** The band the caption is drawn in, for the current size and layout. */
    juce::Rectangle<int> getCaptionBounds() const;
    /** The place of the content, for the current size and layout. */
    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String caption;
    juce::Justification captionJustification = juce::Justification::centredLeft;
    // Owned elsewhere and possibly deleted first: the box must not place a dead component.
    juce::Component::SafePointer<juce::Component> content;
    bool compact = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FieldBox)
};
} // namespace vorlans::ui::widgets
