// Host state, preset application and preset identity of the processor.

#include "processor/VorlansAudioProcessor.h"

#include "presets/EmbeddedPresets.h"
#include "presets/PresetCatalogue.h"
#include "processor/PresetName.h"
#include "shared/DecimalText.h"
#include "shared/GuardedXml.h"
#include "shared/ParameterIds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vorlans
{
namespace
{
const juce::Identifier stateType ("PARAMS");
const juce::Identifier paramType ("PARAM");
const juce::Identifier idKey ("id");
const juce::Identifier valueKey ("value");
const juce::Identifier midiLearnType ("MIDILEARN");
const juce::Identifier mapType ("MAP");
const juce::Identifier uiStateType ("UISTATE");
const juce::String legacyDriveEnabledId ("driveEnabled");
const juce::String defaultPresetFile ("init_clean.xml");
constexpr juce::uint32 stateMagic = 0x21324356;

/** True when a stored value does not read as a finite number: "nan", "inf", "1e999", and
    text that is no number at all ("abc", "", "0x10"), which would otherwise play as the
    start of the parameter's range. */
bool readsAsNoFiniteNumber (const juce::var& value)
{
    if (value.isString())
        return ! isDecimalNumber (value.toString().trim()) || ! std::isfinite (value.toString().getFloatValue());

    return ! std::isfinite ((float) (double) value);
}

float defaultRealValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue()));
}

/** The value the tree hands a parameter: limited to the range. A value inside it goes through
    unchanged, so a parameter that already holds it keeps its exact normalised value. */
float limitedValue (const juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    return juce::jlimit (range.start, range.end, value);
}

/** Unwraps a blob of juce::AudioProcessor::copyXmlToBinary (magic, text length, UTF-8 text, a
    zero byte) and reads its text through the guarded reader. */
std::unique_ptr<juce::XmlElement> readStateBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != stateMagic)
        return nullptr;

    const auto length = (std::size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto* text = static_cast<const char*> (data) + 8;
    const auto* textEnd = text + std::min (length, (std::size_t) sizeInBytes - 8);

    // As in JUCE's own reader, the text ends at the first zero byte.
    textEnd = std::find (text, textEnd, '\0');

    if (textEnd == text)
        return nullptr;

    return vorlans::readGuardedXml (text, (std::size_t) (textEnd - text), "host state");
}

/** The learn table a state document holds: the first MIDILEARN child's MAP elements, the later
    map of a controller winning; controllers and IDs that do not resolve are skipped. */
template <typename FindIndex>
std::array<int, 128> learnTableOf (const juce::XmlElement& document, FindIndex&& findIndex)
{
    std::array<int, 128> table;
    table.fill (-1);

    if (const auto* midiLearn = document.getChildByName (midiLearnType))
    {
        for (const auto* map : midiLearn->getChildWithTagNameIterator (mapType.toString()))
        {
            const int cc = map->getIntAttribute ("cc", -1);
            const int index = findIndex (map->getStringAttribute ("param"));

            if (cc >= 0 && cc <= 127 && index >= 0)
                table[(size_t) cc] = index;
        }
    }

    return table;
}
} // namespace

//==============================================================================
void VorlansAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock stateScope (stateLock);
    // An audition is not the user's sound: a save during one keeps what it replaced.
    auto state = beforeAudition ? beforeAudition->parameters.createCopy() : currentParameterTree();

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
        const auto& name = beforeAudition ? beforeAudition->name : presetName;
        const auto& source = beforeAudition ? beforeAudition->source : presetSource;

        if (name.isNotEmpty())
            uiState.setProperty ("presetName", name, nullptr);

        if (source.isNotEmpty())
            uiState.setProperty ("presetSource", source, nullptr);
    }
    uiState.setProperty ("presetDirty", beforeAudition ? beforeAudition->dirty : presetDirty.load(), nullptr);
    uiState.setProperty ("activeView", activeView.load(), nullptr);
    state.appendChild (uiState, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VorlansAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = readStateBlob (data, sizeInBytes);

    if (document == nullptr || ! document->hasTagName (stateType.toString()))
        return;

    // Everything is read from the document before anything changes; the restored tree holds
    // PARAM elements only, so nothing has to be taken out of the live tree afterwards.
    const auto tree = parameterTreeFor (*document);
    const auto learned = learnTableOf (*document, [this] (const juce::String& id) { return findParameterIndex (id); });

    const auto* uiState = document->getChildByName (uiStateType);
    const auto attribute = [uiState] (const char* name) -> juce::var
    {
        if (uiState == nullptr || ! uiState->hasAttribute (name))
            return {};

        return uiState->getStringAttribute (name);
    };

    const juce::ScopedLock stateScope (stateLock);
    beforeAudition.reset();
    replaceParameterState (tree);

    for (size_t cc = 0; cc < ccToParam.size(); ++cc)
        ccToParam[cc].store (learned[cc]);

    // A state from an older version may carry a name that a save would write past what
    // the readers take; a source longer than any path is no file's.
    const auto source = attribute ("presetSource").toString();
    {
        const juce::ScopedLock lock (presetLock);
        presetName = cleanPresetName (attribute ("presetName").toString());
        presetSource = source.length() <= maxPresetSourceLength ? source : juce::String();
    }
    presetDirty.store ((bool) attribute ("presetDirty"));
    activeView.store ((int) attribute ("activeView"));

    resetRequested.store (true);
}

//==============================================================================
void VorlansAudioProcessor::replaceParameterState (const juce::ValueTree& tree)
{
    // Controller values still on their way to the host would overwrite what is loaded now.
    discardPendingControllerValues();

    // Hosts restore on threads of their own while the tree's timer flushes values (and undo
    // steps) on the message thread. replaceState swaps the tree and clears the undo history
    // under the tree's lock, the one that flush holds; nothing else here touches the live tree
    // or the undo manager, and saving reads the atomic values, not the tree.
    suppressDirty.store (true);
    apvts.replaceState (tree);
    suppressDirty.store (false);
}

juce::ValueTree VorlansAudioProcessor::parameterTreeFor (const juce::XmlElement& document) const
{
    // Only PARAM elements name parameters: another child carrying a parameter's ID must not
    // capture it. The first element of each ID counts, and its first "value".
    std::vector<const juce::XmlElement*> chosen (parameterList.size(), nullptr);
    const juce::XmlElement* driveEnabled = nullptr;

    for (const auto* element : document.getChildWithTagNameIterator (paramType.toString()))
    {
        const auto id = element->getStringAttribute (idKey);

        if (const int index = findParameterIndex (id); index >= 0)
        {
            if (chosen[(size_t) index] == nullptr)
                chosen[(size_t) index] = element;
        }
        else if (id == legacyDriveEnabledId && driveEnabled == nullptr)
        {
            driveEnabled = element;
        }
    }

    juce::ValueTree requested (stateType);

    for (const auto* element : chosen)
    {
        if (element == nullptr)
            continue;

        juce::ValueTree param (paramType);
        param.setProperty (idKey, element->getStringAttribute (idKey), nullptr);

        if (element->hasAttribute (valueKey.toString()))
            param.setProperty (valueKey, element->getStringAttribute (valueKey), nullptr);

        requested.appendChild (param, nullptr);
    }

    if (driveEnabled != nullptr)
    {
        juce::ValueTree param (paramType);
        param.setProperty (idKey, legacyDriveEnabledId, nullptr);
        param.setProperty (valueKey, driveEnabled->getStringAttribute (valueKey), nullptr);
        requested.appendChild (param, nullptr);
    }

    migrateLegacyState (requested);

    // Every parameter gets its element with the value it will play, so what a later save
    // writes is what was applied.
    std::vector<juce::var> values (parameterList.size());

    for (const auto& child : requested)
        if (const int index = findParameterIndex (child.getProperty (idKey).toString());
            index >= 0 && child.hasProperty (valueKey))
            values[(size_t) index] = child.getProperty (valueKey);

    juce::ValueTree tree (stateType);

    for (size_t i = 0; i < parameterList.size(); ++i)
    {
        const auto* parameter = parameterList[i];

        if (parameter == nullptr)
            continue;

        float value = values[i].isVoid() ? defaultRealValue (*parameter) : (float) values[i];

        if (! std::isfinite (value))
            value = defaultRealValue (*parameter);

        juce::ValueTree param (paramType);
        param.setProperty (idKey, parameter->getParameterID(), nullptr);
        param.setProperty (valueKey, limitedValue (*parameter, value), nullptr);
        tree.appendChild (param, nullptr);
    }

    return tree;
}

juce::ValueTree VorlansAudioProcessor::currentParameterTree() const
{
    juce::ValueTree tree (stateType);

    for (size_t i = 0; i < parameterList.size(); ++i)
    {
        const auto* parameter = parameterList[i];

        if (parameter == nullptr || rawValues[i] == nullptr)
            continue;

        // The engine plays the raw value limited to the range; a value that is not finite is
        // saved as the default that the timer puts back.
        const auto& range = parameter->getNormalisableRange();
        const float raw = rawValues[i]->load();
        const float value =
            std::isfinite (raw) ? juce::jlimit (range.start, range.end, raw) : defaultRealValue (*parameter);

        juce::ValueTree param (paramType);
        param.setProperty (idKey, parameter->getParameterID(), nullptr);
        param.setProperty (valueKey, value, nullptr);
        tree.appendChild (param, nullptr);
    }

    return tree;
}

void VorlansAudioProcessor::repairNonFiniteParameters()
{
    for (size_t i = 0; i < parameterList.size(); ++i)
        if (auto* parameter = parameterList[i];
            parameter != nullptr && rawValues[i] != nullptr && ! std::isfinite (rawValues[i]->load()))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

bool VorlansAudioProcessor::applyPresetState (const juce::XmlElement& document)
{
    if (! document.hasTagName (stateType.toString()))
        return false;

    const auto tree = parameterTreeFor (document);

    const juce::ScopedLock stateScope (stateLock);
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
    return currentParameterTree().createXml();
}

void VorlansAudioProcessor::loadDefaultPreset()
{
    const auto document = vorlans::presets::loadEmbeddedPresetXml (defaultPresetFile);

    if (document == nullptr)
        return;

    applyPresetState (*document);

    juce::String displayName ("init clean");
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();

    if (const auto* entry = catalogue.findByXml (defaultPresetFile);
        entry != nullptr && entry->displayName.isNotEmpty())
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

    if (! findStateChild (tree, ParameterIds::stereoWidth).isValid())
        if (const auto stereoMode = findStateChild (tree, ParameterIds::stereoMode); stereoMode.isValid())
            appendParam (ParameterIds::stereoWidth, (float) stereoMode.getProperty (valueKey) < 0.5f ? 1.0 : 0.0);

    if (! findStateChild (tree, ParameterIds::driveMix).isValid())
        if (const auto driveEnabled = findStateChild (tree, "driveEnabled"); driveEnabled.isValid())
            appendParam (ParameterIds::driveMix, (float) driveEnabled.getProperty (valueKey) >= 0.5f ? 1.0 : 0.0);

    for (auto child : tree)
    {
        if (! child.hasProperty (idKey) || ! child.hasProperty (valueKey))
            continue;

        if (! readsAsNoFiniteNumber (child.getProperty (valueKey)))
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
    const auto cleaned = cleanPresetName (name);
    const juce::ScopedLock lock (presetLock);
    presetName = cleaned;
}

void VorlansAudioProcessor::setPresetInfo (const juce::String& name, const juce::String& source)
{
    const auto cleaned = cleanPresetName (name);
    const juce::ScopedLock stateScope (stateLock);
    beforeAudition.reset();
    {
        const juce::ScopedLock lock (presetLock);
        presetName = cleaned;
        presetSource = source;
    }
    presetDirty.store (false);
}

//==============================================================================
void VorlansAudioProcessor::beginAudition()
{
    const juce::ScopedLock stateScope (stateLock);

    if (beforeAudition)
        return;

    beforeAudition =
        SoundBeforeAudition { currentParameterTree(), getPresetName(), getPresetSource(), presetDirty.load() };
}

void VorlansAudioProcessor::endAudition (bool restore)
{
    // One lock over the whole return, so a save on another thread sees the audition or
    // the sound it gave back, never a mix.
    const juce::ScopedLock stateScope (stateLock);

    if (! beforeAudition)
        return;

    const auto saved = std::move (*beforeAudition);
    beforeAudition.reset();

    if (! restore)
        return;

    replaceParameterState (saved.parameters);
    {
        const juce::ScopedLock lock (presetLock);
        presetName = saved.name;
        presetSource = saved.source;
    }
    presetDirty.store (saved.dirty);
}

bool VorlansAudioProcessor::isAuditioning() const
{
    const juce::ScopedLock stateScope (stateLock);
    return beforeAudition.has_value();
}

void VorlansAudioProcessor::DirtyTracker::parameterChanged (const juce::String&, float)
{
    if (! processor.suppressDirty.load())
        processor.presetDirty.store (true);
}
} // namespace vorlans
