#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vorlans::presets
{
/** One label and value of a preset's signature, as the browser shows them. */
struct SignaturePair
{
    juce::String label;
    juce::String value;
};

/** A manifest entry: one factory preset with its description. */
struct ManifestPreset
{
    juce::String xml; // file name of the embedded preset, e.g. "init_clean.xml"
    juce::String displayName;
    bool flagship = false;
    juce::String description; // trimmed
    std::vector<SignaturePair> signature;
    juce::String previewSrc; // preview image file name, looked up on disk
    bool available = true;   // false when xml names no embedded resource: never load it
};

/** A manifest category with its presets in display order. */
struct ManifestCategory
{
    juce::String id;
    juce::String name;
    int displayCount = 0;
    std::vector<ManifestPreset> presets;
};

/** Reads a "category" element; problems are logged and the category kept. */
ManifestCategory parseCategory (const juce::XmlElement& element);

/** Reads a "preset" element; problems are logged and the entry kept. */
ManifestPreset parsePreset (const juce::XmlElement& element);

/** Appends the "pair" children of a "signature" element to the preset's signature. */
void parseSignature (const juce::XmlElement& signature, ManifestPreset& preset);

/** The factory presets sorted into categories, as the embedded manifest lists them. */
class Catalogue
{
public:
    /** The catalogue of the compiled-in manifest; empty when it is missing or broken. */
    static Catalogue loadEmbedded();

    /** Builds a catalogue from manifest text; empty when the text is missing or does not parse. */
    static Catalogue fromManifestData (const char* data, int size);

    /** Appends the categories of a manifest document; a root that is not "presetManifest" adds nothing. */
    void parseManifest (const juce::XmlElement& root);

    /** The first entry whose xml equals the name exactly, unavailable entries included; null when none does. */
    const ManifestPreset* findByXml (const juce::String& xmlFileName) const;

    /** Every entry, categories in order and presets in order within each. The pointers stay
        valid while the catalogue lives unchanged. */
    std::vector<const ManifestPreset*> allPresets() const;

    int totalPresetCount() const;

    std::vector<ManifestCategory> categories;
};
} // namespace vorlans::presets
