#!/usr/bin/env python3
"""Writes the factory presets, their order list and the preset manifest.

Every preset is a short list of differences from a common base; this script turns
the table below into resources/presets/<stem>.xml, resources/presets/order.txt and
resources/manifest.xml, and checks the rules the program relies on (ranges, element
counts, legacy ids, no two presets alike). Run it from anywhere:

    python3 scripts/make_presets.py            # write the files
    python3 scripts/make_presets.py --levels   # also print a rough level estimate per preset
    python3 scripts/make_presets.py --check    # only check the table, write nothing
"""

import math
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PRESET_DIR = os.path.join(ROOT, "resources", "presets")
MANIFEST = os.path.join(ROOT, "resources", "manifest.xml")
PARAMETER_IDS = os.path.join(ROOT, "source", "shared", "ParameterIds.h")

# Waveforms, modulation sources and destinations by their choice index.
SAW, SQUARE, PULSE, SINEPULSE, HALFSINE, RESSAW, RESTRIANGLE, RESTRAPEZOID, PWM, RESPULSE = range(10)
VEL, KEY, WHEEL, PRESSURE, LFO, DCW1, DCW2 = range(1, 8)
(CUTOFF, DRIVE, AMP, OSC1_DCW, OSC2_DCW, SUB_LEVEL, PITCH, OSC1_LEVEL, OSC2_LEVEL, OSC2_DETUNE,
 OSC2_DETUNE_HZ, OSC2_PHASE, SUB_DCW, RESONANCE, FILTER_ENV, DRIFT, LFO_RATE, LFO_DEPTH, OUTPUT,
 NOISE_LEVEL, OSC1_PW, OSC2_PW) = range(1, 23)
LADDER, DIODE, STATE, PHASE = range(4)
SOFT, DIODE_DRIVE, FOLD = range(3)
SINE, TRI, SQR, SAMPLE_HOLD = range(4)
WHITE, PINK, BROWN = range(3)

# The parameters in host order: id, kind ("c" choice with item count, "b" bool, "f" float), range, default.
PARAMETERS = [
    ("osc1Wave", "c", 0, 9, 0), ("osc1DcwDepth", "f", 0, 1, 0.0),
    ("osc1DcwAttack", "f", 0.001, 4, 0.005), ("osc1DcwDecay", "f", 0.001, 4, 0.5),
    ("osc1DcwSustain", "f", 0, 1, 0.8), ("osc1DcwRelease", "f", 0.001, 4, 0.3),
    ("osc1Level", "f", -60, 6, 0.0), ("osc1PulseWidth", "f", 0.05, 0.95, 0.5),
    ("osc1Semitone", "f", -12, 12, 0.0), ("osc1Fine", "f", -50, 50, 0.0), ("syncOsc1", "b", 0, 1, 0),
    ("osc2Wave", "c", 0, 9, 0), ("osc2DcwDepth", "f", 0, 1, 0.0),
    ("osc2DcwAttack", "f", 0.001, 4, 0.005), ("osc2DcwDecay", "f", 0.001, 4, 0.5),
    ("osc2DcwSustain", "f", 0, 1, 0.8), ("osc2DcwRelease", "f", 0.001, 4, 0.3),
    ("osc2Level", "f", -60, 6, -60.0), ("osc2Detune", "f", -100, 100, 0.0),
    ("osc2DetuneHz", "f", -20, 20, 0.0), ("detuneMode", "c", 0, 1, 0),
    ("osc2PhaseOffset", "f", -180, 180, 0.0), ("osc2PulseWidth", "f", 0.05, 0.95, 0.5),
    ("osc2Semitone", "f", -12, 12, 0.0), ("osc2Fine", "f", -50, 50, 0.0), ("syncOsc2", "b", 0, 1, 0),
    ("oscDrift", "f", 0, 1, 0.0),
    ("subMode", "c", 0, 1, 0), ("subWave", "c", 0, 9, 0), ("subOctave", "c", 0, 4, 1),
    ("subSemitone", "f", -12, 12, 0.0), ("subFine", "f", -50, 50, 0.0), ("subDcwDepth", "f", 0, 1, 0.0),
    ("subLevel", "f", -120, 0, -90.0), ("subRouting", "c", 0, 1, 0),
    ("noiseLevel", "f", -90, 0, -90.0), ("noiseColour", "c", 0, 2, 0), ("noiseRouting", "f", 0, 1, 0.0),
    ("mode", "c", 0, 1, 0),
    ("driveMix", "f", 0, 1, 1.0), ("drive", "f", 0, 24, 0.0), ("velToDrive", "f", 0, 1, 0.0),
    ("driveGain", "f", -12, 24, 0.0), ("driveAutoMakeup", "b", 0, 1, 0), ("driveMode", "c", 0, 2, 0),
    ("drivePosition", "c", 0, 1, 0),
    ("filterEnabled", "b", 0, 1, 1), ("filterCutoff", "f", 20, 20000, 20000.0), ("filterReso", "f", 0, 1, 0.0),
    ("filterEnvAmount", "f", -48, 48, 0.0), ("velToFilterEnv", "f", 0, 1, 0.0), ("filterModel", "c", 0, 3, 0),
    ("filterAttack", "f", 0.001, 4, 0.005), ("filterDecay", "f", 0.001, 4, 0.5),
    ("filterSustain", "f", 0, 1, 0.6), ("filterRelease", "f", 0.001, 4, 0.3),
    ("ampAttack", "f", 0.001, 4, 0.005), ("ampDecay", "f", 0.001, 4, 0.1),
    ("ampSustain", "f", 0, 1, 1.0), ("ampRelease", "f", 0.001, 4, 0.2),
    ("glideTime", "f", 0, 2, 0.0), ("legato", "b", 0, 1, 0), ("phaseMode", "c", 0, 2, 2),
    ("stereoMode", "c", 0, 1, 1), ("stereoWidth", "f", 0, 1, 0.0), ("octave", "c", 0, 4, 2),
    ("outputGain", "f", -60, 6, -6.0),
    ("lfo1Rate", "f", 0.05, 20, 1.0), ("lfo1Depth", "f", 0, 1, 0.0), ("lfo1Shape", "c", 0, 3, 0),
    ("lfo1Sync", "c", 0, 1, 0), ("lfoSyncBpm", "f", 40, 240, 120.0), ("lfo1Phase", "f", -180, 180, 0.0),
    ("lfo1Retrig", "c", 0, 1, 0),
]
for slot in range(1, 5):
    PARAMETERS += [("mod%dSource" % slot, "c", 0, 7, 1 if slot == 1 else 0),
                   ("mod%dDest" % slot, "c", 0, 22, 3 if slot == 1 else 0),
                   ("mod%dAmount" % slot, "f", -1, 1, 0.5 if slot == 1 else 0.0),
                   ("matrix%dCurve" % slot, "c", 0, 1, 0)]

PARAMETER_BY_ID = {p[0]: p for p in PARAMETERS}
ORDER = [p[0] for p in PARAMETERS]


def table_ids():
    """The IDs of the program's parameter table (source/shared/ParameterIds.h), in host order."""
    with open(PARAMETER_IDS, encoding="utf-8") as header:
        text = header.read()
    strings = dict(re.findall(r'constexpr char (\w+)\[\] = "(\w+)";', text))
    listed = re.search(r"\ball\[\] = \{(.*?)\};", text, re.S).group(1)
    return [strings[name] for name in re.findall(r"\w+", listed)]

# Never written by a factory preset: the pitch offsets stay at zero, and drive mix and stereo
# width come from the legacy "driveEnabled" and "stereoMode" entries.
EXCLUDED = {"osc1Semitone", "osc1Fine", "osc2Semitone", "osc2Fine", "driveMix", "stereoWidth"}
# Written only when a preset moves them away from their default.
OPTIONAL = {"subSemitone", "subFine", "subRouting", "lfoSyncBpm", "lfo1Retrig"}
# Parameters that "init_clean.xml" leaves out; every other factory preset names these three.
ALWAYS_EXTRA = {"subOctave", "drivePosition", "filterEnabled"}

INIT_CLEAN = [
    ("osc1Wave", 0), ("osc1DcwDepth", 0.0), ("osc1DcwAttack", 0.005), ("osc1DcwDecay", 0.5),
    ("osc1DcwSustain", 0.8), ("osc1DcwRelease", 0.3), ("osc1Level", 0.0), ("osc1PulseWidth", 0.5),
    ("syncOsc1", 0), ("osc2Wave", 0), ("osc2DcwDepth", 0.0), ("osc2DcwAttack", 0.005),
    ("osc2DcwDecay", 0.5), ("osc2DcwSustain", 0.8), ("osc2DcwRelease", 0.3), ("osc2Level", -90.0),
    ("osc2Detune", 0.0), ("osc2DetuneHz", 0.0), ("detuneMode", 0), ("osc2PhaseOffset", 0.0),
    ("osc2PulseWidth", 0.5), ("syncOsc2", 0), ("oscDrift", 0.0), ("subMode", 0), ("subWave", 0),
    ("subDcwDepth", 0.0), ("subLevel", -90.0), ("noiseLevel", -90.0), ("noiseColour", 0),
    ("noiseRouting", 0.0), ("mode", 0), ("drive", 0.0), ("velToDrive", 0.0), ("driveGain", 0.0),
    ("driveAutoMakeup", 0), ("driveMode", 0), ("filterCutoff", 20000.0), ("filterReso", 0.0),
    ("filterEnvAmount", 0.0), ("velToFilterEnv", 0.0), ("filterModel", 0), ("filterAttack", 0.005),
    ("filterDecay", 0.5), ("filterSustain", 0.6), ("filterRelease", 0.3), ("ampAttack", 0.005),
    ("ampDecay", 0.1), ("ampSustain", 1.0), ("ampRelease", 0.18), ("glideTime", 0.0), ("legato", 0),
    ("phaseMode", 2), ("stereoMode", 1), ("octave", 2), ("outputGain", -6.0), ("lfo1Rate", 1.0),
    ("lfo1Depth", 0.0), ("lfo1Shape", 0), ("lfo1Sync", 0), ("lfo1Phase", 0.0), ("mod1Source", 1),
    ("mod1Dest", 3), ("mod1Amount", 0.4), ("matrix1Curve", 0), ("mod2Source", 0), ("mod2Dest", 0),
    ("mod2Amount", 0.0), ("matrix2Curve", 0), ("mod3Source", 0), ("mod3Dest", 0), ("mod3Amount", 0.0),
    ("matrix3Curve", 0), ("mod4Source", 0), ("mod4Dest", 0), ("mod4Amount", 0.0), ("matrix4Curve", 0),
]

# The base every other preset starts from: the init_clean values with oscillator 2 parked at
# the bottom of its range, and the parameters init_clean leaves out at their defaults.
BASE = dict(INIT_CLEAN)
BASE["osc2Level"] = -60.0
for name in ORDER:
    if name not in BASE and name not in EXCLUDED:
        BASE[name] = PARAMETER_BY_ID[name][4]

LFO_RATE_SKEW = math.log(0.5) / math.log((math.sqrt(0.05 * 20.0) - 0.05) / (20.0 - 0.05))
SYNC_DIVISIONS = ["1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32"]


def sync_rate(division):
    """The "lfo1Rate" knob value that selects a tempo division when the LFO is synced."""
    index = SYNC_DIVISIONS.index(division)
    rate = round(0.05 + 19.95 * (index / 9.0) ** (1.0 / LFO_RATE_SKEW), 4)
    normalised = ((rate - 0.05) / 19.95) ** LFO_RATE_SKEW
    assert int(math.floor(normalised * 9 + 0.5)) == index, division
    return rate


CATEGORIES = [
    ("init", "INIT"), ("bass-reese", "BASS · REESE"), ("bass-sub", "BASS · SUB"),
    ("bass-mid", "BASS · MID"), ("bass-motion", "BASS · MOTION"), ("bass-resonant", "BASS · RESONANT"),
    ("leads", "LEADS"), ("plucks", "PLUCKS"), ("textures", "TEXTURES"), ("percussion", "PERCUSSION"),
    ("fx", "FX"),
]

PRESETS = []


def preset(category, name, description, mods=(), dcw1=None, dcw2=None, fenv=None, aenv=None,
           drive_enabled=None, signature=None, **values):
    """One factory preset: differences from BASE, envelopes as (attack, decay, sustain, release)
    and up to four matrix slots as (source, destination, amount[, curve])."""
    params = dict(BASE)
    for prefix, env in (("osc1Dcw", dcw1), ("osc2Dcw", dcw2), ("filter", fenv), ("amp", aenv)):
        if env is not None:
            for stage, value in zip(("Attack", "Decay", "Sustain", "Release"), env):
                params[prefix + stage] = float(value)
    assert len(mods) <= 4, name
    for slot in range(1, 5):
        source, dest, amount, curve = (tuple(mods[slot - 1]) + (0,))[:4] if slot <= len(mods) else (0, 0, 0.0, 0)
        params["mod%dSource" % slot] = source
        params["mod%dDest" % slot] = dest
        params["mod%dAmount" % slot] = float(amount)
        params["matrix%dCurve" % slot] = curve
    for key, value in values.items():
        assert key in PARAMETER_BY_ID and key not in EXCLUDED, (name, key)
        params[key] = value
    if drive_enabled is not None:
        params["driveEnabled"] = drive_enabled
    PRESETS.append(dict(category=category, name=name, description=description, params=params,
                        signature=signature, flagship=signature is not None))


# ---------------------------------------------------------------------------------------------
# The presets. Bass notes are meant around C1..C3 at octave 0; leads and plucks sit an octave up.

# INIT
PRESETS.append(dict(category="init", name="init clean", params=dict(INIT_CLEAN), signature=None,
                    flagship=False,
                    description="single saw at zero dcw, open filter, fast amp · neutral starting point"))
preset("init", "init shape", "one saw at dcw 0.7 easing to half over 400 ms, wheel adds dcw · starting point for phase shaping",
       osc1DcwDepth=0.7, dcw1=(0.005, 0.4, 0.5, 0.3), outputGain=-9.0,
       mods=[(VEL, AMP, 0.4), (WHEEL, OSC1_DCW, 0.3)])
preset("init", "init reese", "two saws 12 cents apart under a ladder at 2 khz · starting point for detuned basses",
       osc1DcwDepth=0.8, osc2DcwDepth=0.8, osc2Level=-1.0, osc2Detune=12.0, filterCutoff=2000.0,
       filterReso=0.1, aenv=(0.005, 0.2, 0.9, 0.15), outputGain=-10.5, mods=[(VEL, AMP, 0.4)])
preset("init", "init sub", "soft saw over a sine sub one octave down · starting point for weighted basses",
       osc1DcwDepth=0.5, osc1Level=-6.0, subLevel=-3.0, filterCutoff=1200.0,
       aenv=(0.005, 0.2, 1.0, 0.15), outputGain=-7.0, mods=[(VEL, AMP, 0.4)])

# BASS · REESE
preset("bass-reese", "murk line", "dark saw pair 60 cents apart under a 700 hz ladder · wheel opens the top end",
       osc1DcwDepth=0.85, dcw1=(0.005, 0.6, 0.85, 0.3), osc2DcwDepth=0.85, dcw2=(0.005, 0.6, 0.85, 0.3),
       osc2Level=-2.0, osc2Detune=60.0, oscDrift=0.15, subLevel=-6.0, drive=4.0,
       filterCutoff=700.0, filterReso=0.25, filterEnvAmount=12.0, fenv=(0.005, 0.6, 0.3, 0.3),
       aenv=(0.004, 0.3, 0.9, 0.15), outputGain=-3.0,
       mods=[(VEL, AMP, 0.35), (WHEEL, CUTOFF, 0.5)],
       signature=[("DETUNE", "+60¢"), ("CUTOFF", "700 hz"), ("DRIVE", "4 db"), ("SUB", "-6 db"),
                  ("FILTER", "ladder"), ("MOD", "wheel top")])
preset("bass-reese", "glass reese", "saw against a resonant saw 14 cents up · glassy overtones over a firm root",
       osc1DcwDepth=0.6, osc2Wave=RESSAW, osc2DcwDepth=0.5, dcw2=(0.005, 0.8, 0.6, 0.3), osc2Level=-4.0,
       osc2Detune=14.0, subLevel=-14.0, drive=2.0, filterModel=STATE, filterCutoff=2800.0,
       filterReso=0.3, filterEnvAmount=6.0, aenv=(0.005, 0.4, 0.85, 0.2), outputGain=-2.5,
       mods=[(VEL, AMP, 0.4), (WHEEL, OSC2_DCW, 0.4)])
preset("bass-reese", "hollow drift", "two squares wandering under heavy drift · hollow, unsteady reese",
       osc1Wave=SQUARE, osc1DcwDepth=0.6, dcw1=(0.005, 0.5, 0.7, 0.3), osc2Wave=SQUARE, osc2DcwDepth=0.6,
       dcw2=(0.005, 0.5, 0.7, 0.3), osc2Level=-2.0, osc2Detune=8.0, oscDrift=0.45, subLevel=-12.0,
       filterCutoff=1100.0, filterReso=0.2, filterEnvAmount=8.0, fenv=(0.005, 0.4, 0.4, 0.3),
       aenv=(0.005, 0.3, 0.9, 0.18), outputGain=-9.0, mods=[(VEL, AMP, 0.4), (WHEEL, DRIFT, 0.5)])
preset("bass-reese", "pressure fold", "detuned saws through a gentle wavefolder · pressure folds them harder",
       osc1DcwDepth=0.7, osc2DcwDepth=0.7, osc2Level=-3.0, osc2Detune=18.0, subLevel=-10.0,
       driveMode=FOLD, drive=2.0, filterCutoff=1800.0, filterReso=0.2, filterEnvAmount=6.0,
       aenv=(0.005, 0.3, 0.9, 0.2), outputGain=-3.0, drive_enabled=1,
       mods=[(VEL, AMP, 0.35), (PRESSURE, DRIVE, 0.35), (WHEEL, CUTOFF, 0.2)])
preset("bass-reese", "constant beat", "saw pair beating at 4.5 hz on every note · wheel quickens the beat",
       osc1DcwDepth=0.8, osc2DcwDepth=0.8, osc2Level=-1.0, detuneMode=1, osc2DetuneHz=4.5, subLevel=-9.0,
       drive=3.0, filterCutoff=950.0, filterReso=0.2, filterEnvAmount=10.0, fenv=(0.005, 0.5, 0.4, 0.3),
       aenv=(0.005, 0.3, 0.9, 0.15), outputGain=-3.5,
       mods=[(VEL, AMP, 0.35), (WHEEL, OSC2_DETUNE_HZ, 0.25)],
       signature=[("DETUNE", "+4.5 hz"), ("CUTOFF", "950 hz"), ("DRIVE", "3 db"), ("SUB", "-9 db"),
                  ("MODE", "hz"), ("MOD", "wheel beat")])
preset("bass-reese", "diode weight", "saw and square through 12 db of diode drive · dense, compressed reese",
       osc1DcwDepth=0.9, osc2Wave=SQUARE, osc2DcwDepth=0.7, osc2Level=-3.0, osc2Detune=10.0, subLevel=-8.0,
       driveMode=DIODE_DRIVE, drive=12.0, driveAutoMakeup=1, driveGain=1.5, velToDrive=0.3,
       filterCutoff=900.0, filterReso=0.15, filterEnvAmount=8.0, aenv=(0.005, 0.3, 0.95, 0.15),
       outputGain=-4.0, drive_enabled=1, mods=[(VEL, AMP, 0.3)])
preset("bass-reese", "wide crawl", "saws spread 22 cents left against right · slow lfo crawl on cutoff and dcw",
       osc1DcwDepth=0.75, osc2DcwDepth=0.75, osc2Level=-2.0, osc2Detune=22.0, oscDrift=0.2, subLevel=-7.0,
       filterModel=STATE, filterCutoff=800.0, filterReso=0.25, lfo1Rate=0.3, lfo1Depth=1.0, lfo1Shape=TRI,
       stereoMode=0, aenv=(0.01, 0.4, 0.9, 0.3), outputGain=-10.5,
       mods=[(VEL, AMP, 0.35), (LFO, CUTOFF, 0.2), (LFO, OSC2_DCW, 0.25)])
preset("bass-reese", "rubber void", "halfsine and saw under a bouncing resonant ladder · rubbery low end with legato slides",
       osc1Wave=HALFSINE, osc1DcwDepth=0.8, dcw1=(0.005, 0.3, 0.5, 0.2), osc2DcwDepth=0.5, osc2Level=-5.0,
       osc2Detune=9.0, subLevel=-10.0, filterCutoff=500.0, filterReso=0.45, filterEnvAmount=24.0,
       velToFilterEnv=0.4, fenv=(0.002, 0.35, 0.2, 0.2), glideTime=0.06, legato=1,
       aenv=(0.005, 0.4, 0.8, 0.15), outputGain=-6.6, mods=[(VEL, AMP, 0.4)])
preset("bass-reese", "iron split", "saw and resonant trapezoid split 16 cents · drive after the filter for an iron edge",
       osc1DcwDepth=0.9, osc2Wave=RESTRAPEZOID, osc2DcwDepth=0.6, osc2Level=-4.0, osc2Detune=-16.0,
       subLevel=-12.0, drive=9.0, driveAutoMakeup=1, drivePosition=1, filterCutoff=1400.0, filterReso=0.3,
       filterEnvAmount=10.0, aenv=(0.005, 0.3, 0.9, 0.15), outputGain=-5.0,
       mods=[(VEL, AMP, 0.35), (WHEEL, DRIVE, 0.3)])
preset("bass-reese", "steady roller", "tight saw pair with an eighth-note cutoff roll · steady motion locked to tempo",
       osc1DcwDepth=0.9, dcw1=(0.005, 0.5, 1.0, 0.3), osc2DcwDepth=0.9, dcw2=(0.005, 0.5, 1.0, 0.3),
       osc2Level=-2.0, osc2Detune=7.0, subLevel=-9.0, drive=3.0,
       filterCutoff=450.0, filterReso=0.35, filterEnvAmount=6.0, lfo1Sync=1, lfo1Rate=sync_rate("1/8"),
       lfoSyncBpm=174.0, lfo1Shape=TRI, lfo1Depth=1.0, lfo1Retrig=1, aenv=(0.005, 0.3, 0.9, 0.12),
       outputGain=-3.0, mods=[(VEL, AMP, 0.3), (LFO, CUTOFF, 0.2)])

# BASS · SUB
preset("bass-sub", "foundation sine", "pure sine sub one octave down, no drive, open filter · clean layer under other basses",
       osc1Level=-60.0, subLevel=0.0, glideTime=0.04, legato=1, aenv=(0.005, 0.2, 1.0, 0.12),
       outputGain=-8.0, drive_enabled=0, mods=[(VEL, AMP, 0.25)],
       signature=[("SOURCE", "sub sine"), ("DRIVE", "off"), ("FILTER", "open"), ("GLIDE", "40 ms"),
                  ("NOISE", "off"), ("ROLE", "layer")])
preset("bass-sub", "warm hollow", "phase-distorted halfsine sub with a faint upper voice · warm, hollow weight",
       osc1Wave=HALFSINE, osc1DcwDepth=0.3, osc1Level=-14.0, subMode=1, subWave=HALFSINE, subDcwDepth=0.4,
       subLevel=-3.0, filterCutoff=600.0, filterReso=0.1, aenv=(0.008, 0.3, 0.95, 0.2), outputGain=-2.0,
       mods=[(VEL, AMP, 0.3)])
preset("bass-sub", "glide floor", "sine sub with a 180 ms legato glide · sliding floor for long notes",
       osc1DcwDepth=0.25, osc1Level=-18.0, subLevel=0.0, glideTime=0.18, legato=1, filterCutoff=400.0,
       aenv=(0.005, 1.2, 0.7, 0.25), outputGain=-6.0, mods=[(VEL, AMP, 0.3)])
preset("bass-sub", "knock root", "sine sub with a 12-semitone pitch knock at the start · punchy root notes",
       osc1DcwDepth=0.2, dcw1=(0.001, 0.04, 0.0, 0.05), osc1Level=-6.0, subLevel=0.0, filterCutoff=900.0,
       aenv=(0.001, 0.8, 0.4, 0.15), outputGain=-5.5, mods=[(VEL, AMP, 0.4), (DCW1, PITCH, 0.25)])
preset("bass-sub", "low air", "sine sub with brown noise under a 400 hz lowpass · soft, breathy weight",
       osc1DcwDepth=0.2, osc1Level=-20.0, subLevel=-3.0, noiseLevel=-4.0, noiseColour=BROWN,
       filterCutoff=400.0, filterReso=0.05, aenv=(0.01, 0.4, 0.9, 0.3), outputGain=-4.0,
       mods=[(VEL, AMP, 0.3), (WHEEL, NOISE_LEVEL, 0.15)])
preset("bass-sub", "low grit", "phase-distorted saw sub driven 8 db · gritty low end that stays mono",
       osc1Wave=SQUARE, osc1DcwDepth=0.3, osc1Level=-16.0, subMode=1, subWave=SAW, subDcwDepth=0.35,
       subLevel=-2.0, drive=8.0, driveAutoMakeup=1, filterCutoff=500.0, filterReso=0.1,
       aenv=(0.005, 0.3, 0.95, 0.15), outputGain=-3.5, drive_enabled=1,
       mods=[(VEL, AMP, 0.3), (WHEEL, SUB_DCW, 0.4)])
preset("bass-sub", "octave shadow", "soft saw shadowed by a sine two octaves down · deep octave layer",
       osc1DcwDepth=0.3, osc1Level=-6.0, subOctave=0, subLevel=-4.0, filterCutoff=800.0, filterReso=0.1,
       filterEnvAmount=6.0, octave=3, aenv=(0.005, 0.3, 0.9, 0.2), outputGain=-6.0, mods=[(VEL, AMP, 0.3)])

# BASS · MID
preset("bass-mid", "square bite", "square with a fast dcw and filter bite · punchy mid bass",
       osc1Wave=SQUARE, osc1DcwDepth=0.9, dcw1=(0.002, 0.25, 0.5, 0.2), subLevel=-14.0, drive=5.0,
       filterCutoff=1500.0, filterReso=0.3, filterEnvAmount=18.0, fenv=(0.002, 0.2, 0.3, 0.2),
       aenv=(0.003, 0.3, 0.85, 0.12), outputGain=-1.0, mods=[(VEL, AMP, 0.4), (VEL, OSC1_DCW, 0.2)])
preset("bass-mid", "wood grain", "resonant triangle with a short dcw decay · woody, knocking mid bass",
       osc1Wave=RESTRIANGLE, osc1DcwDepth=0.6, dcw1=(0.001, 0.15, 0.2, 0.1), osc2Wave=HALFSINE,
       osc2DcwDepth=0.4, osc2Level=-8.0, osc2Detune=3.0, subLevel=-16.0, filterModel=STATE,
       filterCutoff=1200.0, filterReso=0.2, filterEnvAmount=12.0, fenv=(0.001, 0.15, 0.2, 0.1),
       aenv=(0.002, 0.4, 0.3, 0.12), outputGain=-2.5, mods=[(VEL, AMP, 0.4)])
preset("bass-mid", "concrete edge", "square pair driven 12 db into a 760 hz ladder · velocity pushes the drive",
       osc1Wave=SQUARE, osc1DcwDepth=0.85, dcw1=(0.003, 0.4, 0.7, 0.2), osc2Wave=SQUARE, osc2DcwDepth=0.8,
       osc2Level=-2.0, osc2Detune=6.0, subLevel=-120.0, drive=12.0, velToDrive=0.6, driveAutoMakeup=1,
       driveGain=3.0, filterCutoff=760.0, filterReso=0.2, filterEnvAmount=14.0, fenv=(0.003, 0.3, 0.35, 0.2),
       aenv=(0.003, 0.3, 0.9, 0.12), outputGain=-7.0, drive_enabled=1,
       mods=[(VEL, AMP, 0.3), (WHEEL, CUTOFF, 0.2)],
       signature=[("DRIVE", "12 db soft"), ("OSC", "square pair"), ("CUTOFF", "760 hz"), ("SUB", "off"),
                  ("VEL", "drive"), ("ROLE", "mid bass")])
preset("bass-mid", "nasal block", "narrow pulse through the phase filter at 900 hz · nasal, boxy tone",
       osc1Wave=PULSE, osc1DcwDepth=0.75, osc2DcwDepth=0.5, osc2Level=-8.0, osc2Detune=4.0, subLevel=-12.0,
       filterModel=PHASE, filterCutoff=900.0, filterReso=0.6, filterEnvAmount=6.0,
       aenv=(0.005, 0.3, 0.9, 0.15), outputGain=-2.75, mods=[(VEL, AMP, 0.4), (WHEEL, CUTOFF, 0.2)])
preset("bass-mid", "folded plank", "saw through a light wavefolder with a short body · hard, wooden plank",
       osc1DcwDepth=0.5, dcw1=(0.002, 0.2, 0.4, 0.1), osc2Wave=HALFSINE, osc2DcwDepth=0.5, osc2Level=-6.0,
       osc2Detune=-5.0, subLevel=-12.0, driveMode=FOLD, drive=4.0, velToDrive=0.3, filterCutoff=2000.0,
       filterReso=0.1, filterEnvAmount=8.0, aenv=(0.002, 0.35, 0.4, 0.1), outputGain=0.5, drive_enabled=1,
       mods=[(VEL, AMP, 0.4)])
preset("bass-mid", "rubber stab", "sinepulse snapped open by a +30 semitone filter envelope · short rubbery stab",
       osc1Wave=SINEPULSE, osc1DcwDepth=0.7, dcw1=(0.002, 0.2, 0.3, 0.1), subLevel=-10.0, filterCutoff=350.0,
       filterReso=0.42, filterEnvAmount=30.0, velToFilterEnv=0.5, fenv=(0.001, 0.12, 0.0, 0.1),
       aenv=(0.002, 0.25, 0.0, 0.1), outputGain=-4.5, mods=[(VEL, AMP, 0.4)])
preset("bass-mid", "hollow cut", "halfsine and square cut by a resonant state filter · hollow, vocal mid",
       osc1Wave=HALFSINE, osc1DcwDepth=0.9, osc2Wave=SQUARE, osc2DcwDepth=0.5, osc2Level=-6.0, osc2Detune=5.0,
       subLevel=-12.0, filterModel=STATE, filterCutoff=1000.0, filterReso=0.55, filterEnvAmount=8.0,
       aenv=(0.005, 0.3, 0.9, 0.15), outputGain=-8.4, mods=[(VEL, AMP, 0.4), (PRESSURE, CUTOFF, 0.2)])
preset("bass-mid", "dry punch", "saw pair with fast dcw and amp decays, drive bypassed · dry, punchy hits",
       osc1DcwDepth=0.8, dcw1=(0.001, 0.08, 0.1, 0.08), osc2DcwDepth=0.6, dcw2=(0.001, 0.08, 0.1, 0.08),
       osc2Level=-6.0, osc2Detune=-4.0, subLevel=-8.0, filterCutoff=2500.0, filterReso=0.1,
       filterEnvAmount=6.0, fenv=(0.001, 0.1, 0.2, 0.1), aenv=(0.001, 0.22, 0.25, 0.08), outputGain=-6.8,
       drive_enabled=0, mods=[(VEL, AMP, 0.5)])

# BASS · MOTION
preset("bass-motion", "pulse well", "square lfo gating the cutoff at 4 hz · pulsing bass with a resonant edge",
       osc1DcwDepth=0.8, osc2Wave=SQUARE, osc2DcwDepth=0.6, osc2Level=-4.0, osc2Detune=5.0, subLevel=-9.0,
       drive=3.0, filterCutoff=600.0, filterReso=0.42, filterEnvAmount=6.0, lfo1Rate=4.0, lfo1Depth=1.0,
       lfo1Shape=SQR, lfo1Retrig=1, aenv=(0.005, 0.3, 0.9, 0.15), outputGain=-3.5,
       mods=[(VEL, AMP, 0.3), (LFO, CUTOFF, 0.2)],
       signature=[("LFO", "4 hz square"), ("DEST", "cutoff"), ("DRIVE", "3 db"), ("RESO", "0.42"),
                  ("SUB", "-9 db"), ("ROLE", "pulse")])
preset("bass-motion", "vowel bend", "phase-filter notches swept by a slow lfo · talking vowels, pressure bends up a semitone",
       osc1DcwDepth=1.0, dcw1=(0.005, 0.5, 1.0, 0.3), osc2Wave=SQUARE, osc2DcwDepth=0.9,
       dcw2=(0.005, 0.5, 1.0, 0.3), osc2Level=-6.0, subLevel=-10.0,
       filterModel=PHASE, filterCutoff=700.0, filterReso=0.8, lfo1Rate=0.8, lfo1Depth=1.0,
       aenv=(0.01, 0.3, 0.9, 0.2), outputGain=-7.2,
       mods=[(VEL, AMP, 0.3), (LFO, CUTOFF, 0.2), (WHEEL, CUTOFF, 0.25), (PRESSURE, PITCH, 0.021)])
preset("bass-motion", "sweep range", "ladder swept 30 semitones by an 800 ms filter attack · long opening sweep",
       osc1DcwDepth=0.85, osc2DcwDepth=0.85, osc2Level=-3.0, osc2Detune=9.0, subLevel=-10.0,
       filterCutoff=200.0, filterReso=0.35, filterEnvAmount=30.0, fenv=(0.8, 1.5, 0.3, 0.6),
       aenv=(0.01, 0.5, 0.95, 0.3), outputGain=-10.5, mods=[(VEL, AMP, 0.3), (WHEEL, FILTER_ENV, 0.25)])
preset("bass-motion", "pressure bloom", "dark saw pair that opens under pressure · aftertouch blooms cutoff and dcw",
       osc1DcwDepth=0.4, osc2DcwDepth=0.4, osc2Level=-3.0, osc2Detune=11.0, subLevel=-10.0,
       filterCutoff=350.0, filterReso=0.25, aenv=(0.02, 0.4, 0.9, 0.3), outputGain=-11.3,
       mods=[(VEL, AMP, 0.3), (PRESSURE, CUTOFF, 0.5), (PRESSURE, OSC1_DCW, 0.5), (PRESSURE, OSC2_DCW, 0.5)])
preset("bass-motion", "rising growl", "lfo growl on cutoff and dcw at 5 hz · wheel raises the growl rate",
       osc1DcwDepth=0.8, osc2Wave=RESSAW, osc2DcwDepth=0.6, osc2Level=-4.0, osc2Detune=6.0, subLevel=-10.0,
       drive=4.0, filterCutoff=600.0, filterReso=0.4, filterEnvAmount=6.0, lfo1Rate=5.0, lfo1Depth=0.8,
       aenv=(0.005, 0.3, 0.9, 0.15), outputGain=-2.0,
       mods=[(VEL, AMP, 0.3), (LFO, CUTOFF, 0.15), (LFO, OSC1_DCW, 0.3), (WHEEL, LFO_RATE, 0.3)])
preset("bass-motion", "sweep shove", "quarter-note lfo shoving drive and cutoff together · pumping, tempo-locked motion",
       osc1DcwDepth=0.8, osc2Wave=SQUARE, osc2DcwDepth=0.6, osc2Level=-4.0, osc2Detune=8.0, subLevel=-10.0,
       drive=6.0, driveAutoMakeup=1, filterCutoff=700.0, filterReso=0.3, lfo1Sync=1,
       lfo1Rate=sync_rate("1/4"), lfoSyncBpm=128.0, lfo1Shape=TRI, lfo1Depth=1.0, lfo1Retrig=1,
       aenv=(0.005, 0.3, 0.9, 0.15), outputGain=-6.5, drive_enabled=1,
       mods=[(VEL, AMP, 0.3), (LFO, DRIVE, 0.35), (LFO, CUTOFF, 0.15)])
preset("bass-motion", "drift engine", "heavy drift with sample-and-hold steps on the detune · restless, mechanical motion",
       osc1DcwDepth=0.8, osc2DcwDepth=0.8, osc2Level=-2.0, osc2Detune=5.0, oscDrift=0.8, subLevel=-10.0,
       filterCutoff=900.0, filterReso=0.3, lfo1Rate=6.0, lfo1Depth=1.0, lfo1Shape=SAMPLE_HOLD,
       aenv=(0.005, 0.3, 0.9, 0.15), outputGain=-10.5,
       mods=[(VEL, AMP, 0.3), (LFO, OSC2_DETUNE, 0.15), (LFO, CUTOFF, 0.06)])

# BASS · RESONANT
preset("bass-resonant", "acid runner", "saw into the diode filter at resonance 0.85, +36 semitone envelope · accented, sliding acid line",
       osc1DcwDepth=0.9, dcw1=(0.002, 0.3, 0.6, 0.1), osc1Level=3.0, subLevel=-120.0, filterModel=DIODE,
       filterCutoff=320.0, filterReso=0.85, filterEnvAmount=36.0, velToFilterEnv=0.6,
       fenv=(0.001, 0.18, 0.0, 0.1), glideTime=0.04, legato=1, aenv=(0.002, 0.3, 0.85, 0.08),
       outputGain=-3.3, mods=[(VEL, AMP, 0.35), (WHEEL, CUTOFF, 0.3)],
       signature=[("FILTER", "acid"), ("RESO", "0.85"), ("ENV", "+36 semi"), ("GLIDE", "40 ms"),
                  ("VEL", "accent"), ("MOD", "wheel cutoff")])
preset("bass-resonant", "squelch knot", "square through a screaming ladder with a +30 semitone snap · velocity tightens the resonance",
       osc1Wave=SQUARE, osc1DcwDepth=0.9, subLevel=-12.0, filterCutoff=450.0, filterReso=0.75,
       filterEnvAmount=30.0, velToFilterEnv=0.5, fenv=(0.001, 0.25, 0.1, 0.15), glideTime=0.06, legato=1,
       aenv=(0.002, 0.3, 0.8, 0.1), outputGain=-7.6, mods=[(VEL, AMP, 0.3), (VEL, RESONANCE, 0.15)])
preset("bass-resonant", "ladder throat", "resonant ladder with a slow, throaty decay · vocal, growling bass",
       osc1DcwDepth=0.8, osc2Wave=HALFSINE, osc2DcwDepth=0.6, osc2Level=-5.0, osc2Detune=4.0, subLevel=-10.0,
       drive=6.0, driveAutoMakeup=1, drivePosition=1, filterCutoff=500.0, filterReso=0.6,
       filterEnvAmount=20.0, fenv=(0.01, 0.5, 0.3, 0.3), aenv=(0.005, 0.4, 0.85, 0.2), outputGain=-7.0,
       mods=[(VEL, AMP, 0.3), (KEY, CUTOFF, 0.15)])
preset("bass-resonant", "liquid notch", "phase filter at heavy feedback drifting on a slow lfo · liquid, notched resonance",
       osc1DcwDepth=0.7, osc2DcwDepth=0.6, osc2Level=-4.0, osc2Detune=10.0, subLevel=-10.0,
       filterModel=PHASE, filterCutoff=800.0, filterReso=0.8, lfo1Rate=0.5, lfo1Depth=1.0,
       aenv=(0.01, 0.4, 0.9, 0.3), outputGain=-12.4,
       mods=[(VEL, AMP, 0.3), (LFO, CUTOFF, 0.12), (WHEEL, RESONANCE, 0.03)])
preset("bass-resonant", "clipped chirp", "fast +40 semitone diode-filter chirp into diode clipping · snappy, resonant attack",
       osc1DcwDepth=0.9, dcw1=(0.001, 0.1, 0.5, 0.1), subLevel=-14.0, driveMode=DIODE_DRIVE, drive=10.0,
       driveAutoMakeup=1, driveGain=2.5, drivePosition=1, filterModel=DIODE, filterCutoff=400.0,
       filterReso=0.7, filterEnvAmount=40.0, velToFilterEnv=0.4, fenv=(0.001, 0.06, 0.05, 0.08),
       aenv=(0.001, 0.3, 0.5, 0.1), outputGain=1.1, drive_enabled=1, mods=[(VEL, AMP, 0.35)])

# LEADS
preset("leads", "clean ribbon", "smooth saw pair with a legato glide · wheel brings in vibrato",
       osc1DcwDepth=0.6, osc2DcwDepth=0.6, osc2Level=-4.0, osc2Detune=6.0, filterModel=STATE,
       filterCutoff=5000.0, filterReso=0.1, glideTime=0.08, legato=1, octave=3, lfo1Rate=5.5,
       aenv=(0.01, 0.3, 0.9, 0.25), outputGain=-9.0,
       mods=[(VEL, AMP, 0.3), (LFO, PITCH, 0.004), (WHEEL, LFO_DEPTH, 1.0)])
preset("leads", "glass cry", "resonant triangle and saw 3 cents apart · pressure opens the dcw into a cry",
       osc1Wave=RESTRIANGLE, osc1DcwDepth=0.55, dcw1=(0.02, 0.6, 0.7, 0.3), osc2DcwDepth=0.5, osc2Level=-5.0,
       osc2Detune=3.0, drive=2.0, filterModel=STATE, filterCutoff=3200.0, filterReso=0.25, glideTime=0.06,
       legato=1, octave=3, lfo1Rate=5.0, lfo1Depth=0.3, aenv=(0.015, 0.3, 0.9, 0.35), outputGain=-3.5,
       drive_enabled=1,
       mods=[(VEL, AMP, 0.3), (PRESSURE, OSC1_DCW, 0.45), (PRESSURE, OSC2_DCW, 0.45), (LFO, PITCH, 0.003)],
       signature=[("GLIDE", "60 ms"), ("PRESSURE", "DCW"), ("DETUNE", "+3¢"), ("CUTOFF", "3.2 khz"),
                  ("DRIVE", "2 db"), ("ROLE", "lead")])
preset("leads", "folded horn", "saw pair through a wavefolder with a brassy filter swell · bold horn lead",
       osc1DcwDepth=0.7, osc2DcwDepth=0.7, osc2Level=-3.0, osc2Detune=-5.0, driveMode=FOLD, drive=2.5,
       filterCutoff=900.0, filterReso=0.2, filterEnvAmount=24.0, velToFilterEnv=0.4,
       fenv=(0.06, 0.4, 0.5, 0.3), glideTime=0.03, octave=3, aenv=(0.03, 0.3, 0.85, 0.25), outputGain=-3.0,
       drive_enabled=1, mods=[(VEL, AMP, 0.3), (WHEEL, DRIVE, 0.1)])
preset("leads", "reed line", "narrow pulse with slow width motion · thin, reedy line",
       osc1Wave=PWM, osc1PulseWidth=0.3, osc2Wave=PWM, osc2PulseWidth=0.2, osc2Level=-8.0, osc2Detune=-4.0,
       filterModel=STATE, filterCutoff=2400.0, filterReso=0.2, filterEnvAmount=6.0, glideTime=0.05,
       octave=3, lfo1Rate=0.4, lfo1Depth=1.0, lfo1Shape=TRI, aenv=(0.02, 0.3, 0.85, 0.2), outputGain=-7.5,
       mods=[(VEL, AMP, 0.3), (LFO, OSC1_PW, 0.25), (PRESSURE, CUTOFF, 0.2)])
preset("leads", "sweep flare", "wide saw pair flaring open over 300 ms · bright, sweeping lead",
       osc1DcwDepth=0.8, osc2DcwDepth=0.8, osc2Level=-2.0, osc2Detune=12.0, filterCutoff=600.0,
       filterReso=0.5, filterEnvAmount=30.0, fenv=(0.3, 0.8, 0.4, 0.4), stereoMode=0, octave=3,
       aenv=(0.01, 0.4, 0.9, 0.35), outputGain=-10.4, mods=[(VEL, AMP, 0.3), (WHEEL, CUTOFF, 0.2)])
preset("leads", "resonant scream", "driven ladder on the edge of self-oscillation · screaming top line",
       osc1DcwDepth=0.85, osc2Wave=SQUARE, osc2DcwDepth=0.6, osc2Level=-5.0, osc2Detune=7.0, drive=10.0,
       driveAutoMakeup=1, drivePosition=1, filterCutoff=1800.0, filterReso=0.88, filterEnvAmount=12.0,
       glideTime=0.05, legato=1, octave=3, aenv=(0.01, 0.3, 0.9, 0.25), outputGain=-4.5, drive_enabled=1,
       mods=[(VEL, AMP, 0.3), (WHEEL, CUTOFF, 0.3), (PRESSURE, RESONANCE, 0.1)])
preset("leads", "thin whistle", "near-sine sinepulse an octave up with gentle vibrato · thin, airy whistle",
       osc1Wave=SINEPULSE, osc1DcwDepth=0.15, dcw1=(0.05, 0.5, 0.8, 0.3), filterModel=STATE,
       filterCutoff=6000.0, glideTime=0.04, lfo1Rate=5.2, lfo1Depth=0.5,
       aenv=(0.04, 0.3, 0.9, 0.3), outputGain=-7.0,
       mods=[(VEL, AMP, 0.3), (LFO, PITCH, 0.005), (WHEEL, LFO_DEPTH, 0.5)])

# PLUCKS
preset("plucks", "glass tine", "resonant saw with an 80 ms dcw spike · bright, glassy tine",
       osc1Wave=RESSAW, osc1DcwDepth=0.9, dcw1=(0.001, 0.08, 0.0, 0.1), osc2Wave=SINEPULSE, osc2Level=-10.0,
       filterModel=STATE, filterCutoff=8000.0, octave=3, aenv=(0.001, 0.6, 0.0, 0.3), outputGain=-2.8,
       mods=[(VEL, AMP, 0.5), (VEL, OSC1_DCW, 0.3)])
preset("plucks", "wood key", "halfsine knock with a quick filter drop · short, wooden key",
       osc1Wave=HALFSINE, osc1DcwDepth=0.7, dcw1=(0.001, 0.05, 0.1, 0.05), osc2Wave=RESTRIANGLE,
       osc2DcwDepth=0.4, osc2Level=-10.0, osc2Detune=2.0, filterModel=STATE, filterCutoff=1500.0,
       filterReso=0.15, filterEnvAmount=18.0, fenv=(0.001, 0.08, 0.0, 0.05), octave=3,
       aenv=(0.001, 0.35, 0.0, 0.12), outputGain=-1.5, mods=[(VEL, AMP, 0.5)])
preset("plucks", "clipped clav", "bright pulse clipped by soft drive · funky, percussive clav",
       osc1Wave=PULSE, osc1DcwDepth=0.9, dcw1=(0.001, 0.12, 0.3, 0.05), drive=9.0, driveAutoMakeup=1,
       velToDrive=0.3, filterCutoff=1200.0, filterReso=0.3, filterEnvAmount=24.0,
       fenv=(0.001, 0.12, 0.0, 0.05), octave=3, aenv=(0.001, 0.25, 0.1, 0.05), outputGain=1.8,
       drive_enabled=1, mods=[(VEL, AMP, 0.5)])
preset("plucks", "hollow bell", "ring-modulated square and sine a semitone apart · hollow, inharmonic bell",
       mode=1, osc1Wave=SQUARE, osc1DcwDepth=0.4, dcw1=(0.001, 0.8, 0.2, 1.0), osc2Level=0.0,
       osc2Detune=100.0, filterModel=STATE, filterCutoff=7000.0, octave=3, aenv=(0.001, 1.5, 0.0, 1.2),
       outputGain=-2.0, drive_enabled=0, mods=[(VEL, AMP, 0.4)])
preset("plucks", "soft mallet", "halfsine with a soft 30 ms strike · rounded mallet pluck",
       osc1Wave=HALFSINE, osc1DcwDepth=0.3, dcw1=(0.001, 0.03, 0.0, 0.05), osc2Wave=SINEPULSE,
       osc2Level=-14.0, filterCutoff=1800.0, filterEnvAmount=6.0, octave=3, aenv=(0.002, 0.7, 0.0, 0.35),
       outputGain=-6.0, drive_enabled=0, mods=[(VEL, AMP, 0.5), (VEL, CUTOFF, 0.15)])

# TEXTURES
preset("textures", "tide bed", "slow-breathing saw bed on a 0.1 hz lfo · cutoff and dcw rise and fall like a tide",
       osc1DcwDepth=0.5, osc2DcwDepth=0.5, osc2Level=-2.0, osc2Detune=8.0, oscDrift=0.25, subLevel=-9.0,
       filterCutoff=900.0, filterReso=0.2, lfo1Rate=0.1, lfo1Depth=1.0, stereoMode=0,
       aenv=(0.5, 1.0, 0.9, 1.0), outputGain=-10.0,
       mods=[(VEL, AMP, 0.2), (LFO, CUTOFF, 0.15), (LFO, OSC1_DCW, 0.3), (LFO, OSC2_DCW, 0.3)],
       signature=[("LFO", "0.1 hz"), ("MOD", "cutoff + DCW"), ("ATTACK", "500 ms"), ("RELEASE", "1 s"),
                  ("SUB", "-9 db"), ("ROLE", "bed")])
preset("textures", "pink vorlan", "pink noise breathing through detuned saws · airy, shifting pad",
       osc1DcwDepth=0.6, osc2DcwDepth=0.6, osc2Level=-3.0, osc2Detune=15.0, noiseLevel=-14.0,
       noiseColour=PINK, filterModel=STATE, filterCutoff=1600.0, filterReso=0.35, lfo1Rate=0.2,
       lfo1Depth=1.0, stereoMode=0, aenv=(0.8, 1.5, 0.85, 1.5), outputGain=-9.5, drive_enabled=0,
       mods=[(VEL, AMP, 0.2), (LFO, CUTOFF, 0.1), (WHEEL, NOISE_LEVEL, 0.2)])
preset("textures", "pressure dust", "sample-and-hold dust over a soft square bed · pressure stirs up the dust",
       osc1Wave=SQUARE, osc1DcwDepth=0.3, osc2Wave=SQUARE, osc2DcwDepth=0.3, osc2Level=-3.0, osc2Detune=9.0,
       noiseLevel=-32.0, noiseRouting=1.0, filterModel=STATE, filterCutoff=1200.0, lfo1Rate=9.0,
       lfo1Depth=1.0, lfo1Shape=SAMPLE_HOLD, stereoMode=0, aenv=(0.4, 1.0, 0.85, 1.2), outputGain=-7.6,
       mods=[(VEL, AMP, 0.2), (LFO, NOISE_LEVEL, 0.25), (PRESSURE, NOISE_LEVEL, 0.25), (LFO, CUTOFF, 0.04)])
preset("textures", "frozen wire", "resonant trapezoid and pulse held in a slow swell · thin, metallic shimmer",
       osc1Wave=RESTRAPEZOID, osc1DcwDepth=0.7, dcw1=(0.6, 1.0, 0.8, 1.5), osc2Wave=RESPULSE,
       osc2DcwDepth=0.6, osc2Level=-5.0, osc2Detune=7.0, oscDrift=0.3, filterModel=STATE,
       filterCutoff=3000.0, filterReso=0.3, lfo1Rate=0.15, lfo1Depth=1.0, lfo1Shape=TRI, stereoMode=0,
       aenv=(0.7, 1.0, 0.9, 1.8), outputGain=-9.8,
       mods=[(VEL, AMP, 0.2), (LFO, OSC2_DCW, 0.3), (WHEEL, OSC1_DCW, 0.3)])
preset("textures", "distant choir", "soft saws through a vowel-like phase filter with a slow attack · distant, choral pad",
       osc1Wave=RESSAW, osc1DcwDepth=0.4, osc2DcwDepth=0.5, osc2Level=-3.0, osc2Detune=10.0, oscDrift=0.35,
       noiseLevel=-30.0, noiseColour=PINK, filterModel=PHASE, filterCutoff=1100.0, filterReso=0.5,
       lfo1Rate=0.3, lfo1Depth=1.0, stereoMode=0, octave=3, aenv=(0.9, 1.2, 0.85, 1.6), outputGain=-7.1,
       mods=[(VEL, AMP, 0.2), (LFO, CUTOFF, 0.06), (LFO, PITCH, 0.002), (WHEEL, OSC1_DCW, 0.3)])

# PERCUSSION
preset("percussion", "root kick", "sine swept down 36 semitones in 50 ms · deep kick drum on any key",
       dcw1=(0.001, 0.05, 0.0, 0.05), subOctave=2, subLevel=-6.0, filterCutoff=4000.0, octave=1,
       aenv=(0.001, 0.35, 0.0, 0.08), outputGain=-3.0,
       mods=[(VEL, AMP, 0.5), (DCW1, PITCH, 0.75, 1)])
preset("percussion", "noise body", "white noise snapped open by the filter over a tuned body · snare-like hit",
       dcw1=(0.001, 0.06, 0.0, 0.05), osc1Level=-6.0, noiseLevel=-3.0, filterCutoff=1200.0, filterReso=0.1,
       filterEnvAmount=30.0, octave=3, fenv=(0.001, 0.08, 0.0, 0.05), aenv=(0.001, 0.18, 0.0, 0.08), outputGain=-0.2,
       mods=[(VEL, AMP, 0.5), (DCW1, PITCH, 0.25)])
preset("percussion", "metal tick", "ring-modulated squares two octaves up with a 60 ms decay · metallic tick",
       mode=1, osc1Wave=SQUARE, osc1DcwDepth=0.8, dcw1=(0.001, 0.02, 0.0, 0.02), osc2Wave=SQUARE,
       osc2DcwDepth=0.8, osc2Level=0.0, osc2Detune=100.0, noiseLevel=-20.0, noiseRouting=1.0,
       filterModel=PHASE, filterCutoff=5000.0, filterReso=0.4, octave=4, aenv=(0.001, 0.06, 0.0, 0.04),
       outputGain=1.0, mods=[(VEL, AMP, 0.5), (DCW1, PITCH, 0.1)])

# FX
preset("fx", "lift shaft", "pitch and filter climbing over four seconds · riser for build-ups",
       osc1DcwDepth=0.7, dcw1=(4.0, 1.0, 1.0, 0.5), osc2DcwDepth=0.7, osc2Level=-4.0, osc2Detune=20.0,
       noiseLevel=-18.0, filterCutoff=150.0, filterReso=0.4, filterEnvAmount=48.0,
       fenv=(3.5, 1.0, 1.0, 0.8), stereoMode=0, aenv=(0.5, 1.0, 1.0, 1.0), outputGain=-9.0,
       mods=[(VEL, AMP, 0.2), (DCW1, PITCH, 0.25)])
preset("fx", "drop stone", "pitch falling two octaves over 1.5 s · heavy dropping impact",
       osc1Wave=SQUARE, osc1DcwDepth=0.7, dcw1=(0.001, 1.5, 0.0, 0.5), osc2Wave=HALFSINE, osc2DcwDepth=0.5,
       osc2Level=-5.0, osc2Detune=-30.0, subLevel=-6.0, filterCutoff=3000.0, filterReso=0.2,
       filterEnvAmount=12.0, fenv=(0.001, 1.2, 0.0, 0.5), aenv=(0.001, 2.0, 0.0, 0.6), outputGain=-9.5,
       mods=[(VEL, AMP, 0.3), (DCW1, PITCH, 0.5)])
preset("fx", "sonar ping", "pure sine ping with a long decay and slow pitch wobble · sonar blip",
       osc2Wave=SINEPULSE, osc2Level=-14.0, osc2Detune=5.0, filterModel=STATE, filterCutoff=6000.0,
       lfo1Rate=0.3, lfo1Depth=1.0, stereoMode=0, octave=3, aenv=(0.001, 1.8, 0.0, 1.5), outputGain=-6.0,
       mods=[(VEL, AMP, 0.3), (LFO, PITCH, 0.002)])


# ---------------------------------------------------------------------------------------------
def stem(name):
    return name.replace(" ", "_")


def format_value(name, value):
    kind = "b" if name == "driveEnabled" else PARAMETER_BY_ID[name][1]
    if kind in ("c", "b"):
        assert float(value) == int(value), (name, value)
        return str(int(value))
    text = repr(round(float(value), 6))
    assert "e" not in text and "." in text, (name, text)
    return text


def written_ids(entry):
    params = entry["params"]
    if entry["name"] == "init clean":
        return [name for name, _ in INIT_CLEAN]
    ids = []
    for name in ORDER:
        if name == "driveMix" and "driveEnabled" in params:
            ids.append("driveEnabled")
        if name in EXCLUDED:
            continue
        if name in OPTIONAL and params[name] == PARAMETER_BY_ID[name][4]:
            continue
        ids.append(name)
    return ids


def preset_document(entry):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<PARAMS>"]
    for name in written_ids(entry):
        lines.append('  <PARAM id="%s" value="%s"/>' % (name, format_value(name, entry["params"][name])))
    lines.append("</PARAMS>")
    return "\n".join(lines) + "\n"


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def manifest_document():
    lines = ["<?xml version='1.0' encoding='UTF-8'?>", '<presetManifest version="1">']
    for category_id, category_name in CATEGORIES:
        members = [p for p in PRESETS if p["category"] == category_id]
        lines.append('  <category id="%s" name="%s" displayCount="%d">'
                     % (category_id, escape(category_name), len(members)))
        for entry in members:
            lines.append('    <preset xml="%s.xml" flagship="%s" displayName="%s">'
                         % (stem(entry["name"]), "true" if entry["flagship"] else "false", escape(entry["name"])))
            lines.append("      <description>%s</description>" % escape(entry["description"]))
            if entry["signature"]:
                lines.append("      <signature>")
                for label, value in entry["signature"]:
                    lines.append('        <pair label="%s" value="%s"/>' % (escape(label), escape(value)))
                lines.append("      </signature>")
            lines.append('      <preview src="%s_preview.png"/>' % stem(entry["name"]))
            lines.append("    </preset>")
        lines.append("  </category>")
    lines.append("</presetManifest>")
    return "\n".join(lines) + "\n"


def effective(entry):
    """The values a loaded preset leaves in the parameters (legacy ids migrated, clamped)."""
    values = {name: PARAMETER_BY_ID[name][4] for name in ORDER}
    for name, value in entry["params"].items():
        if name in PARAMETER_BY_ID:
            low, high = PARAMETER_BY_ID[name][2], PARAMETER_BY_ID[name][3]
            values[name] = min(max(float(value), low), high)
    values["stereoWidth"] = 1.0 if values["stereoMode"] < 0.5 else 0.0
    if "driveEnabled" in entry["params"]:
        values["driveMix"] = 1.0 if entry["params"]["driveEnabled"] >= 0.5 else 0.0
    return values


def check():
    table = table_ids()
    assert ORDER == table, ("PARAMETERS differ from ParameterIds.h",
                            [n for n in ORDER if n not in table], [n for n in table if n not in ORDER])

    names = [p["name"] for p in PRESETS]
    assert len(PRESETS) == 64 and len(set(names)) == 64, "64 distinct presets"
    assert names[0] == "init clean" and names[-1] == "sonar ping"
    assert sum(1 for p in PRESETS if "driveEnabled" in p["params"]) == 16, "16 presets carry driveEnabled"
    assert sum(1 for p in PRESETS if p["flagship"]) == 8, "8 flagships"

    for entry in PRESETS:
        ids = written_ids(entry)
        label = entry["name"]
        assert 76 <= len(ids) <= 85, (label, len(ids))
        assert not EXCLUDED.intersection(ids), label
        assert len(set(ids)) == len(ids), label
        phrases = entry["description"].split(" · ")
        assert len(phrases) == 2 and all(p.strip() == p and p for p in phrases), label
        assert entry["signature"] is None or len(entry["signature"]) == 6, label
        if label != "init clean":
            for name in ids:
                value = entry["params"][name]
                if name == "driveEnabled":
                    assert value in (0, 1), label
                    continue
                low, high = PARAMETER_BY_ID[name][2], PARAMETER_BY_ID[name][3]
                assert low <= value <= high, (label, name, value)
        values = effective(entry)
        audible = max(values["osc1Level"], values["osc2Level"] if values["mode"] == 0 else -60.0,
                      values["subLevel"], values["noiseLevel"])
        assert audible > -30.0, (label, "no audible source")
        if values["mode"] == 1:
            assert values["osc1Level"] > -20.0 and values["osc2Level"] > -20.0, (label, "ring needs both oscillators")
        assert values["ampSustain"] > 0.05 or values["ampDecay"] >= 0.05, (label, "amp envelope too short")
        assert values["outputGain"] > -20.0, label

    for i, a in enumerate(PRESETS):
        for b in PRESETS[i + 1:]:
            va, vb = effective(a), effective(b)
            differing = [n for n in ORDER if abs(va[n] - vb[n]) > 1e-6]
            assert len(differing) >= 4, (a["name"], b["name"], differing)


def estimate_level(entry, note=48):
    """A rough RMS estimate in dBFS of a held note, for spotting presets that are far too quiet
    or loud; the real engine decides."""
    v = effective(entry)
    gain = lambda db: 0.0 if db <= -90.0 else 10.0 ** (db / 20.0)
    f0 = 440.0 * 2.0 ** ((note + 12 * (int(v["octave"]) - 2) - 69) / 12.0)
    g1, g2 = gain(v["osc1Level"]), gain(v["osc2Level"])
    osc = g1 * g2 * 0.5 if v["mode"] == 1 else math.sqrt((g1 * 0.707) ** 2 + (g2 * 0.707) ** 2)
    sub = (0.0 if v["subLevel"] <= -110.0 else 10.0 ** (v["subLevel"] / 20.0)) * 0.707
    noise = gain(v["noiseLevel"]) * [0.577, 0.25, 0.035][int(v["noiseColour"])]
    pre_noise, post_noise = noise * (1.0 - v["noiseRouting"]), noise * v["noiseRouting"]
    rms = math.sqrt(osc ** 2 + (sub ** 2 if v["subRouting"] == 0 else 0.0) + pre_noise ** 2)

    def drive_stage(x):
        db = v["drive"]
        a = 10.0 ** (db / 20.0)
        if a <= 1.000001 or v["driveMix"] == 0.0:
            return x
        peak = x * 1.414
        mode = int(v["driveMode"])
        if mode == SOFT:
            out = math.tanh(a * peak) / a
        elif mode == DIODE_DRIVE:
            target = 0.5 * a * peak
            y = 0.0
            for _ in range(60):
                e = math.exp(max(-30.0, min(30.0, y / 0.026)))
                f = y + 0.1 * (e - 0.7 / e) - target
                y -= f / (1.0 + 0.1 * (e + 0.7 / e) / 0.026)
            out = 0.9 * 2.0 / a * y * 7.4376971  # scaled by the slope at rest: small signals at 0.9
        else:
            out = 0.7 * min(1.0, abs(math.sin(((a - 1) * 6 + 1) * peak)) + 0.3)
        k = {SOFT: 0.5, DIODE_DRIVE: 0.55, FOLD: 0.4}[mode]
        makeup = 10.0 ** (k * db / 20.0) if v["driveAutoMakeup"] else 1.0
        return out / 1.414 * makeup * gain(v["driveGain"])

    def filter_stage(x):
        if v["filterEnabled"] < 0.5:
            return x
        held = v["ampSustain"] > 0.2
        env = v["filterSustain"] if held else 1.0
        fc = min(20000.0, v["filterCutoff"] * 2.0 ** (v["filterEnvAmount"] * env / 12.0))
        r = fc / f0
        shape = 1.0 if r >= 4 else (0.5 + 0.5 * (r - 1) / 3 if r >= 1 else 0.5 * r ** 4)
        model = int(v["filterModel"])
        res = v["filterReso"]
        if model == LADDER:
            k = 3.95 * res
            return x * shape * (1 + 0.5 * k) / (1 + k)
        if model == DIODE:
            return x * shape * 0.95 / (1 + 4.2 * res)
        if model == STATE:
            return x * shape * 0.85  # the input gain holds the passband at any resonance
        return x * 0.7

    if v["drivePosition"] == 0:
        rms = filter_stage(drive_stage(rms))
    else:
        rms = drive_stage(filter_stage(rms))
    if v["subRouting"] == 1:
        rms = math.sqrt(rms ** 2 + sub ** 2)
    rms = math.sqrt(rms ** 2 + post_noise ** 2)
    amp = v["ampSustain"] if v["ampSustain"] > 0.2 else 0.5
    vel = 100.0 / 127.0
    factor = 1.0
    for slot in range(1, 5):
        if v["mod%dSource" % slot] == VEL and v["mod%dDest" % slot] == AMP:
            a = v["mod%dAmount" % slot]
            factor *= (1 - abs(a)) + abs(a) * (vel if a >= 0 else 1 - vel)
    rms *= amp * factor * gain(v["outputGain"])
    return 20.0 * math.log10(max(rms, 1e-9))


def main():
    check()
    if "--check" in sys.argv:
        return
    os.makedirs(PRESET_DIR, exist_ok=True)
    for entry in PRESETS:
        path = os.path.join(PRESET_DIR, stem(entry["name"]) + ".xml")
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(preset_document(entry))
    with open(os.path.join(PRESET_DIR, "order.txt"), "w", encoding="utf-8", newline="\n") as out:
        out.write("".join(stem(p["name"]) + "\n" for p in PRESETS))
    with open(MANIFEST, "w", encoding="utf-8", newline="\n") as out:
        out.write(manifest_document())
    if "--levels" in sys.argv:
        for entry in PRESETS:
            size = len(preset_document(entry).encode("utf-8"))
            print("%-18s %-14s %3d params %5d bytes  ~%6.1f dBFS"
                  % (entry["name"], entry["category"], len(written_ids(entry)), size, estimate_level(entry)))


if __name__ == "__main__":
    main()
