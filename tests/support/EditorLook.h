#pragma once

#include "ui/look/LookAndFeel.h"

/** Gives a component the editor's own look-and-feel for as long as it lives, so a
    rendered card looks as it does on the page. */
struct EditorLook
{
    explicit EditorLook (juce::Component& c)
        : component (c)
    {
        component.setLookAndFeel (&lookAndFeel);
    }
    ~EditorLook() { component.setLookAndFeel (nullptr); }

    juce::Component& component;
    vorlans::ui::LookAndFeel lookAndFeel;
};
