#!/usr/bin/python3
"""Synthesises the game's sound effects into game/data/sounds/ (the music is
made by make_music.py).

Every file is 22050 Hz, mono, signed 16-bit PCM WAV, the format the game opens
its audio device with, so the mixer plays them without converting. Only the
standard library is used and the little noise there is comes from a fixed
linear congruential generator, so every run writes the same bytes.

Effects (short, played once per request):
  jump.wav      rising sweep
  hurt.wav      falling buzz with a little noise
  die.wav       three falling notes sinking into a low sweep
  getmagic.wav  bright rising arpeggio
  stomp.wav     thud of an enemy being squashed (the moss beetle, the stump goblin)
  croak.wav     the bog toad's last croak
  splat.wav     the bog troll bursting into mud
  crack.wav     stone cracking apart (the stone beetle, the gargoyle)

Usage: make_sounds.py [output directory]   (default: game/data/sounds of the project)
"""

import math
import os
import struct
import sys
import wave

RATE = 22050
PEAK = 32767


# ---------------------------------------------------------------- building blocks

class Noise:
    """Deterministic white noise in [-1, 1] (Numerical Recipes LCG)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


NOTE_OFFSETS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_frequency(name):
    """'A4' is 440 Hz; a '#' after the letter raises by a semitone."""
    letter = name[0]
    sharp = 1 if name[1] == "#" else 0
    octave = int(name[1 + sharp:])
    semitones = NOTE_OFFSETS[letter] + sharp + 12 * (octave - 4)
    return 440.0 * 2.0 ** (semitones / 12.0)


def envelope(i, count, attack, release, sustain=1.0, decay=0.0):
    """Linear attack, optional decay to a sustain level, linear release (all in samples)."""
    if i < attack:
        level = i / attack
    elif decay and i < attack + decay:
        level = 1.0 - (1.0 - sustain) * (i - attack) / decay
    else:
        level = sustain
    remaining = count - i
    if remaining < release:
        level *= remaining / release
    return level


def sweep(duration, f0, f1, shape, attack=0.005, release=0.03, volume=1.0, noise=None,
          noise_mix=0.0, vibrato=0.0):
    """One voice whose pitch glides exponentially from f0 to f1."""
    count = int(duration * RATE)
    out = []
    phase = 0.0
    for i in range(count):
        t = i / count
        freq = f0 * (f1 / f0) ** t
        if vibrato:
            freq *= 1.0 + vibrato * math.sin(2.0 * math.pi * 7.0 * i / RATE)
        phase += freq / RATE
        value = shape(phase)
        if noise is not None:
            value = (1.0 - noise_mix) * value + noise_mix * noise.next()
        out.append(volume * value * envelope(i, count, attack * RATE, release * RATE))
    return out


def sine(phase):
    return math.sin(2.0 * math.pi * phase)


def soft_square(phase):
    """Square wave with its harsh top cut off: fundamental and two odd harmonics."""
    return (sine(phase) + sine(3.0 * phase) / 3.0 + sine(5.0 * phase) / 5.0) * 0.8


def triangle(phase):
    p = phase % 1.0
    return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p


def add_into(track, samples, start):
    for i, value in enumerate(samples):
        index = start + i
        if index < len(track):
            track[index] += value


def concatenate(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def write_wav(path, samples, headroom=0.85):
    peak = max(1e-9, max(abs(v) for v in samples))
    gain = headroom * PEAK / peak
    frames = b"".join(struct.pack("<h", max(-PEAK, min(PEAK, int(round(v * gain)))))
                      for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


# ---------------------------------------------------------------- effects

def jump():
    return sweep(0.18, 220.0, 700.0, soft_square, attack=0.004, release=0.06)


def hurt():
    return sweep(0.30, 360.0, 110.0, soft_square, release=0.08, noise=Noise(7), noise_mix=0.3,
                 vibrato=0.05)


def die():
    notes = [sweep(0.14, note_frequency(n), note_frequency(n), triangle, release=0.03)
             for n in ("G4", "E4", "C4")]
    tail = sweep(0.55, note_frequency("C4"), 55.0, triangle, release=0.25, vibrato=0.04)
    return concatenate(*notes, tail)


def getmagic():
    out = [0.0] * int(0.42 * RATE)
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        f = note_frequency(name)
        tone = sweep(0.18, f, f, lambda p: 0.7 * sine(p) + 0.3 * sine(2.0 * p), attack=0.003,
                     release=0.15, volume=0.8)
        add_into(out, tone, int(k * 0.07 * RATE))
    return out


def stomp():
    thud = sweep(0.20, 160.0, 50.0, sine, attack=0.002, release=0.12)
    crunch = sweep(0.08, 1.0, 1.0, lambda p: 0.0, noise=Noise(3), noise_mix=1.0, release=0.06,
                   volume=0.5)
    add_into(thud, crunch, 0)
    return thud


# ---------------------------------------------------------------- more effects

def croak():
    """Two throaty croaks: a low buzzing square that wobbles and drops."""
    first = sweep(0.16, 180.0, 120.0, soft_square, attack=0.01, release=0.05, vibrato=0.2)
    second = sweep(0.26, 150.0, 70.0, soft_square, attack=0.01, release=0.12, vibrato=0.25,
                   noise=Noise(11), noise_mix=0.15)
    return concatenate(first, [0.0] * int(0.05 * RATE), second)


def splat():
    """A wet burst: a falling thud under a spray of noise."""
    thud = sweep(0.25, 120.0, 40.0, sine, attack=0.002, release=0.15)
    spray = sweep(0.22, 1.0, 1.0, lambda p: 0.0, noise=Noise(13), noise_mix=1.0, release=0.18,
                  volume=0.45)
    add_into(thud, spray, int(0.01 * RATE))
    return thud


def crack():
    """Stone breaking: a sharp click, a crunch of noise and a low rumble."""
    out = [0.0] * int(0.5 * RATE)
    click = sweep(0.02, 2400.0, 1200.0, triangle, attack=0.001, release=0.015)
    crunch = sweep(0.18, 1.0, 1.0, lambda p: 0.0, noise=Noise(17), noise_mix=1.0, release=0.12,
                   volume=0.7)
    rumble = sweep(0.45, 90.0, 38.0, triangle, attack=0.005, release=0.3, volume=0.8)
    add_into(out, click, 0)
    add_into(out, crunch, int(0.01 * RATE))
    add_into(out, rumble, int(0.02 * RATE))
    return out


# ---------------------------------------------------------------- output

SOUNDS = {
    "jump.wav": jump,
    "hurt.wav": hurt,
    "die.wav": die,
    "getmagic.wav": getmagic,
    "stomp.wav": stomp,
    "croak.wav": croak,
    "splat.wav": splat,
    "crack.wav": crack,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_dir = os.path.normpath(os.path.join(here, "..", "game", "data", "sounds"))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else default_dir
    os.makedirs(out_dir, exist_ok=True)
    for name in sorted(SOUNDS):
        path = os.path.join(out_dir, name)
        write_wav(path, SOUNDS[name]())
        print(path)


if __name__ == "__main__":
    main()
