#include "dsp/SynthEngine.h"

#include "dsp/Crossfade.h"
#include "shared/ModulationIndices.h"

#include <cmath>

namespace
{

/** How far a full-scale matrix contribution moves each destination (amp excepted). */
constexpr float destinationScale[ModDestination::count] = {
    0.0f,   // off
    48.0f,  // cutoff, semitones
    24.0f,  // drive, dB
    1.0f,   // amp (a factor of its own)
    1.0f,   // osc1 dcw
    1.0f,   // osc2 dcw
    60.0f,  // sub level, dB
    48.0f,  // pitch, semitones
    60.0f,  // osc1 level, dB
    60.0f,  // osc2 level, dB
    100.0f, // osc2 detune, cents
    20.0f,  // osc2 detune hz
    180.0f, // osc2 phase, degrees
    1.0f,   // sub dcw
    1.0f,   // resonance
    48.0f,  // filter env, semitones
    1.0f,   // drift
    20.0f,  // lfo1 rate, Hz
    1.0f,   // lfo1 depth
    24.0f,  // output, dB
    60.0f,  // noise level, dB
    0.45f,  // osc1 pw
    0.45f,  // osc2 pw
};

/** A level's gain after a matrix offset in dB: -90 dB or below mutes, exactly 0 leaves it. */
inline float withOffset (float gain, float offsetDb) noexcept
{
    if (offsetDb == 0.0f)
        return gain;

    return offsetDb > -90.0f ? gain * std::pow (10.0f, offsetDb / 20.0f) : 0.0f;
}

inline float semitonesToRatio (float semitones) noexcept
{
    return semitones == 0.0f ? 1.0f : std::exp2 (semitones * (1.0f / 12.0f));
}

inline void setResonance (FilterModel& filter, float res) noexcept
{
    filter.ladder.k = 3.95f * res;
    filter.diode.k = 4.2f * res;
    filter.state.k = 2.5f * res;
    filter.phase.k = 0.95f * res;
}

/** Drive then filter ("pre filter") or filter then drive, each stage blended with its dry input. */
inline float driveAndFilter (DriveShaper& drive, FilterModel& filter, int position, float x,
                             float post, float mix, float filterOn) noexcept
{
    const auto driveStage = [&] (float in) { return in + (drive.process (in) * post - in) * mix; };
    const auto filterStage = [&] (float in) { return in + (filter.process (in) - in) * filterOn; };

    return position == 0 ? filterStage (driveStage (x)) : driveStage (filterStage (x));
}

inline void subRoutingGains (int routing, float& pre, float& post) noexcept
{
    pre = routing == 0 ? 1.0f : 0.0f;
    post = routing == 1 ? 1.0f : 0.0f;
}
} // namespace

void SynthEngine::renderVoice (float* upLeft, float* upRight, int count)
{
    const float makeupSlope = driveMode == DriveCurve::diode ? 0.55f : (driveMode == DriveCurve::fold ? 0.4f : 0.5f);

    for (int i = 0; i < count; ++i)
    {
        currentPitch += ((double) targetPitch - currentPitch) * (double) glideCoeff;

        const float filterEnv = filterEnvelope.getNextSample();
        const float wheel = smoothers[modWheelSmoother].getNextValue();
        const float pressure = smoothers[aftertouchSmoother].getNextValue();
        const float dcw1Env = dcw1Envelope.getNextSample();
        const float dcw2Env = dcw2Envelope.getNextSample();
        const float noteVelocity = velocitySmoother.getNextValue();
        velFilterFactor = (noteVelocity - 1.0f) * velToFilterAmount + 1.0f;
        velDriveFactor = (noteVelocity - 1.0f) * velToDriveAmount + 1.0f;

        const float rate = smoothers[lfoRateSmoother].getNextValue();
        const float phaseDegrees = smoothers[lfoPhaseSmoother].getNextValue();
        updateLfoRate (juce::jlimit (0.001f, 200.0f, rate + lfoRateMod), rate, phaseDegrees);
        const float depth = juce::jlimit (0.0f, 1.0f, smoothers[lfoDepthSmoother].getNextValue() + lfoDepthMod);

        const float lfoWave = lfo.tick();

        // Modulation matrix
        const float sources[ModSource::count] = { 0.0f, noteVelocity, keyValue, wheel, pressure,
                                                  lfoWave * depth, dcw1Env, dcw2Env };
        float sum[ModDestination::count] = {};
        float ampFactor = 1.0f;

        for (size_t n = 0; n < matrixSlots.size(); ++n)
        {
            const auto& slot = matrixSlots[n];

            if (slot.source == 0 || slot.destination == 0 || slot.amount == 0.0f)
            {
                slotOutputs[n].store (0.0f, std::memory_order_relaxed);
                continue;
            }

            float s = slot.source > 0 && slot.source < ModSource::count ? sources[slot.source] : 0.0f;

            if (slot.curve == 1)
                s *= std::abs (s);

            const float a = slot.amount;
            slotOutputs[n].store (a * s, std::memory_order_relaxed);

            if (slot.destination == ModDestination::Amp)
            {
                const float magnitude = std::abs (a);
                ampFactor *= (1.0f - magnitude) + magnitude * (a >= 0.0f ? s : 1.0f - s);
            }
            else if (slot.destination > 0 && slot.destination < ModDestination::count)
            {
                sum[slot.destination] += a * s * destinationScale[slot.destination];
            }
        }

        osc2PhaseMod = sum[ModDestination::Osc2Phase];

        // Pitch, detune and stereo spread
        const float bend = sum[ModDestination::Pitch] + smoothers[pitchBendSmoother].getNextValue();

        if (currentPitch != controlCache.pitch || bend != controlCache.bend)
        {
            controlCache.pitch = currentPitch;
            controlCache.bend = bend;
            controlCache.f0 = 440.0f * std::exp2 ((float) (currentPitch - 69.0) * (1.0f / 12.0f)) * semitonesToRatio (bend);
        }

        const float f0 = controlCache.f0;

        const float width = juce::jlimit (0.0f, 1.0f, smoothers[stereoWidthSmoother].getNextValue());
        const float detuneCents = smoothers[detuneCentsSmoother].getNextValue();
        const float detuneHz = smoothers[detuneHzSmoother].getNextValue();
        float base2Left, base2Right;

        if (detuneMode == 0)
        {
            const float c = detuneCents + sum[ModDestination::Osc2Detune];

            if (c != controlCache.detuneCents || width != controlCache.width)
            {
                controlCache.detuneCents = c;
                controlCache.width = width;
                controlCache.detuneLeft = std::exp2 (c * (1.0f / 1200.0f));
                controlCache.detuneRight = std::exp2 (c * (1.0f - 2.0f * width) * (1.0f / 1200.0f));
            }

            base2Left = f0 * controlCache.detuneLeft;
            base2Right = f0 * controlCache.detuneRight;
        }
        else
        {
            const float h = detuneHz + sum[ModDestination::Osc2DetuneHz];
            base2Left = f0 + h;
            base2Right = f0 + (1.0f - 2.0f * width) * h;
        }

        // Drift: oscillator 2 wanders up to 60 cents one way and oscillator 1 the other.
        const float driftAmount = juce::jlimit (0.0f, 1.0f, smoothers[driftSmoother].getNextValue() + sum[ModDestination::Drift]);
        float driftRatio = 1.0f;

        if (driftAmount > 0.0f)
        {
            if (driftCounter <= 0)
            {
                driftTarget = 2.0f * driftRandom.nextFloat() - 1.0f;
                driftCounter = driftHoldSamples;
            }

            --driftCounter;
            driftValue += (driftTarget - driftValue) * driftCoeff;
            driftRatio = std::exp2 (driftAmount * driftValue * (60.0f / 1200.0f));
        }

        const float p1 = semitonesToRatio (smoothers[osc1PitchSmoother].getNextValue());
        const float p2 = semitonesToRatio (smoothers[osc2PitchSmoother].getNextValue());
        const float f1 = f0 * p1 / driftRatio;
        oscillators[0].frequency = f1;
        oscillators[1].frequency = f1;
        oscillators[2].frequency = base2Left * p2 * driftRatio;
        oscillators[3].frequency = base2Right * p2 * driftRatio;

        const float subFrequency = f0 * subRatio;

        for (auto& sub : subOscillators)
            sub.increment = subFrequency * sub.inverseRate;

        // DCW and pulse widths
        const float dcw1 = juce::jlimit (0.0f, 1.0f, smoothers[osc1DcwSmoother].getNextValue() + sum[ModDestination::Osc1Dcw]);
        const float dcw2 = juce::jlimit (0.0f, 1.0f, smoothers[osc2DcwSmoother].getNextValue() + sum[ModDestination::Osc2Dcw]);
        const float subDcw = juce::jlimit (0.0f, 1.0f, smoothers[subDcwSmoother].getNextValue() + sum[ModDestination::SubDcw]);
        const float width1 = juce::jlimit (0.05f, 0.95f, smoothers[osc1PulseWidthSmoother].getNextValue() + sum[ModDestination::Osc1Pw]);
        const float width2 = juce::jlimit (0.05f, 0.95f, smoothers[osc2PulseWidthSmoother].getNextValue() + sum[ModDestination::Osc2Pw]);

        for (size_t o = 0; o < oscillators.size(); ++o)
        {
            oscillators[o].dcwDepth = o < 2 ? dcw1 : dcw2;
            oscillators[o].pulseWidth = o < 2 ? width1 : width2;
        }

        for (auto& sub : subOscillators)
            sub.dcw = subDcw;

        // Levels
        const float g1 = withOffset (smoothers[osc1GainSmoother].getNextValue(), sum[ModDestination::Osc1Level]);
        const float g2 = withOffset (smoothers[osc2GainSmoother].getNextValue(), sum[ModDestination::Osc2Level]);
        const float gs = withOffset (smoothers[subGainSmoother].getNextValue(), sum[ModDestination::SubLevel]);

        // Drive: the shaper's range ends at 24 dB, and so does the make-up that follows it.
        const float driveDb = smoothers[driveSmoother].getNextValue() * velDriveFactor + sum[ModDestination::Drive];
        const float shaperDb = juce::jlimit (0.0f, 24.0f, driveDb);

        if (shaperDb != controlCache.shaperDb || makeupSlope != controlCache.makeupSlope)
        {
            controlCache.shaperDb = shaperDb;
            controlCache.makeupSlope = makeupSlope;
            controlCache.driveAmount = std::pow (10.0f, shaperDb / 20.0f);
            controlCache.makeup = std::pow (10.0f, makeupSlope * shaperDb / 20.0f);
        }

        const float makeup = autoMakeup && driveDb > 0.01f ? controlCache.makeup : 1.0f;
        const float post = makeup * smoothers[driveMakeupSmoother].getNextValue();
        const float mix = juce::jlimit (0.0f, 1.0f, smoothers[driveMixSmoother].getNextValue());
        const float filterOn = juce::jlimit (0.0f, 1.0f, smoothers[filterOnSmoother].getNextValue());
        const float driveAmount = controlCache.driveAmount;

        // Filter cutoff and resonance
        const float cutoffKnob = cutoffSmoother.getNextValue();
        const float envAmount = smoothers[filterEnvAmountSmoother].getNextValue() * velFilterFactor + sum[ModDestination::FilterEnv];
        const float cutoffOffset = envAmount * filterEnv + sum[ModDestination::Cutoff];

        if (cutoffOffset != controlCache.cutoffOffset)
        {
            controlCache.cutoffOffset = cutoffOffset;
            controlCache.cutoffRatio = std::exp2 (cutoffOffset * (1.0f / 12.0f));
        }

        const float cutoff = juce::jlimit (20.0f, 20000.0f, cutoffKnob * controlCache.cutoffRatio);
        const float res = juce::jlimit (0.0f, 1.0f, smoothers[resonanceSmoother].getNextValue() + sum[ModDestination::Resonance]);

        // The second chain only sounds during a drive-position fade; it follows the main one then.
        const bool positionFading = positionFadeCounter > 0;

        for (size_t c = 0; c < 2; ++c)
        {
            drives[c].amount = driveAmount;
            setResonance (filters[c], res);

            if (positionFading)
            {
                altDrives[c].amount = driveAmount;
                setResonance (altFilters[c], res);
                altFilters[c].updateCoefficients (cutoff);
            }
        }

        if (cutoff != controlCache.cutoff)
        {
            filters[0].updateCoefficients (cutoff);
            filters[1].updateCoefficients (cutoff);
            controlCache.cutoff = cutoff;
        }

        // Amp gain and noise
        const float ampEnv = ampEnvelope.getNextSample();
        const float outputGain = withOffset (smoothers[outputGainSmoother].getNextValue(), sum[ModDestination::Output]);
        ampGainBuffer[(size_t) i] = outputGain * ampEnv * ampFactor;

        lfoRateMod = sum[ModDestination::Lfo1Rate];
        lfoDepthMod = sum[ModDestination::Lfo1Depth];

        const float route = juce::jlimit (0.0f, 1.0f, smoothers[noiseRoutingSmoother].getNextValue());
        const float noiseLevel = withOffset (smoothers[noiseGainSmoother].getNextValue(), sum[ModDestination::NoiseLevel]);
        const float noisePre = (1.0f - route) * noiseLevel;
        const float noisePost = route * noiseLevel;
        noisePostLeft[(size_t) i] = noise[0].next() * noisePost;
        noisePostRight[(size_t) i] = noise[1].next() * noisePost;

        // Two samples at the internal rate
        for (int k = 0; k < 2; ++k)
        {
            const float o1L = oscillators[0].tick();
            const float o1R = oscillators[1].tick();
            const float o2L = oscillators[2].tick();
            const float o2R = oscillators[3].tick();
            const float subL = subOscillators[0].tick() * gs;
            const float subR = subOscillators[1].tick() * gs;

            float left, right;

            if (mixMode == MixMode::ring)
            {
                left = (o1L * g1) * (o2L * g2);
                right = (o1R * g1) * (o2R * g2);
            }
            else
            {
                left = o1L * g1 + o2L * g2;
                right = o1R * g1 + o2R * g2;
            }

            left += noise[0].next() * noisePre;
            right += noise[1].next() * noisePre;

            left = voiceDcBlockers[0].process (left);
            right = voiceDcBlockers[1].process (right);

            float subPre, subPost;
            subRoutingGains (subRouting, subPre, subPost);

            if (routingFadeCounter > 0)
            {
                float prevPre, prevPost;
                subRoutingGains (prevSubRouting, prevPre, prevPost);
                const auto gains = equalPowerGains (routingFadeCounter, routingFadeSteps);
                subPre = prevPre * gains.fadeOut + subPre * gains.fadeIn;
                subPost = prevPost * gains.fadeOut + subPost * gains.fadeIn;
                --routingFadeCounter;
            }

            const float inL = subPre * subL + left;
            const float inR = subPre * subR + right;
            float outL, outR;

            if (positionFadeCounter <= 0)
            {
                outL = driveAndFilter (drives[0], filters[0], drivePosition, inL, post, mix, filterOn);
                outR = driveAndFilter (drives[1], filters[1], drivePosition, inR, post, mix, filterOn);
            }
            else
            {
                const float oldL = driveAndFilter (drives[0], filters[0], prevDrivePosition, inL, post, mix, filterOn);
                const float oldR = driveAndFilter (drives[1], filters[1], prevDrivePosition, inR, post, mix, filterOn);
                const float newL = driveAndFilter (altDrives[0], altFilters[0], drivePosition, inL, post, mix, filterOn);
                const float newR = driveAndFilter (altDrives[1], altFilters[1], drivePosition, inR, post, mix, filterOn);
                const auto gains = equalPowerGains (positionFadeCounter, positionFadeSteps);
                outL = oldL * gains.fadeOut + newL * gains.fadeIn;
                outR = oldR * gains.fadeOut + newR * gains.fadeIn;

                if (--positionFadeCounter == 0)
                    finishPositionFade();
            }

            upLeft[2 * i + k] = outL + subPost * subL;
            upRight[2 * i + k] = outR + subPost * subR;
        }
    }
}

void SynthEngine::finishPositionFade() noexcept
{
    // The second chain has been running in the new order: it becomes the main chain, and the
    // old main chain waits, cleared, for the next change.
    std::swap (drives, altDrives);
    std::swap (filters, altFilters);

    for (auto& drive : altDrives)
        drive.clear();

    for (auto& filter : altFilters)
        filter.clear();

    prevDrivePosition = drivePosition;
}

void SynthEngine::resetPhases (float osc2StartPhase)
{
    const float osc2Phase = osc2StartPhase - std::floor (osc2StartPhase);

    for (size_t o = 0; o < oscillators.size(); ++o)
        oscillators[o].restartPhase (o < 2 ? 0.0f : osc2Phase);

    for (auto& sub : subOscillators)
        sub.restart();

    lfo.restart();
}
