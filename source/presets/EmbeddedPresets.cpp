#include "presets/EmbeddedPresets.h"

#include "BinaryData.h"

namespace vorlans::presets
{
juce::String resourceNameForFile (const juce::String& fileName)
{
    return fileName.replaceCharacter ('.', '_');
}

std::unique_ptr<juce::XmlElement> parseEmbeddedXml (const char* data, int size)
{
    if (data == nullptr || size < 1 || ! juce::CharPointer_UTF8::isValidString (data, size))
        return nullptr;

    return juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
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
