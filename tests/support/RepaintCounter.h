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
        counter->area = {};
        counter->component = &component;
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        area = component != nullptr ? component->getLocalBounds() : juce::Rectangle<int>();
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& region) override
    {
        ++count;
        area = area.isEmpty() ? region : area.getUnion (region);
        return false;
    }
    void releaseResources() override {}

    int count = 0;
    /** The smallest rectangle around every area asked to be repainted since it was cleared,
        in the component's coordinates. */
    juce::Rectangle<int> area;
    juce::Component* component = nullptr;
};
