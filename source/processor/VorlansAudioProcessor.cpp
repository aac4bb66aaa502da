/*
 * Renders a synth engine in slices between the MIDI events of each block, keeping a stack of held
 * notes so that releasing a note falls back to the last one still held, and binding controllers to
 * parameters through MIDI learn. The audio thread writes learned controller values straight into
 * the tree's raw values and raises one pending flag per parameter. A timer on the message thread,
 * or an editor's clock, later repairs non-finite parameters and hands each flagged value to the
 * host. The parameter list, the raw value pointers and the pending arrays share one indexing, host
 * order, which findParameterIndex and the learn map also use.
 */
#include "processor/VorlansAudioProcessor.h"

#include "shared/ParameterIds.h"

namespace vorlans
{
// The engine takes the tree, so its member must stay declared after apvts, because members are
// built in declaration order.
VorlansAudioProcessor::VorlansAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "PARAMS", createParameterLayout()),
      engine (apvts)
{
    // Every controller starts unmapped; controllerEvent treats any index outside the parameter
    // range as no mapping.
    for (auto& entry : ccToParam)
        entry.store (-1);

    for (auto* parameter : getParameters())
    {
        // A parameter that is not ranged still takes a null slot, so that the indices of the other
        // parameters keep matching host order.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        parameterList.push_back (ranged);
        rawValues.push_back (ranged != nullptr ? apvts.getRawParameterValue (ranged->getParameterID()) : nullptr);
    }

    // Either pointer is null when the tree holds no such ID; processBlock and noteOnEvent check
    // for that.
    lfoSyncBpmValue = apvts.getRawParameterValue (ParameterIds::lfoSyncBpm);
    legatoValue = apvts.getRawParameterValue (ParameterIds::legato);

    // The two pending arrays have one slot per entry of parameterList and use the same index.
    pendingCount = parameterList.size();
    pendingValues = std::make_unique<std::atomic<float>[]> (pendingCount);
    pendingFlags = std::make_unique<std::atomic<bool>[]> (pendingCount);

    for (size_t i = 0; i < pendingCount; ++i)
    {
        pendingValues[i].store (0.0f);
        pendingFlags[i].store (false);
    }

    for (auto* parameter : parameterList)
        if (parameter != nullptr)
            apvts.addParameterListener (parameter->getParameterID(), &dirtyTracker);

    loadDefaultPreset();
    startTimerHz (timerHz);
}

VorlansAudioProcessor::~VorlansAudioProcessor()
{
    // Stopping first keeps timerCallback from running while the listeners are being removed.
    stopTimer();

    for (auto* parameter : parameterList)
        if (parameter != nullptr)
            apvts.removeParameterListener (parameter->getParameterID(), &dirtyTracker);
}

//==============================================================================
const juce::String VorlansAudioProcessor::getName() const
{
    return "Vorlans";
}
void VorlansAudioProcessor::releaseResources() {}
double VorlansAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool VorlansAudioProcessor::acceptsMidi() const
{
    return true;
}
bool VorlansAudioProcessor::producesMidi() const
{
    return false;
}
bool VorlansAudioProcessor::hasEditor() const
{
    return true;
}
int VorlansAudioProcessor::getNumPrograms()
{
    return 1;
}
int VorlansAudioProcessor::getCurrentProgram()
{
    return 0;
}
void VorlansAudioProcessor::setCurrentProgram (int) {}
const juce::String VorlansAudioProcessor::getProgramName (int index)
{
    // Hosts list the one program by this name; validators refuse an empty one.
    if (index != 0)
        return {};

    const auto name = getPresetName();
    return name.isNotEmpty() ? name : getName();
}
void VorlansAudioProcessor::changeProgramName (int, const juce::String&) {}

bool VorlansAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    // Only the output bus is checked; it may be mono or stereo, and stereo is the default.
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void VorlansAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    setLatencySamples (engine.getLatencySamples());
    // Clearing the stack keeps notes held before a re-prepare from counting for legato or note
    // return.
    heldCount = 0;
}

//==============================================================================
void VorlansAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const auto startTicks = juce::Time::getHighResolutionTicks();
    const int numSamples = buffer.getNumSamples();

    // The engine renders into a silent buffer, because the processor has no input to pass through.
    buffer.clear();

    // The exchange consumes a request from another thread exactly once.
    if (resetRequested.exchange (false))
    {
        heldCount = 0;
        engine.releaseAll();
    }

    // The host's tempo wins over the sync-tempo parameter; a missing one, or one that is not a
    // finite float (NaN, infinite, or too large for a float), does not count.
    float bpm = lfoSyncBpmValue != nullptr ? juce::jlimit (40.0f, 240.0f, lfoSyncBpmValue->load()) : 120.0f;

    if (auto* host = getPlayHead())
        if (const auto position = host->getPosition())
            if (const auto hostTempo = position->getBpm())
                if (const auto tempo = (float) *hostTempo; std::isfinite (tempo))
                    bpm = tempo;

    engine.hostBpm.store (bpm);

    int cursor = 0;

    // The block is cut at each event: with 512 samples and a note at 100, samples 0 to 100 render,
    // the note is handled, and 100 to 512 render next.
    for (const auto metadata : midi)
    {
        // An out-of-range timestamp takes effect at the nearer block edge.
        const int position = juce::jlimit (0, numSamples, metadata.samplePosition);

        if (cursor < position)
        {
            engine.render (buffer, cursor, position - cursor);
            cursor = position;
        }

        // Every message handled here is a channel message of at most three bytes; longer ones
        // (system exclusive) are ignored.
        if (metadata.numBytes <= 3)
            handleMidiMessage (metadata.data, metadata.numBytes);
    }

    if (cursor < numSamples)
        engine.render (buffer, cursor, numSamples - cursor);

    const double sampleRate = getSampleRate();

    // Load is the render time as a percentage of the block's length, smoothed by the block length
    // in seconds: a 512-sample block at 48 kHz lasts about 0.0107 s, so 2.67 ms of work reads as
    // 25 % and moves the average about 1 % of the way there. That adds up to roughly a one-second
    // response at any block size within the clamp.
    if (sampleRate > 0.0 && numSamples > 0)
    {
        const double elapsed =
            juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
        const double blockSeconds = numSamples / sampleRate;
        const double instant = elapsed / blockSeconds * 100.0;
        const double k = juce::jlimit (0.005, 0.5, blockSeconds);
        const float load = cpuLoadPercent.load();
        cpuLoadPercent.store ((float) (load + (instant - load) * k));
    }
}

void VorlansAudioProcessor::handleMidiMessage (const juce::uint8* data, int size)
{
    // A message is handled only whole: a note, controller or pitch-wheel message has three
    // bytes, channel pressure two. Hosts may send a shorter one, whose missing bytes are not
    // there to read.
    const int status = size > 0 ? data[0] & 0xf0 : 0;

    if (size < (status == 0xd0 ? 2 : 3))
        return;

    switch (status)
    {
        case 0x90:
            // A note-on with velocity zero counts as a note-off, as MIDI defines it.
            if (data[2] > 0)
                noteOnEvent (data[1], data[2] / 127.0f);
            else
                noteOffEvent (data[1]);
            break;
        case 0x80: noteOffEvent (data[1]); break;
        case 0xb0:
            // Controllers 120 and 123 empty the held-note stack and release every voice; no learn
            // mapping sees them.
            if (data[1] == 123 || data[1] == 120)
            {
                heldCount = 0;
                engine.releaseAll();
            }
            else
            {
                controllerEvent (data[1], data[2]);
            }
            break;
        case 0xe0:
        {
            // The 14-bit value takes its low seven bits from the first data byte: 0 gives -2, 8192
            // gives 0, and 16383 gives just under +2.
            const int p = juce::jlimit (0, 16383, data[1] | (data[2] << 7));
            engine.pitchBend = (float) (p - 8192) / 4096.0f;
            break;
        }
        case 0xd0: engine.aftertouch.exchange (juce::jlimit (0.0f, 1.0f, data[1] / 127.0f)); break;
        default: break;
    }
}

void VorlansAudioProcessor::removeHeldNote (int note)
{
    // Compacts the stack in place, keeping order and dropping every copy of the note.
    int kept = 0;

    for (int i = 0; i < heldCount; ++i)
        if (heldNotes[(size_t) i].note != note)
            heldNotes[(size_t) kept++] = heldNotes[(size_t) i];

    heldCount = kept;
}

void VorlansAudioProcessor::noteOnEvent (int note, float velocity)
{
    if (note < 0 || note > 127)
        return;

    // The count is taken before removal, so striking again the only held note still plays legato.
    const int countBefore = heldCount;
    removeHeldNote (note);

    if (heldCount >= (int) heldNotes.size())
        return;

    heldNotes[(size_t) heldCount++] = { note, velocity };

    // Legato needs the parameter above one half and another note already held.
    const bool legato = legatoValue != nullptr && legatoValue->load() > 0.5f && countBefore > 0;
    engine.noteOn (note, velocity, legato);
}

void VorlansAudioProcessor::noteOffEvent (int note)
{
    if (note < 0 || note > 127)
        return;

    removeHeldNote (note);

    if (heldCount == 0)
    {
        engine.releaseAll();
        return;
    }

    // The most recent note still held takes over at its own velocity: hold 60, press 64, release
    // 64, and 60 plays again, legato. Nothing restarts when the engine already plays it.
    const auto& top = heldNotes[(size_t) heldCount - 1];

    if (top.note != engine.currentNote)
        engine.noteOn (top.note, top.velocity, true);
}

void VorlansAudioProcessor::controllerEvent (int controller, int value)
{
    if (controller < 0 || controller > 127)
        return;

    const int numParameters = (int) parameterList.size();
    // An armed learn binds the first controller to arrive and then disarms; that same message also
    // sets the parameter.
    const int target = learnTarget.load();

    if (target >= 0 && target < numParameters)
    {
        ccToParam[(size_t) controller].store (target);
        learnTarget.store (-1);
    }

    const int index = ccToParam[(size_t) controller].load();

    if (index >= 0 && index < numParameters && parameterList[(size_t) index] != nullptr
        && rawValues[(size_t) index] != nullptr)
    {
        auto* parameter = parameterList[(size_t) index];
        // 127 gives 1 and 64 gives about 0.504. Converting to the real value and back snaps the
        // value to one the parameter can hold. Storing the raw value lets the engine hear it in
        // this block, before the host is told.
        const float normalised = juce::jlimit (0.0f, 1.0f, value / 127.0f);
        const float real = parameter->convertFrom0to1 (normalised);
        rawValues[(size_t) index]->store (real);
        pendingValues[(size_t) index].store (parameter->convertTo0to1 (real));
        pendingFlags[(size_t) index].store (true);
    }

    // Controller 1 drives the mod wheel whether or not it is also mapped.
    if (controller == 1)
        engine.modWheel.exchange (juce::jlimit (0.0f, 1.0f, value / 127.0f));
}

//==============================================================================
void VorlansAudioProcessor::setTimerDrivenByEditor (bool driven)
{
    // A false with no editor driving leaves the count at zero.
    editorsDrivingTimer = juce::jmax (0, editorsDrivingTimer + (driven ? 1 : -1));

    // While any editor drives the work, the processor's own timer stays stopped.
    if (editorsDrivingTimer > 0)
        stopTimer();
    else if (! isTimerRunning())
        startTimerHz (timerHz);
}

void VorlansAudioProcessor::timerCallback()
{
    // Repairs run before pushing, so learned values reach the host after the defaults are put
    // back.
    repairNonFiniteParameters();

    for (size_t i = 0; i < pendingCount; ++i)
    {
        // Clearing the flag sends each value once; several controller moves before one tick send
        // only the latest.
        if (! pendingFlags[i].exchange (false))
            continue;

        auto* parameter = parameterList[i];

        if (parameter == nullptr)
            continue;

        // The audio thread already wrote the learned value into the raw value, and the tree
        // only notifies its listeners (and refreshes its stored state) when the raw value
        // differs from the new one. Handing the raw value the parameter's last notified
        // value first makes the tree see the change, so listeners and saved state follow.
        if (auto* raw = rawValues[i])
            raw->store (parameter->convertFrom0to1 (parameter->getValue()));

        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, pendingValues[i].load()));
    }
}

void VorlansAudioProcessor::discardPendingControllerValues()
{
    for (size_t i = 0; i < pendingCount; ++i)
    {
        // Flagged values are dropped without reaching the host; only raw values that still need it
        // are reset.
        if (! pendingFlags[i].exchange (false))
            continue;

        // The learned value sits in the raw value only; handing it the parameter's notified
        // value back lets the tree see the loaded value as a change even when both are equal.
        if (auto* parameter = parameterList[i]; parameter != nullptr && rawValues[i] != nullptr)
            rawValues[i]->store (parameter->convertFrom0to1 (parameter->getValue()));
    }
}

//==============================================================================
void VorlansAudioProcessor::armMidiLearn (const juce::String& parameterId)
{
    // The target is atomic because controllerEvent reads it on the audio thread.
    learnTarget.store (findParameterIndex (parameterId));
}

void VorlansAudioProcessor::cancelMidiLearn()
{
    learnTarget.store (-1);
}

bool VorlansAudioProcessor::isMidiLearnArmed (const juce::String& parameterId) const
{
    const int index = findParameterIndex (parameterId);
    // Checking index first keeps an unknown ID from matching the disarmed value of -1.
    return index >= 0 && index == learnTarget.load();
}

int VorlansAudioProcessor::findParameterIndex (juce::StringRef parameterId) const
{
    // A linear search, in host order, returning the first ranged parameter with that ID.
    for (size_t i = 0; i < parameterList.size(); ++i)
        if (parameterList[i] != nullptr && parameterList[i]->getParameterID() == parameterId)
            return (int) i;

    return -1;
}
} // namespace vorlans

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // JUCE's plug-in wrappers call this to create each instance.
    return new vorlans::VorlansAudioProcessor();
}
