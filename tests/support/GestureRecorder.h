#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Listens to parameters and records what a host would see: "begin", "set" and "end" per
    parameter, in order. */
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    struct Event
    {
        juce::String parameterId;
        juce::String kind;
        float value = 0.0f;
    };

    explicit GestureRecorder (std::initializer_list<juce::RangedAudioParameter*> watched)
        : parameters (watched)
    {
        for (auto* parameter : parameters)
            if (parameter != nullptr)
                parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : parameters)
            if (parameter != nullptr)
                parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float newValue) override
    {
        events.push_back ({ idOf (index), "set", newValue });
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back ({ idOf (index), starting ? "begin" : "end", 0.0f });
    }

    /** The kinds seen for one parameter, joined by spaces: "begin set end". */
    juce::String kindsFor (const juce::String& parameterId) const
    {
        juce::StringArray kinds;

        for (const auto& event : events)
            if (event.parameterId == parameterId)
                kinds.add (event.kind);

        return kinds.joinIntoString (" ");
    }

    /** The parameter IDs in the order of their first event. */
    juce::StringArray order() const
    {
        juce::StringArray ids;

        for (const auto& event : events)
            ids.addIfNotAlreadyThere (event.parameterId);

        return ids;
    }

    std::vector<Event> events;

private:
    juce::String idOf (int index) const
    {
        for (auto* parameter : parameters)
            if (parameter != nullptr && parameter->getParameterIndex() == index)
                return parameter->getParameterID();

        return juce::String (index);
    }

    std::vector<juce::RangedAudioParameter*> parameters;
};
