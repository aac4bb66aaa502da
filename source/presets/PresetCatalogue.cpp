/*
 * Builds the preset catalogue from the embedded manifest. loadEmbedded fetches the manifest bytes,
 * fromManifestData parses them, and parseManifest walks each category element, whose preset
 * entries pass through parsePreset and parseSignature. Problems are logged with a shared prefix
 * and never stop parsing; a preset whose xml file is not embedded is kept but marked unavailable.
 * The lookups walk categories in order and return pointers into the catalogue's own vectors.
 */
#include "presets/PresetCatalogue.h"

#include "presets/EmbeddedPresets.h"

#include "BinaryData.h"

namespace vorlans::presets
{
namespace
{
void logProblem (const juce::String& message)
{
    juce::Logger::writeToLog ("preset manifest: " + message);
}

// A preset counts as embedded only when a resource with the derived name exists and is non-empty;
// an empty file name is refused before any lookup.
bool isEmbedded (const juce::String& xmlFileName)
{
    if (xmlFileName.isEmpty())
        return false;

    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceNameForFile (xmlFileName).toRawUTF8(), size);
    return data != nullptr && size > 0;
}
} // namespace

//==============================================================================
ManifestCategory parseCategory (const juce::XmlElement& element)
{
    ManifestCategory category;
    category.id = element.getStringAttribute ("id");
    category.name = element.getStringAttribute ("name");
    // A missing or unreadable displayCount gives 0. It is stored as given and never checked
    // against the number of preset children.
    category.displayCount = element.getIntAttribute ("displayCount", 0);

    if (category.id.isEmpty())
        logProblem ("category missing id");

    if (category.name.isEmpty())
        logProblem ("category '" + category.id + "' missing name");

    // Only direct children tagged preset are taken, in document order; other children are ignored.
    for (auto* child : element.getChildWithTagNameIterator ("preset"))
        category.presets.push_back (parsePreset (*child));

    return category;
}

ManifestPreset parsePreset (const juce::XmlElement& element)
{
    ManifestPreset preset;
    preset.xml = element.getStringAttribute ("xml");
    preset.displayName = element.getStringAttribute ("displayName");
    preset.flagship = element.getBoolAttribute ("flagship", false);

    if (preset.xml.isEmpty())
        logProblem ("entry '" + preset.displayName + "' missing xml attribute");

    if (preset.displayName.isEmpty())
        logProblem ("entry with xml='" + preset.xml + "' missing displayName attribute");

    if (auto* description = element.getChildByName ("description"))
        preset.description = description->getAllSubText().trim();

    if (auto* signature = element.getChildByName ("signature"))
        parseSignature (*signature, preset);

    if (auto* preview = element.getChildByName ("preview"))
        preset.previewSrc = preview->getStringAttribute ("src");

    // Availability is decided here, so an entry with an empty xml attribute is logged twice: once
    // as missing xml and once as unavailable.
    preset.available = isEmbedded (preset.xml);

    if (! preset.available)
        logProblem ("referenced xml '" + preset.xml + "' not available " + juce::String::charToString (0x2014)
                    + " entry '" + preset.displayName + "' marked unavailable");

    return preset;
}

void parseSignature (const juce::XmlElement& signature, ManifestPreset& preset)
{
    for (auto* pair : signature.getChildWithTagNameIterator ("pair"))
        preset.signature.push_back ({ pair->getStringAttribute ("label"), pair->getStringAttribute ("value") });

    constexpr int expectedPairs = 6;
    const auto count = (int) preset.signature.size();

    // Having no pairs at all is accepted silently. Any other count than six is logged but kept, so
    // three pairs stay three entries.
    if (count > 0 && count != expectedPairs)
        logProblem ("'" + preset.displayName + "' has " + juce::String (count) + " signature pairs (expected 0 or "
                    + juce::String (expectedPairs) + ")");
}

//==============================================================================
Catalogue Catalogue::loadEmbedded()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("manifest_xml", size);
    return fromManifestData (data, size);
}

Catalogue Catalogue::fromManifestData (const char* data, int size)
{
    Catalogue catalogue;

    // Each failure returns a catalogue with no categories, so totalPresetCount gives 0 rather than
    // an error.
    if (data == nullptr || size <= 0)
    {
        logProblem ("manifest_xml not embedded in BinaryData");
        return catalogue;
    }

    const auto root = parseEmbeddedXml (data, size);

    if (root == nullptr)
    {
        logProblem ("failed to parse embedded manifest_xml");
        return catalogue;
    }

    catalogue.parseManifest (*root);
    return catalogue;
}

void Catalogue::parseManifest (const juce::XmlElement& root)
{
    // A wrong root tag leaves categories empty, and nothing below the root is read.
    if (! root.hasTagName ("presetManifest"))
    {
        logProblem ("root element is '" + root.getTagName() + "', expected 'presetManifest'");
        return;
    }

    for (auto* child : root.getChildWithTagNameIterator ("category"))
        categories.push_back (parseCategory (*child));
}

// The file name must match exactly; if two entries share it, the first in category order wins.
const ManifestPreset* Catalogue::findByXml (const juce::String& xmlFileName) const
{
    for (const auto& category : categories)
        for (const auto& preset : category.presets)
            if (preset.xml == xmlFileName)
                return &preset;

    return nullptr;
}

// The pointers stay valid only while categories and their preset vectors are left unchanged and
// the catalogue is alive.
std::vector<const ManifestPreset*> Catalogue::allPresets() const
{
    std::vector<const ManifestPreset*> result;

    for (const auto& category : categories)
        for (const auto& preset : category.presets)
            result.push_back (&preset);

    return result;
}

int Catalogue::totalPresetCount() const
{
    int count = 0;

    for (const auto& category : categories)
        count += (int) category.presets.size();

    return count;
}
} // namespace vorlans::presets
