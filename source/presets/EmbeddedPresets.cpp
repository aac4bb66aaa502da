/*
 * Looks up a factory preset compiled into BinaryData by a resource name derived from its file
 * name, and passes the bytes to the guarded XML reader; an empty name, a missing resource or
 * refused text each give null.
 */
#include "presets/EmbeddedPresets.h"

#include "shared/GuardedXml.h"

#include "BinaryData.h"

namespace vorlans::presets
{
juce::String resourceNameForFile (const juce::String& fileName)
{
    return fileName.replaceCharacter ('.', '_');
}

std::unique_ptr<juce::XmlElement> parseEmbeddedXml (const char* data, int size)
{
    // Null or empty bytes return null before the reader is reached.
    if (data == nullptr || size < 1)
        return nullptr;

    // The callers report a resource that does not read in their own words.
    juce::String problem;
    return vorlans::parseGuardedXml (data, (std::size_t) size, problem);
}

std::unique_ptr<juce::XmlElement> loadEmbeddedPresetXml (const juce::String& fileName)
{
    if (fileName.isEmpty())
        return nullptr;

    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceNameForFile (fileName).toRawUTF8(), size);

    return parseEmbeddedXml (data, size);
}
} // namespace vorlans::presets
