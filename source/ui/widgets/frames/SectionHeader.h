#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** A 44-pixel title row: the title at the left in the text role given by the variant,
    and an optional short status text at the right. */
class SectionHeader : public juce::Component, public juce::SettableTooltipClient
{
public:
    SectionHeader();
    ~SectionHeader() override;

    void setTitle (const juce::String& text);
    void setStatusText (const juce::String& text);
    /** The TypeRole number the title is drawn in; repaints only on a change. */
    void setVariant (int typeRole);

    const juce::String& getTitle() const { return title; }
    const juce::String& getStatusText() const { return statusText; }
    int getVariant() const { return variant; }

    /** Where the status text goes: the right end of the row, at most half of it; empty
        without a status text. */
    juce::Rectangle<int> getStatusArea() const;
    /** Where the title goes: the row left of the status area and its 4-pixel gap. */
    juce::Rectangle<int> getTitleArea() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

private:
    juce::String title, statusText;
    int variant = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionHeader)
};

/** The title row of a card: heading role in the primary text colour, mouse-transparent. */
class SectionTitle : public SectionHeader
{
public:
    explicit SectionTitle (const juce::String& text);
    ~SectionTitle() override;

    void setStatusText (const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTitle)
};
} // namespace vorlans::ui::widgets
