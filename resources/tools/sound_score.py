"""Scores as text, turned into MIDI and rendered by FluidSynth.

A score:

    tempo 120                 quarter notes a minute
    meter 4                   beats a bar; every bar of every part must fill it
    tail 1.5                  seconds rendered past the last bar (the ring-out)
    reverb 0.6 0.3 0.8 0.5    room size, damping, width, level (0 level: none)
    chorus off | on

    define NAME | bar | bar |     bars to paste with @NAME (xN repeats)

    part NAME program P [drums] [volume V] [pan P] [velocity V] [reverb R]
              [chorus C] [gate G] [transpose T]
      | c5 1/2 e5 g5 1 | @NAME x2 | r 4 |

Notes are NAME OCTAVE (c4 is middle C, f#4, bb3), `r` a rest, `a+b+c` a
chord, `_` holds the note before for longer. A duration in beats (1, 1/2, 3/2,
0.25) follows a note or is the last one given; `!` after a note accents it,
`?` softens it, `vNN` sets the velocity from there. Drum parts name the
General MIDI drums (kick, snare, rim, clap, hat, ...). Bars are checked, so a
miscounted bar is an error, not a tune that drifts off the beat.
"""

import os
import re
import struct
import subprocess
import tempfile
import wave
from fractions import Fraction

import numpy as np

TICKS = 480  # a beat
RATE = 44100

DRUMS = {
    "kick": 36, "kick2": 35, "rim": 37, "snare": 38, "clap": 39, "esnare": 40,
    "lotom": 45, "midtom": 47, "hitom": 50, "hat": 42, "pedalhat": 44, "openhat": 46,
    "crash": 49, "ride": 51, "bell": 53, "tamb": 54, "splash": 55, "cowbell": 56,
    "hibongo": 60, "lobongo": 61, "hiconga": 63, "loconga": 64, "cabasa": 69, "shaker": 70,
    "claves": 75, "hiblock": 76, "loblock": 77, "tri": 81, "mutetri": 80, "jingle": 83,
}
_STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


class ScoreError(Exception):
    pass


def _pitch(name, drums, where):
    if drums:
        if name not in DRUMS:
            raise ScoreError(f"{where}: no drum called '{name}'")
        return DRUMS[name]
    m = re.fullmatch(r"([a-g])(#|b)?(-?\d)", name)
    if not m:
        raise ScoreError(f"{where}: '{name}' is not a note")
    n = _STEPS[m.group(1)] + {"#": 1, "b": -1, None: 0}[m.group(2)] + 12 * (int(m.group(3)) + 1)
    if not 0 <= n <= 127:
        raise ScoreError(f"{where}: '{name}' is out of range")
    return n


class Part:
    def __init__(self, name):
        self.name = name
        self.program = 0
        self.drums = False
        self.volume = 100
        self.pan = 64
        self.velocity = 90
        self.reverb = 40
        self.chorus = 0
        self.gate = 0.92
        self.transpose = 0
        self.bars = []  # token lists


class Score:
    def __init__(self):
        self.tempo = 120.0
        self.meter = 4
        self.tail = 1.0
        self.reverb = (0.5, 0.3, 0.8, 0.4)
        self.chorus = False
        self.parts = []

    @property
    def bar_count(self):
        return max((len(p.bars) for p in self.parts), default=0)

    def seconds(self, beats):
        return float(beats) * 60.0 / self.tempo

    @property
    def length(self):
        """Seconds of the written bars (without the tail)."""
        return self.seconds(self.bar_count * self.meter)


def _bars(text):
    return [b.split() for b in text.split("|") if b.strip()]


def parse(text, label="score"):
    score = Score()
    defines = {}
    part = None
    for no, raw in enumerate(text.splitlines(), 1):
        line = re.sub(r"(^|\s)#.*", "", raw).rstrip()
        if not line.strip():
            continue
        where = f"{label}:{no}"
        words = line.split()
        head = words[0]
        try:
            if raw[0] in " \t":
                if part is None:
                    raise ScoreError(f"{where}: bars outside a part")
                part.bars.extend(_expand(_bars(line), defines, where))
            elif head == "tempo":
                score.tempo = float(words[1])
            elif head == "meter":
                score.meter = int(words[1])
            elif head == "tail":
                score.tail = float(words[1])
            elif head == "reverb":
                score.reverb = tuple(float(w) for w in words[1:5])
                if len(score.reverb) != 4:
                    raise ScoreError(f"{where}: reverb takes room, damping, width and level")
            elif head == "chorus":
                score.chorus = words[1] == "on"
            elif head == "define":
                name, _, rest = line.partition(" ")[2].strip().partition(" ")
                defines[name] = _expand(_bars(rest), defines, where)
            elif head == "part":
                part = Part(words[1])
                score.parts.append(part)
                opts = words[2:]
                i = 0
                while i < len(opts):
                    key = opts[i]
                    if key == "drums":
                        part.drums = True
                        i += 1
                        continue
                    if i + 1 >= len(opts):
                        raise ScoreError(f"{where}: '{key}' needs a value")
                    value = opts[i + 1]
                    if key in ("program", "volume", "pan", "velocity", "reverb", "chorus", "transpose"):
                        setattr(part, key, int(value))
                    elif key == "gate":
                        part.gate = float(value)
                    else:
                        raise ScoreError(f"{where}: unknown part setting '{key}'")
                    i += 2
            else:
                raise ScoreError(f"{where}: unknown line '{head}'")
        except (ValueError, IndexError) as e:
            raise ScoreError(f"{where}: {e}") from e
    if not score.parts:
        raise ScoreError(f"{label}: no parts")
    return score


def _expand(bars, defines, where):
    out = []
    i = 0
    while i < len(bars):
        bar = bars[i]
        if bar and bar[0].startswith("@"):
            name = bar[0][1:]
            if name not in defines:
                raise ScoreError(f"{where}: nothing defined as '{name}'")
            times = 1
            if len(bar) == 2 and re.fullmatch(r"x\d+", bar[1]):
                times = int(bar[1][1:])
            elif len(bar) != 1:
                raise ScoreError(f"{where}: '@{name}' stands alone in its bar (or with xN)")
            out.extend(defines[name] * times)
        else:
            out.append(bar)
        i += 1
    return out


def _duration(text, where):
    try:
        d = Fraction(text)
    except (ValueError, ZeroDivisionError):
        raise ScoreError(f"{where}: '{text}' is not a duration") from None
    if d <= 0:
        raise ScoreError(f"{where}: a duration must be positive")
    return d


def notes(score, label="score"):
    """[(start beat, length in beats, channel, pitch, velocity)] of every part,
    with each bar checked against the meter."""
    out = []
    channels = {}
    free = [c for c in range(16) if c != 9]
    for part in score.parts:
        if part.drums:
            ch = 9
        else:
            if not free:
                raise ScoreError(f"{label}: too many parts")
            ch = free.pop(0)
        channels[part.name] = ch
        vel = part.velocity
        dur = Fraction(1)
        beat = Fraction(0)
        last = []  # indexes into out of the notes `_` would lengthen
        for b, bar in enumerate(part.bars):
            where = f"{label}: part {part.name}, bar {b + 1}"
            start = beat
            tokens = list(bar)
            i = 0
            while i < len(tokens):
                tok = tokens[i]
                i += 1
                if re.fullmatch(r"v\d+", tok):
                    vel = max(1, min(127, int(tok[1:])))
                    continue
                accent = 0
                while tok and tok[-1] in "!?":
                    accent += 18 if tok[-1] == "!" else -22
                    tok = tok[:-1]
                if i < len(tokens) and re.fullmatch(r"[\d./]+", tokens[i]):
                    dur = _duration(tokens[i], where)
                    i += 1
                if tok == "_":
                    for k in last:
                        s, length, c, p, v = out[k]
                        out[k] = (s, length + dur, c, p, v)
                elif tok == "r":
                    last = []
                else:
                    last = []
                    for name in tok.split("+"):
                        pitch = _pitch(name, part.drums, where) + (0 if part.drums else part.transpose)
                        last.append(len(out))
                        out.append((beat, dur, ch, pitch, max(1, min(127, vel + accent))))
                beat += dur
            if beat - start != score.meter:
                raise ScoreError(f"{where}: holds {beat - start} beats, not {score.meter}")
    return out, channels


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


def midi(score, passes=1, label="score"):
    """A type-0 MIDI file of the score played `passes` times, with a last event
    `tail` seconds after the end so the renderer lets everything ring out."""
    events = []  # (tick, order, bytes)
    tempo_us = int(round(60_000_000 / score.tempo))
    events.append((0, 0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")))
    played, channels = notes(score, label)
    for part in score.parts:
        ch = channels[part.name]
        setup = [(0xC0 | ch, part.program)] if not part.drums else []
        for cc, value in ((7, part.volume), (10, part.pan), (91, part.reverb), (93, part.chorus)):
            setup.append((0xB0 | ch, cc, max(0, min(127, value))))
        for msg in setup:
            events.append((0, 1, bytes(msg)))
    length = score.bar_count * score.meter
    for p in range(passes):
        for start, dur, ch, pitch, vel in played:
            gate = 0.25 if ch == 9 else next(x.gate for x in score.parts if channels[x.name] == ch)
            on = int(round((start + p * length) * TICKS))
            off = on + max(1, int(round(float(dur) * gate * TICKS)))
            events.append((on, 3, bytes((0x90 | ch, pitch, vel))))
            events.append((off, 2, bytes((0x80 | ch, pitch, 0))))
    end = int(round((passes * length + score.tail * score.tempo / 60.0) * TICKS))
    events.append((end, 4, bytes((0xB0, 110, 0))))  # an unused controller: the end
    events.sort(key=lambda e: (e[0], e[1]))
    track = bytearray()
    now = 0
    for tick, _, data in events:
        track += _vlq(tick - now) + data
        now = tick
    track += b"\x00\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def render(score, soundfont, passes=1, label="score"):
    """Stereo float samples (frames, 2) at 44.1 kHz."""
    room, damp, width, level = score.reverb
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "score.mid")
        wav = os.path.join(tmp, "score.wav")
        with open(mid, "wb") as f:
            f.write(midi(score, passes, label))
        cmd = ["fluidsynth", "-n", "-i", "-q", "-F", wav, "-T", "wav", "-O", "s32", "-r", str(RATE), "-g", "0.4",
               "-o", "synth.reverb.active=" + ("1" if level > 0 else "0"),
               "-o", f"synth.reverb.room-size={room}", "-o", f"synth.reverb.damp={damp}",
               "-o", f"synth.reverb.width={width}", "-o", f"synth.reverb.level={level}",
               "-o", "synth.chorus.active=" + ("1" if score.chorus else "0"),
               "-o", "synth.cpu-cores=1", "-o", "synth.dynamic-sample-loading=1", "-o", "audio.file.endian=little", soundfont, mid]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(wav):
            raise ScoreError(f"{label}: fluidsynth failed: {r.stderr.strip() or r.stdout.strip()}")
        with wave.open(wav, "rb") as w:
            if w.getframerate() != RATE or w.getnchannels() != 2 or w.getsampwidth() != 4:
                raise ScoreError(f"{label}: fluidsynth wrote an unexpected format")
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i4")
    return data.reshape(-1, 2).astype(np.float64) / 2147483648.0
