#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vorlans::presets
{
/** The resource identifier of an embedded file: every "." becomes "_" ("init_clean.xml" gives
    "init_clean_xml"). */
juce::String resourceNameForFile (const juce::String& fileName);

/** Parses embedded bytes through the guarded XML reader; null when they are refused or do not
    parse. */
std::unique_ptr<juce::XmlElement> parseEmbeddedXml (const char* data, int size);

/** Parses the factory preset compiled in under this file name; null when the name is empty,
    no resource has it, or its text does not parse. */
std::unique_ptr<juce::XmlElement> loadEmbeddedPresetXml (const juce::String& fileName);
} // namespace vorlans::presets
