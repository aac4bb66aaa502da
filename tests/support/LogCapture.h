#pragma once

#include <juce_core/juce_core.h>

/** Installs itself as JUCE's current logger for its lifetime and keeps every message. */
struct LogCapture : juce::Logger
{
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override { messages.add (message); }

    juce::StringArray messages;
};
