#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Counts the repaint requests of one component. It stands in for the component's cached
    image, which every repaint invalidates, so it works with no window on screen. The
    component owns it; the component must be visible for repaints to count. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Installs a counter on the component and returns it; the component owns it. */
    static RepaintCounter& attach (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        counter->count = 0; // installing it repaints once
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}

    int count = 0;
};
