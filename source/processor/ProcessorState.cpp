// Host state, preset application and preset identity of the processor.

#include "processor/VorlansAudioProcessor.h"

#include "presets/EmbeddedPresets.h"
#include "presets/PresetCatalogue.h"

#include <cmath>

namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idKey ("id");
const juce::Identifier valueKey ("value");
const juce::Identifier midiLearnType ("MIDILEARN");
const juce::Identifier mapType ("MAP");
const juce::Identifier uiStateType ("UISTATE");
const juce::String defaultPresetFile ("init_clean.xml");

/** True when a stored value reads as an infinite or not-a-number float ("nan", "inf", "1e999"). */
bool readsAsNonFinite (const juce::var& value)
{
    if (value.isString())
        return ! std::isfinite (value.toString().getFloatValue());

    return ! std::isfinite ((float) (double) value);
}

/** Takes out the learn table and view state a document may carry, so that only the current
    ones are written and read back. */
void removeNonParameterParts (juce::ValueTree& tree)
{
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);

        if (child.hasType (midiLearnType) || child.hasType (uiStateType))
            tree.removeChild (i, nullptr);
    }
}

/** JUCE writes a parameter's value into the tree only when the value changes, so the element
    that a document left out (added without a value and set to the default) stays without one.
    Saved documents carry every value, so write the current ones into such elements. */
void writeMissingValues (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& state)
{
    for (auto child : state)
    {
        if (! child.hasType (paramType) || child.hasProperty (valueKey))
            continue;

        if (auto* raw = apvts.getRawParameterValue (child.getProperty (idKey).toString()))
            child.setProperty (valueKey, raw->load(), nullptr);
    }
}
} // namespace

//==============================================================================
void VorlansAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    removeNonParameterParts (state);
    writeMissingValues (apvts, state);

    juce::ValueTree midiLearn (midiLearnType);

    for (int cc = 0; cc < (int) ccToParam.size(); ++cc)
    {
        const int index = ccToParam[(size_t) cc].load();

        if (index >= 0 && index < (int) parameterList.size() && parameterList[(size_t) index] != nullptr)
        {
            juce::ValueTree map (mapType);
            map.setProperty ("cc", cc, nullptr);
            map.setProperty ("param", parameterList[(size_t) index]->getParameterID(), nullptr);
            midiLearn.appendChild (map, nullptr);
        }
    }

    if (midiLearn.getNumChildren() > 0)
        state.appendChild (midiLearn, nullptr);

    juce::ValueTree uiState (uiStateType);
    {
        const juce::ScopedLock lock (presetLock);

        if (presetName.isNotEmpty())
            uiState.setProperty ("presetName", presetName, nullptr);

        if (presetSource.isNotEmpty())
            uiState.setProperty ("presetSource", presetSource, nullptr);
    }
    uiState.setProperty ("presetDirty", presetDirty.load(), nullptr);
    uiState.setProperty ("activeView", activeView.load(), nullptr);
    state.appendChild (uiState, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VorlansAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // JUCE's unwrapper reads the header without checking the pointer.
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.hasType (apvts.state.getType()))
        return;

    migrateLegacyState (tree);
    replaceParameterState (tree);

    for (auto& entry : ccToParam)
        entry.store (-1);

    const auto restored = apvts.state;
    const auto midiLearn = restored.getChildWithName (midiLearnType);

    for (const auto& map : midiLearn)
    {
        if (! map.hasType (mapType))
            continue;

        const int cc = map.getProperty ("cc", -1);
        const int index = findParameterIndex (map.getProperty ("param", juce::String()).toString());

        if (cc >= 0 && cc <= 127 && index >= 0)
            ccToParam[(size_t) cc].store (index);
    }

    const auto uiState = restored.getChildWithName (uiStateType);
    {
        const juce::ScopedLock lock (presetLock);
        presetName = uiState.getProperty ("presetName", juce::String()).toString();
        presetSource = uiState.getProperty ("presetSource", juce::String()).toString();
    }
    presetDirty.store ((bool) uiState.getProperty ("presetDirty", false));
    activeView.store ((int) uiState.getProperty ("activeView", 0));

    // The tree keeps only parameter elements; the learn table and identity live in members.
    removeNonParameterParts (apvts.state);

    resetRequested.store (true);
}

//==============================================================================
void VorlansAudioProcessor::replaceParameterState (juce::ValueTree tree)
{
    // Controller values still on their way to the host would overwrite what is loaded now.
    discardPendingControllerValues();

    suppressDirty.store (true);
    apvts.replaceState (tree);
    suppressDirty.store (false);
    undoManager.clearUndoHistory();
}

bool VorlansAudioProcessor::applyPresetState (const juce::XmlElement& document)
{
    auto tree = juce::ValueTree::fromXml (document);

    if (! tree.isValid() || ! tree.hasType (apvts.state.getType()))
        return false;

    migrateLegacyState (tree);
    replaceParameterState (tree);
    presetDirty.store (false);
    return true;
}

juce::String VorlansAudioProcessor::factoryPresetSource (const juce::String& xmlFileName)
{
    return factorySourcePrefix + xmlFileName;
}

bool VorlansAudioProcessor::loadFactoryPreset (const juce::String& xmlFileName, const juce::String& displayName)
{
    const auto document = vorlans::presets::loadEmbeddedPresetXml (xmlFileName);

    if (document == nullptr || ! applyPresetState (*document))
        return false;

    setPresetInfo (displayName, factoryPresetSource (xmlFileName));
    return true;
}

std::unique_ptr<juce::XmlElement> VorlansAudioProcessor::getParameterStateXml()
{
    auto state = apvts.copyState();
    writeMissingValues (apvts, state);
    return state.createXml();
}

void VorlansAudioProcessor::loadDefaultPreset()
{
    const auto document = vorlans::presets::loadEmbeddedPresetXml (defaultPresetFile);

    if (document == nullptr)
        return;

    applyPresetState (*document);

    juce::String displayName ("init clean");
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();

    if (const auto* entry = catalogue.findByXml (defaultPresetFile); entry != nullptr && entry->displayName.isNotEmpty())
        displayName = entry->displayName;

    setPresetInfo (displayName, factoryPresetSource (defaultPresetFile));
}

//==============================================================================
juce::ValueTree VorlansAudioProcessor::findStateChild (const juce::ValueTree& tree, juce::StringRef parameterId)
{
    for (const auto& child : tree)
        if (child.hasProperty (idKey) && child.getProperty (idKey).toString() == parameterId)
            return child;

    return {};
}

void VorlansAudioProcessor::migrateLegacyState (juce::ValueTree& tree) const
{
    auto appendParam = [&tree] (const juce::String& id, double value)
    {
        juce::ValueTree param (paramType);
        param.setProperty (idKey, id, nullptr);
        param.setProperty (valueKey, value, nullptr);
        tree.appendChild (param, nullptr);
    };

    if (! findStateChild (tree, "stereoWidth").isValid())
        if (const auto stereoMode = findStateChild (tree, "stereoMode"); stereoMode.isValid())
            appendParam ("stereoWidth", (float) stereoMode.getProperty (valueKey) < 0.5f ? 1.0 : 0.0);

    if (! findStateChild (tree, "driveMix").isValid())
        if (const auto driveEnabled = findStateChild (tree, "driveEnabled"); driveEnabled.isValid())
            appendParam ("driveMix", (float) driveEnabled.getProperty (valueKey) >= 0.5f ? 1.0 : 0.0);

    for (auto child : tree)
    {
        if (! child.hasProperty (idKey) || ! child.hasProperty (valueKey))
            continue;

        if (! readsAsNonFinite (child.getProperty (valueKey)))
            continue;

        if (auto* parameter = apvts.getParameter (child.getProperty (idKey).toString()))
        {
            const float normalisedDefault = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
            child.setProperty (valueKey, parameter->convertFrom0to1 (normalisedDefault), nullptr);
        }
    }
}

//==============================================================================
juce::String VorlansAudioProcessor::getPresetName() const
{
    const juce::ScopedLock lock (presetLock);
    return presetName;
}

juce::String VorlansAudioProcessor::getPresetSource() const
{
    const juce::ScopedLock lock (presetLock);
    return presetSource;
}

void VorlansAudioProcessor::setPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (presetLock);
    presetName = name;
}

void VorlansAudioProcessor::setPresetInfo (const juce::String& name, const juce::String& source)
{
    {
        const juce::ScopedLock lock (presetLock);
        presetName = name;
        presetSource = source;
    }
    presetDirty.store (false);
}

void VorlansAudioProcessor::DirtyTracker::parameterChanged (const juce::String&, float)
{
    if (! processor.suppressDirty.load())
        processor.presetDirty.store (true);
}
