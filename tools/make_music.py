#!/usr/bin/python3
"""Composes and renders the game's music loops into game/data/sounds/ as Ogg Vorbis.

Four pieces, each a seamless loop of more than a minute (the game loops music
from its start, so every piece ends on a turnaround into its first chord, and
the notes still sounding at the end ring on over the beginning):

  menu.ogg     "The Rune Gate": D minor, 84 beats a minute; a flute over a harp,
               soft drums. Dm Bb F C, answered by Dm Bb Gm A; a bridge in Bb.
  meadow.ogg   "Morning Meadow": G major, 120 beats a minute; a bouncy square lead,
               oom-pah bass, a light backbeat; a quieter bridge in E minor.
  marsh.ogg    "Fen Lanterns": E minor, 92 beats a minute, swung; a reedy clarinet
               over a slow pad and a plodding bass, tom and shaker.
  ruins.ogg    "Moon over the Ruins": A minor, 108 beats a minute; an echoing lead
               over bells and a driving bass, kick, snare and hats; a half-time
               bridge.

Every piece is written out below as chords and melodies, section by section
(A, A', B, B', ...), with an arrangement that changes the voices from one
section to the next. Voices are additive-synthesis wavetables (band-limited to
the sample rate), plucked and bell tones with exponential decay, and drums made
of pitch sweeps and seeded noise. Rendering is plain Python arithmetic, so the
samples are the same on every run; Debian's Vorbis encoder (oggenc, package
vorbis-tools) is given a fixed serial number, so the files are too.

Usage: make_music.py [output directory]   (default: game/data/sounds of the project)
"""

import array
import math
import os
import subprocess
import sys
import tempfile
import wave

from make_sounds import Noise

RATE = 22050
PEAK = 32767
QUALITY = "2"  # oggenc quality: about 45 kbit/s for 22 kHz mono


# ---------------------------------------------------------------- notes and chords

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'A4' is 69; '#' or 'b' after the letter raises or lowers a semitone."""
    pitch = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


def frequency(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
                "sus4": (0, 5, 7)}


def chord(name):
    """'F#m7' -> (root pitch class, intervals)."""
    root = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return root % 12, CHORD_SHAPES[rest]


def voicing(name, low):
    """The chord's notes from its root in the octave at or above midi note `low`."""
    root, shape = chord(name)
    base = low + (root - low) % 12
    return [base + i for i in shape]


def melody(text):
    """'D5:1 B4:.5 r:1' -> [(midi or None, beats)]."""
    notes = []
    for token in text.split():
        name, beats = token.split(":")
        notes.append((None if name == "r" else midi(name), float(beats)))
    return notes


# ---------------------------------------------------------------- voices

TABLE = 2048
_tables = {}


def wavetable(harmonics, note):
    """One cycle of the given harmonic amplitudes, leaving out those above 10 kHz."""
    key = (harmonics, note)
    if key not in _tables:
        limit = int(10000.0 / frequency(note))
        parts = [(k + 1, a) for k, a in enumerate(harmonics) if a and k + 1 <= max(1, limit)]
        table = [sum(a * math.sin(2.0 * math.pi * k * i / TABLE) for k, a in parts)
                 for i in range(TABLE)]
        peak = max(abs(v) for v in table) or 1.0
        _tables[key] = [v / peak for v in table]
    return _tables[key]


TIMBRES = {
    "flute": (1.0, 0.28, 0.09, 0.04),
    "square": (1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.12, 0.0, 0.07),
    "clarinet": (1.0, 0.0, 0.45, 0.0, 0.25, 0.0, 0.14, 0.0, 0.06),
    "saw": (1.0, 0.5, 0.33, 0.25, 0.2, 0.14, 0.1, 0.07),
    "triangle": (1.0, 0.0, -0.11, 0.0, 0.04, 0.0, -0.02),
    "organ": (1.0, 0.5, 0.0, 0.25, 0.0, 0.0, 0.0, 0.12),
    "sine": (1.0,),
}

_notes = {}


def tone(timbre, note, length, attack=0.01, release=0.06, decay=None, vibrato=0.0):
    """A note of `length` samples plus its release; `decay` (seconds) makes it plucked."""
    key = (timbre, note, length, attack, release, decay, vibrato)
    if key in _notes:
        return _notes[key]
    table = wavetable(TIMBRES[timbre], note)
    step = frequency(note) * TABLE / RATE
    total = length + int(release * RATE)
    out = array.array("d", bytes(8 * total))
    attack_n = max(1, int(attack * RATE))
    release_n = max(1, int(release * RATE))
    phase = 0.0
    fall = math.exp(-1.0 / (decay * RATE)) if decay else 1.0
    level = 1.0
    for i in range(total):
        if vibrato and i > RATE // 6:
            depth = vibrato * min(1.0, (i - RATE // 6) / (RATE / 4))
            phase += step * (1.0 + depth * math.sin(2.0 * math.pi * 5.5 * i / RATE))
        else:
            phase += step
        value = table[int(phase) & (TABLE - 1)]
        env = min(1.0, i / attack_n) * level
        if i >= length:
            env *= 1.0 - (i - length) / release_n
        out[i] = value * env
        level *= fall
    _notes[key] = out
    return out


def bell(note, length):
    """A struck bell: a few inharmonic partials dying away at different rates."""
    key = ("bell", note, length)
    if key in _notes:
        return _notes[key]
    f = frequency(note)
    partials = ((1.0, 1.0, 0.9), (2.0, 0.5, 0.5), (2.76, 0.3, 0.3), (5.4, 0.12, 0.15))
    total = length + RATE // 2
    out = array.array("d", bytes(8 * total))
    for ratio, amp, life in partials:
        if f * ratio > 10000.0:
            continue
        w = 2.0 * math.pi * f * ratio / RATE
        fall = math.exp(-1.0 / (life * RATE))
        level = amp
        for i in range(total):
            out[i] += level * math.sin(w * i) * min(1.0, i / 40.0)
            level *= fall
    _notes[key] = out
    return out


def sweep(seconds, f0, f1, decay, noise_mix=0.0, seed=0):
    """A drum: a sine gliding from f0 to f1 under an exponential decay, plus noise."""
    count = int(seconds * RATE)
    out = array.array("d", bytes(8 * count))
    noise = Noise(seed)
    phase = 0.0
    fall = math.exp(-1.0 / (decay * RATE))
    level = 1.0
    for i in range(count):
        phase += (f0 * (f1 / f0) ** (i / count)) / RATE
        body = math.sin(2.0 * math.pi * phase)
        out[i] = level * ((1.0 - noise_mix) * body + noise_mix * noise.next()) * min(1.0, i / 20.0)
        level *= fall
    return out


def hat(seconds, decay, seed):
    """A hi-hat: noise with its low end taken out by differencing."""
    count = int(seconds * RATE)
    out = array.array("d", bytes(8 * count))
    noise = Noise(seed)
    last = 0.0
    fall = math.exp(-1.0 / (decay * RATE))
    level = 1.0
    for i in range(count):
        value = noise.next()
        out[i] = level * (value - last) * 0.5
        last = value
        level *= fall
    return out


DRUMS = {
    "kick": sweep(0.25, 130.0, 42.0, 0.07),
    "softkick": sweep(0.22, 100.0, 45.0, 0.06),
    "snare": sweep(0.2, 220.0, 160.0, 0.05, noise_mix=0.65, seed=5),
    "rim": sweep(0.05, 900.0, 700.0, 0.012, noise_mix=0.3, seed=6),
    "tom": sweep(0.3, 150.0, 90.0, 0.09),
    "hat": hat(0.06, 0.015, 7),
    "openhat": hat(0.2, 0.06, 8),
    "shaker": hat(0.08, 0.03, 9),
}


# ---------------------------------------------------------------- arranging

class Piece:
    """A piece: tempo, swing, sections of chords and melody, and the form."""

    def __init__(self, tempo, swing=0.0):
        self.beat = 60.0 / tempo * RATE  # samples per beat
        self.swing = swing
        self.events = []  # (start beat, beats, voice, pitch or drum, gain)

    def at(self, beats):
        """Sample index of a beat; with swing, the eighths after each beat come late."""
        whole = math.floor(beats)
        frac = beats - whole
        if self.swing:
            frac = frac * (1.0 + 2.0 * self.swing) if frac < 0.5 else \
                0.5 + self.swing + (frac - 0.5) * (1.0 - 2.0 * self.swing)
        return int(round((whole + frac) * self.beat))

    def add(self, start, beats, voice, what, gain):
        self.events.append((start, beats, voice, what, gain))

    def line(self, start, notes, voice, gain, transpose=0):
        for note, beats in notes:
            if note is not None:
                self.add(start, beats, voice, note + transpose, gain)
            start += beats
        return start

    def render(self, total_beats, voices, effects=None):
        """Mixes every event; what rings past the end wraps round to the start.
        effects: {voice: function of a track} applied to that voice alone."""
        effects = effects or {}
        length = self.at(total_beats)
        tracks = {}
        for start, beats, voice, what, gain in self.events:
            key = voice if voice in effects else None
            if key not in tracks:
                tracks[key] = array.array("d", bytes(8 * length))
            track = tracks[key]
            first = self.at(start)
            samples = voices[voice](what, self.at(start + beats) - first)
            for i, value in enumerate(samples):
                track[(first + i) % length] += gain * value
        mixed = tracks.pop(None)
        for voice, track in sorted(tracks.items()):
            track = effects[voice](track)
            for i in range(length):
                mixed[i] += track[i]
        return mixed


def bars(chords):
    """'G Em | C D' style text -> per bar a list of (chord, beats), four beats a bar."""
    result = []
    for bar in chords.split("|"):
        names = bar.split()
        result.append([(n, 4.0 / len(names)) for n in names])
    return result


def check(section, notes, bar_count, beats_per_bar=4):
    total = sum(b for _, b in notes)
    if abs(total - bar_count * beats_per_bar) > 1e-9:
        raise ValueError("section %s has %g beats of melody" % (section, total))


def arrange(piece, sections, form, parts):
    """Lays out the form: for each (section, set of parts) every part writes its
    events for that section's chords and melody; returns the length in beats."""
    start = 0.0
    for name, used in form:
        chords, tune = sections[name]
        check(name, tune, len(chords))
        for part in used:
            parts[part](piece, start, chords, tune)
        start += 4.0 * len(chords)
    return start


def each_chord(start, chords):
    """(beat, beats, chord name) for every chord of the section."""
    t = start
    for bar in chords:
        for name, beats in bar:
            yield t, beats, name
            t += beats


def drum_bar(piece, start, bar_count, pattern, gains):
    """pattern: {drum: beats within the bar}."""
    for b in range(bar_count):
        for drum, hits in pattern.items():
            for h in hits:
                piece.add(start + 4 * b + h, 0.25, "drum", drum, gains[drum])


def tune_part(voice, gain, transpose=0):
    """The section's melody on a voice."""
    return lambda p, s, chords, tune: p.line(s, tune, voice, gain, transpose)


def chord_part(voice, low, gain):
    """Each chord held for its length, voiced upwards from midi note `low`."""
    def part(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            for n in voicing(name, low):
                p.add(t, beats, voice, n, gain)
    return part


def drum_part(pattern, gains):
    return lambda p, s, chords, tune: drum_bar(p, s, len(chords), pattern, gains)


# ---------------------------------------------------------------- the voices of a piece

def voice_set(lead, lead_release=0.08, vibrato=0.004, bass="triangle"):
    return {
        "lead": lambda n, L: tone(lead, n, L, attack=0.015, release=lead_release, vibrato=vibrato),
        "lead2": lambda n, L: tone("sine", n, L, attack=0.02, release=0.1),
        "bass": lambda n, L: tone(bass, n, L, attack=0.008, release=0.05),
        "pluckbass": lambda n, L: tone(bass, n, L, attack=0.004, release=0.05, decay=0.35),
        "pad": lambda n, L: tone("saw", n, L, attack=0.25, release=0.35),
        "organ": lambda n, L: tone("organ", n, L, attack=0.05, release=0.2),
        "pluck": lambda n, L: tone("triangle", n, L, attack=0.003, release=0.08, decay=0.18),
        "harp": lambda n, L: tone("triangle", n, L, attack=0.002, release=0.3, decay=0.5),
        "bell": lambda n, L: bell(n, L),
        "drum": lambda d, L: DRUMS[d],
    }


def echo(track, delay, gain, repeats):
    """Adds fading copies of the track `delay` samples apart, wrapping round the loop."""
    length = len(track)
    dry = array.array("d", track)
    for r in range(1, repeats + 1):
        shift = delay * r
        g = gain ** r
        for i in range(length):
            track[(i + shift) % length] += g * dry[i]
    return track


# ---------------------------------------------------------------- menu: "The Rune Gate"

def menu():
    sections = {
        "A": (bars("Dm | Bb | F | C"),
              melody("D5:1.5 E5:.5 F5:1 A5:1 G5:1.5 F5:.5 D5:2 "
                     "C5:1 D5:.5 F5:.5 A4:2 G4:1 A4:1 C5:2")),
        "A'": (bars("Dm | Bb | Gm | A"),
               melody("D5:1.5 E5:.5 F5:1 A5:1 Bb5:1.5 A5:.5 F5:2 "
                      "G5:1 F5:.5 E5:.5 D5:1 Bb4:1 C#5:3 A4:1")),
        "B": (bars("Bb | C | Am | Dm"),
              melody("F5:2 D5:1 Bb4:1 G5:2 E5:1 C5:1 E5:1.5 D5:.5 C5:1 A4:1 D5:3 r:1")),
        "B'": (bars("Gm | C | F | A"),
               melody("Bb4:1 D5:1 G5:2 E5:1 G5:1 C6:2 A5:1.5 G5:.5 F5:1 C5:1 "
                      "E5:2 C#5:1 A4:1")),
        "intro": (bars("Dm | Dm"), melody("r:8")),
    }

    def harp(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            notes = voicing(name, 50) + [voicing(name, 50)[0] + 12]
            order = [0, 1, 2, 3, 2, 1, 2, 1]
            for k in range(int(beats * 2)):
                p.add(t + 0.5 * k, 0.5, "harp", notes[order[k % 8]], 0.22)

    def bass(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            root = voicing(name, 38)[0]
            p.add(t, beats * 0.75, "bass", root, 0.42)
            p.add(t + beats * 0.75, beats * 0.25, "bass", root + 7, 0.3)

    piece = Piece(84)
    form = [("intro", "hb"), ("A", "lhb"), ("A'", "lhb"), ("B", "lhbd"), ("B'", "lhbd"),
            ("A", "lhbd"), ("A'", "lahbd")]
    parts = {"l": tune_part("lead", 0.5),
             # A second voice a sixth below, joining in for the last A.
             "a": tune_part("lead2", 0.16, transpose=-9),
             "h": harp, "b": bass,
             "d": drum_part({"softkick": (0, 2.5), "rim": (1, 3), "shaker": (0.5, 1.5, 2.5, 3.5)},
                            {"softkick": 0.5, "rim": 0.18, "shaker": 0.08})}
    beats = arrange(piece, sections, form, parts)
    return piece.render(beats, voice_set("flute", lead_release=0.15))


# ---------------------------------------------------------------- world 1: "Morning Meadow"

def meadow():
    sections = {
        "A": (bars("G | Em | C | D"),
              melody("D5:1 B4:.5 G4:.5 A4:1 B4:1 G4:1.5 E4:.5 B4:2 "
                     "C5:1 E5:.5 D5:.5 C5:1 B4:1 A4:1.5 B4:.5 A4:1 D4:1")),
        "A'": (bars("G | Em | Am D | G"),
               melody("D5:1 B4:.5 G4:.5 A4:1 B4:1 G4:1.5 E4:.5 B4:1 D5:1 "
                      "C5:1 A4:.5 C5:.5 B4:1 A4:1 G4:3 r:1")),
        "B": (bars("C | D | Bm | Em"),
              melody("E5:1.5 D5:.5 C5:1 E5:1 F#5:1.5 E5:.5 D5:2 "
                     "D5:1 B4:.5 D5:.5 F#5:1 D5:1 E5:3 B4:1")),
        "B'": (bars("C | D | Am | D7"),
               melody("E5:1.5 D5:.5 C5:1 E5:1 F#5:1 G5:1 A5:2 "
                      "G5:1 E5:.5 C5:.5 A4:1 C5:1 B4:1 A4:1 F#4:1 D4:1")),
        "C": (bars("Em | C | G | D"),
              melody("B4:2 G4:2 E5:2 C5:2 D5:1 B4:1 G4:2 A4:2 F#4:2")),
        "C'": (bars("Em | C | Am | D7"),
               melody("B4:2 E5:2 G5:2 E5:2 C5:1 E5:1 A5:2 F#5:2 D5:1 r:1")),
    }

    def bass(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            root = voicing(name, 40)[0]
            steps = [root, root + 7, root + 12, root + 7]
            for k in range(int(beats)):
                p.add(t + k, 0.9, "pluckbass", steps[k % 4], 0.5)

    def offbeat(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            for k in range(int(beats)):
                for n in voicing(name, 55):
                    p.add(t + k + 0.5, 0.35, "pluck", n, 0.1)

    piece = Piece(120)
    form = [("A", "lbod"), ("A'", "lbod"), ("B", "lbopd"), ("B'", "lbopd"),
            ("A", "lhbod"), ("A'", "lhbod"), ("C", "lbpt"), ("C'", "lhbpt")]
    parts = {"l": tune_part("lead", 0.36), "h": tune_part("lead2", 0.13, transpose=12),
             "b": bass, "o": offbeat, "p": chord_part("pad", 52, 0.06),
             "d": drum_part({"kick": (0, 2, 2.5), "snare": (1, 3),
                             "hat": (0, .5, 1, 1.5, 2, 2.5, 3, 3.5)},
                            {"kick": 0.6, "snare": 0.3, "hat": 0.12}),
             "t": drum_part({"kick": (0,), "rim": (2,), "shaker": (1, 1.5, 3, 3.5)},
                            {"kick": 0.5, "rim": 0.15, "shaker": 0.08})}
    beats = arrange(piece, sections, form, parts)
    return piece.render(beats, voice_set("square", vibrato=0.003))


# ---------------------------------------------------------------- world 2: "Fen Lanterns"

def marsh():
    sections = {
        "A": (bars("Em7 | D | C | B7"),
              melody("E4:1 G4:.5 B4:.5 A4:1 G4:1 F#4:1.5 A4:.5 D5:2 "
                     "E5:1 D5:.5 C5:.5 B4:1 G4:1 F#4:2 D#4:1 B3:1")),
        "A'": (bars("Em7 | D | C | B7"),
               melody("E4:1 G4:.5 B4:.5 A4:1 G4:1 F#4:1.5 A4:.5 D5:1 F#5:1 "
                      "G5:1 F#5:.5 E5:.5 C5:1 A4:1 B4:3 r:1")),
        "B": (bars("Am | Em | Am | B7"),
              melody("A4:1.5 C5:.5 E5:2 B4:1.5 G4:.5 E4:2 A4:1 C5:1 E5:1 A5:1 "
                     "F#5:1.5 D#5:.5 B4:2")),
        "B'": (bars("C | G | Am | B7"),
               melody("G5:1.5 E5:.5 C5:2 D5:1.5 B4:.5 G4:2 E5:1 C5:.5 A4:.5 C5:1 E5:1 "
                      "D#5:2 F#5:1 B4:1")),
    }

    def organ(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            for k, n in enumerate(voicing(name, 59)[:3]):
                p.add(t + 0.5 + k * 0.5, beats - 0.5 - k * 0.5, "organ", n, 0.05)

    def bass(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            root = voicing(name, 35)[0]
            p.add(t, 1.5, "bass", root, 0.5)
            p.add(t + 1.5, 0.5, "bass", root, 0.3)
            p.add(t + 2, 2, "bass", root + 7, 0.4)

    piece = Piece(92, swing=0.16)
    form = [("A", "lpbs"), ("A'", "lpbs"), ("B", "lpbod"), ("B'", "lwpbod"),
            ("A", "lwpbd"), ("A'", "lpbod")]
    parts = {"l": tune_part("lead", 0.42), "w": tune_part("lead2", 0.15, transpose=-12),
             "p": chord_part("pad", 52, 0.07), "o": organ, "b": bass,
             "d": drum_part({"tom": (0, 1.5, 2.5), "rim": (3,),
                             "shaker": (0, .5, 1, 1.5, 2, 2.5, 3, 3.5)},
                            {"tom": 0.45, "rim": 0.14, "shaker": 0.07}),
             "s": drum_part({"tom": (0, 2.5), "shaker": (1.5, 3.5)}, {"tom": 0.4, "shaker": 0.06})}
    beats = arrange(piece, sections, form, parts)
    return piece.render(beats, voice_set("clarinet", lead_release=0.12, vibrato=0.006,
                                         bass="sine"))


# ---------------------------------------------------------------- world 3: "Moon over the Ruins"

def ruins():
    sections = {
        "A": (bars("Am | F | G | E"),
              melody("A4:1.5 E5:.5 D5:1 C5:1 C5:1.5 B4:.5 A4:1 F4:1 "
                     "G4:1.5 D5:.5 C5:1 B4:1 G#4:3 E4:1")),
        "A'": (bars("Am | F | Dm | E"),
               melody("A4:1.5 E5:.5 D5:1 C5:1 C5:1.5 B4:.5 A4:1 C5:1 "
                      "D5:1.5 F5:.5 E5:1 D5:1 E5:3 r:1")),
        "B": (bars("F | G | Em | Am"),
              melody("F5:1 E5:.5 D5:.5 C5:1 A4:1 B4:1 C5:.5 D5:.5 G5:2 "
                     "E5:1 D5:.5 C5:.5 B4:1 G4:1 A4:3 r:1")),
        "B'": (bars("F | G | E | E7"),
               melody("F5:1 E5:.5 D5:.5 C5:1 A4:1 B4:1 C5:.5 D5:.5 G5:2 "
                      "G#5:1.5 F5:.5 E5:1 D5:1 B4:2 G#4:1 E4:1")),
        "C": (bars("Dm | Am | Dm | E"),
              melody("D5:2 F5:2 E5:4 D5:1 F5:1 A5:2 G#5:4")),
        "C'": (bars("Dm | Am | F | E"),
               melody("A5:2 F5:2 E5:2 C5:2 D5:1 C5:1 A4:2 B4:2 G#4:2")),
    }

    def bells(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            notes = voicing(name, 64)
            order = [0, 1, 2, 1]
            for k in range(int(beats * 2)):
                p.add(t + 0.5 * k, 0.5, "bell", notes[order[k % 4]] + (12 if k % 8 == 6 else 0),
                      0.09)

    def bass(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            root = voicing(name, 33)[0]
            for k in range(int(beats * 2)):
                p.add(t + 0.5 * k, 0.4, "pluckbass", root + (12 if k % 4 == 3 else 0), 0.5)

    def slowbass(p, s, chords, tune):
        for t, beats, name in each_chord(s, chords):
            p.add(t, beats, "bass", voicing(name, 33)[0], 0.5)

    piece = Piece(108)
    form = [("A", "lgbh"), ("A'", "lgbh"), ("B", "lgbd"), ("B'", "lgbpd"),
            ("A", "lgbd"), ("A'", "lgbpd"), ("C", "lpsh"), ("C'", "lgpsh")]
    parts = {"l": tune_part("lead", 0.4), "g": bells, "b": bass, "s": slowbass,
             "p": chord_part("pad", 57, 0.06),
             "d": drum_part({"kick": (0, 1.5, 2, 3.5), "snare": (1, 3),
                             "hat": tuple(k * 0.5 for k in range(8)), "openhat": (3.5,)},
                            {"kick": 0.6, "snare": 0.34, "hat": 0.1, "openhat": 0.07}),
             "h": drum_part({"kick": (0, 2.5), "snare": (2,), "hat": (0, 1, 2, 3)},
                            {"kick": 0.55, "snare": 0.3, "hat": 0.08})}
    beats = arrange(piece, sections, form, parts)
    # The lead echoes a dotted eighth later, twice, as if off the old walls.
    delay = piece.at(0.75)
    return piece.render(beats, voice_set("square", lead_release=0.1, vibrato=0.005, bass="saw"),
                        {"lead": lambda track: echo(track, delay, 0.35, 2)})


# ---------------------------------------------------------------- output

def to_pcm(track, headroom=0.89):
    peak = max(1e-9, max(abs(v) for v in track))
    gain = headroom * PEAK / peak
    pcm = array.array("h", (max(-PEAK, min(PEAK, int(round(v * gain)))) for v in track))
    if sys.byteorder != "little":
        pcm.byteswap()
    return pcm.tobytes()


def write_ogg(path, track, serial):
    with tempfile.TemporaryDirectory() as scratch:
        wav_path = os.path.join(scratch, "music.wav")
        with wave.open(wav_path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(to_pcm(track))
        subprocess.run(["oggenc", "--quiet", "-q", QUALITY, "-s", str(serial), "-o", path,
                        wav_path], check=True)


PIECES = {
    "menu.ogg": (menu, 1001),
    "meadow.ogg": (meadow, 1002),
    "marsh.ogg": (marsh, 1003),
    "ruins.ogg": (ruins, 1004),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_dir = os.path.normpath(os.path.join(here, "..", "game", "data", "sounds"))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else default_dir
    os.makedirs(out_dir, exist_ok=True)
    for name in sorted(PIECES):
        compose, serial = PIECES[name]
        path = os.path.join(out_dir, name)
        write_ogg(path, compose(), serial)
        print(path)


if __name__ == "__main__":
    main()
