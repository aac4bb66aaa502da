#pragma once

#include "processor/VorlansAudioProcessor.h"

#include <memory>
#include <string>

/** Host-side state handling for tests: save and restore through the processor's own calls, and
    parameter values in their real units. */
inline juce::MemoryBlock save (vorlans::VorlansAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (vorlans::VorlansAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** The blob juce::AudioProcessor::copyXmlToBinary would make of the text, built by hand so
    that text JUCE cannot parse still arrives. */
inline juce::MemoryBlock blobOfText (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

inline float real (vorlans::VorlansAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

inline void setReal (vorlans::VorlansAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
