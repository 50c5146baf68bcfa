"""Effects synthesised from recipes: layers of tones, noises, struck modes,
grain clouds and a hummed voice, each with its own envelope, summed.

    length 0.3                 seconds
    seed 7                     fixes every random choice
    highpass 80                on the sum (Hz; also lowpass)

    layer NAME TYPE            TYPE: tone, noise, modal, grains, voice
      at 0.05                  start (s)
      dur 0.2                  how long it sounds (s; default: to the end)
      gain -6                  dB
      env 0 0 0.01 1 0.2 0     (time, level) points, straight lines between
      decay 0.05               instead of env: a struck decay with this time constant
      repeat 6 0.25            6 times, 0.25 s apart (jitter S, vary DB: how each differs)

    tone:   wave sine|triangle|saw|square, pitch T HZ T HZ ..., vibrato HZ CENTS,
            partials RATIO DB ...
    noise:  color white|pink|brown, band T LO HI ..., am HZ DEPTH, peak HZ Q DB
    modal:  modes HZ DB DECAY ..., strike S (a noise tap of S seconds), bend CENTS S
    grains: rate T PER_S ..., grain noise|ping|bubble|tick, freq LO HI, width S,
            spread DB, q Q, rise R (bubbles: how far the pitch climbs)
    voice:  pitch T HZ ..., formants HZ BANDWIDTH DB ..., tilt DB_PER_OCTAVE, breath DB

A looping sound is made seamless here: what rings past the end of a layer of
events (modal, grains, repeats) is laid over its start, and steady layers
(tone, noise, voice) run on past the end and are crossfaded into their start.
"""

import math
import re

import numpy as np
from scipy.signal import butter, lfilter, sosfilt

RATE = 44100
CROSSFADE = 0.12  # seconds a steady layer of a loop crossfades into its start


class RecipeError(Exception):
    pass


class Layer:
    def __init__(self, name, kind):
        self.name = name
        self.kind = kind
        self.opts = {}

    def num(self, key, default=None, index=0):
        v = self.opts.get(key)
        if v is None:
            if default is None:
                raise RecipeError(f"layer {self.name}: needs '{key}'")
            return default
        return v[index]

    def nums(self, key, default=None):
        v = self.opts.get(key)
        return default if v is None else v


class Recipe:
    def __init__(self):
        self.length = 0.0
        self.seed = 1
        self.highpass = 0.0
        self.lowpass = 0.0
        self.layers = []


_KINDS = ("tone", "noise", "modal", "grains", "voice")
_WORDS = {"wave", "color", "grain"}


def parse(text, label="recipe"):
    r = Recipe()
    layer = None
    for no, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        words = line.split()
        where = f"{label}:{no}"
        try:
            if raw[0] in " \t":
                if layer is None:
                    raise RecipeError(f"{where}: settings outside a layer")
                key = words[0]
                if key in _WORDS:
                    layer.opts[key] = words[1:]
                else:
                    layer.opts[key] = [float(w) for w in words[1:]]
            elif words[0] == "layer":
                if len(words) != 3 or words[2] not in _KINDS:
                    raise RecipeError(f"{where}: 'layer NAME TYPE' with TYPE one of {', '.join(_KINDS)}")
                layer = Layer(words[1], words[2])
                r.layers.append(layer)
            elif words[0] in ("length", "highpass", "lowpass"):
                setattr(r, words[0], float(words[1]))
            elif words[0] == "seed":
                r.seed = int(words[1])
            else:
                raise RecipeError(f"{where}: unknown line '{words[0]}'")
        except (ValueError, IndexError) as e:
            raise RecipeError(f"{where}: {e}") from e
    if r.length <= 0:
        raise RecipeError(f"{label}: needs a length")
    if not r.layers:
        raise RecipeError(f"{label}: no layers")
    return r


# --- building blocks ---------------------------------------------------------

def _curve(points, t, log=False):
    """Piecewise-linear (or, for log, exponential) curve through (time, value)
    pairs, held flat outside them."""
    pts = np.asarray(points, dtype=np.float64).reshape(-1, 2)
    xs, ys = pts[:, 0], pts[:, 1]
    if log:
        return np.exp(np.interp(t, xs, np.log(np.maximum(ys, 1e-9))))
    return np.interp(t, xs, ys)


def _envelope(layer, t):
    if "env" in layer.opts:
        return _curve(layer.opts["env"], t)
    if "decay" in layer.opts:
        attack = layer.num("attack", 0.0015)
        return np.minimum(1.0, t / attack) * np.exp(-np.maximum(0.0, t - attack) / layer.num("decay"))
    return np.ones_like(t)


def _bandpass_noise(rng, n, lo, hi):
    x = rng.standard_normal(n)
    lo = max(20.0, lo)
    hi = min(RATE * 0.45, hi)
    if hi <= lo * 1.05:
        hi = lo * 1.05
    sos = butter(2, [lo, hi], btype="bandpass", fs=RATE, output="sos")
    return sosfilt(sos, x)


def _shaped_noise(rng, t, layer):
    """Noise whose band (and colour) may move over time: shaped frame by frame
    in the frequency domain and overlap-added."""
    n = t.shape[0]
    frame, hop = 1024, 256
    frames = (n + frame) // hop + 1
    window = np.hanning(frame + 1)[:-1]
    f = np.fft.rfftfreq(frame, 1.0 / RATE)
    f[0] = 1.0
    color = layer.opts.get("color", ["white"])[0]
    tilt = {"white": 0.0, "pink": -0.5, "brown": -1.0}.get(color)
    if tilt is None:
        raise RecipeError(f"layer {layer.name}: colour '{color}' is not white, pink or brown")
    base = (f / 1000.0) ** tilt
    band = layer.nums("band")
    peak = layer.nums("peak")
    out = np.zeros(frames * hop + frame)
    for k in range(frames):
        tc = (k * hop + frame / 2 - frame) / RATE
        mag = base.copy()
        if band is not None:
            pts = np.asarray(band).reshape(-1, 3)
            lo = np.exp(np.interp(tc, pts[:, 0], np.log(pts[:, 1])))
            hi = np.exp(np.interp(tc, pts[:, 0], np.log(pts[:, 2])))
            mag /= np.sqrt(1 + (lo / f) ** 4) * np.sqrt(1 + (f / hi) ** 4)
        if peak is not None:
            pf, q, gdb = peak[0], peak[1], peak[2]
            mag *= 1 + (10 ** (gdb / 20) - 1) / (1 + ((f - pf) / (pf / q / 2)) ** 2)
        spec = np.fft.rfft(rng.standard_normal(frame) * window) * mag
        out[k * hop:k * hop + frame] += np.fft.irfft(spec, frame) * window
    # Hann squared at a quarter hop sums to 1.5.
    return out[frame:frame + n] / 1.5


def _tone(layer, t):
    freq = _curve(layer.nums("pitch", [0, 440]), t, log=True)
    vib = layer.nums("vibrato")
    if vib is not None:
        freq = freq * 2 ** (vib[1] / 1200 * np.sin(2 * np.pi * vib[0] * t))
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    wave = layer.opts.get("wave", ["sine"])[0]
    partials = [(1.0, 1.0)]
    top = RATE * 0.45 / max(1.0, float(freq.max()))
    if wave == "triangle":
        partials = [(k, (1 / k ** 2) * (-1) ** ((k - 1) // 2)) for k in range(1, int(top) + 1, 2)]
    elif wave == "saw":
        partials = [(k, 1 / k) for k in range(1, int(top) + 1)]
    elif wave == "square":
        partials = [(k, 1 / k) for k in range(1, int(top) + 1, 2)]
    elif wave != "sine":
        raise RecipeError(f"layer {layer.name}: wave '{wave}' is not sine, triangle, saw or square")
    extra = layer.nums("partials", [])
    for i in range(0, len(extra), 2):
        partials.append((extra[i], 10 ** (extra[i + 1] / 20)))
    out = np.zeros_like(t)
    for ratio, amp in partials:
        if ratio <= top:
            out += amp * np.sin(ratio * phase)
    return out


def _modal(rng, layer, t):
    modes = np.asarray(layer.nums("modes")).reshape(-1, 3)
    bend = layer.nums("bend", [0, 0.01])
    glide = 2 ** (bend[0] / 1200 * np.exp(-t / max(bend[1], 1e-4)))
    out = np.zeros_like(t)
    for hz, gdb, dec in modes:
        phase = 2 * np.pi * np.cumsum(hz * glide) / RATE + rng.uniform(0, 2 * np.pi)
        out += 10 ** (gdb / 20) * np.sin(phase) * np.exp(-t / dec)
    strike = layer.num("strike", 0.0)
    if strike > 0:
        # A felt tap instead of an ideal impulse: the modes start softly.
        n = max(2, int(strike * RATE))
        tap = np.hanning(2 * n + 1)[: n + 1]
        out = np.convolve(out, tap / tap.sum())[: t.shape[0]]
        noise = rng.standard_normal(n) * np.hanning(n) * 0.3
        out[:n] += lfilter([1], [1, -0.6], noise)
    return out


def _grain(rng, layer, kind, lo, hi, width):
    n = max(8, int(width * 6 * RATE))
    t = np.arange(n) / RATE
    hz = math.exp(rng.uniform(math.log(lo), math.log(hi)))
    env = np.minimum(1.0, t / 0.0005) * np.exp(-t / width)
    if kind == "ping":
        return np.sin(2 * np.pi * hz * t + rng.uniform(0, 2 * np.pi)) * env
    if kind == "bubble":
        # A bubble's note climbs as it rises; `rise` is how far, in octaves (below 0: falls).
        f = hz * 2 ** (layer.num("rise", 1.0) * (1 - np.exp(-t / width)))
        return np.sin(2 * np.pi * np.cumsum(f) / RATE) * env
    if kind == "noise":
        q = layer.num("q", 2.0)
        return _bandpass_noise(rng, n, hz * (1 - 0.5 / q), hz * (1 + 0.5 / q)) * env * 2.5
    if kind == "tick":
        x = np.zeros(n)
        x[0] = 1.0
        b, a = butter(2, min(hz, RATE * 0.45), fs=RATE)
        return lfilter(b, a, x) * 6
    raise RecipeError(f"layer {layer.name}: grain '{kind}' is not noise, ping, bubble or tick")


def _grains(rng, layer, t, span):
    out = np.zeros(t.shape[0] + int(RATE * layer.num("width") * 6) + 8)
    rate_pts = layer.nums("rate")
    rmax = max(rate_pts[1::2])
    kind = layer.opts.get("grain", ["noise"])[0]
    lo, hi = layer.num("freq", index=0), layer.num("freq", index=1)
    width = layer.num("width")
    spread = layer.num("spread", 6.0)
    now = 0.0
    while rmax > 0:
        now += rng.exponential(1.0 / rmax)
        if now >= span:
            break
        if rng.uniform() * rmax > float(_curve(rate_pts, now)):
            continue
        g = _grain(rng, layer, kind, lo, hi, width * rng.uniform(0.7, 1.3)) * 10 ** (-rng.uniform(0, spread) / 20)
        i = int(now * RATE)
        out[i:i + g.shape[0]] += g[: out.shape[0] - i]
    return out


def _voice(rng, layer, t):
    f0 = _curve(layer.nums("pitch"), t, log=True)
    vib = layer.nums("vibrato")
    if vib is not None:
        f0 = f0 * 2 ** (vib[1] / 1200 * np.sin(2 * np.pi * vib[0] * t))
    phase = 2 * np.pi * np.cumsum(f0) / RATE
    form = np.asarray(layer.nums("formants")).reshape(-1, 3)
    tilt = layer.num("tilt", -12.0)

    def shape(freq):
        h = np.zeros_like(freq)
        for hz, bw, gdb in form:
            h += 10 ** (gdb / 20) / (1 + ((freq - hz) / (bw / 2)) ** 2)
        return h

    out = np.zeros_like(t)
    k = 1
    while k * float(f0.min()) < 6000:
        fk = k * f0
        out += np.where(fk < RATE * 0.45, np.sin(k * phase) * shape(fk) * k ** (tilt / 6.02), 0.0)
        k += 1
    breath = layer.nums("breath")
    if breath is not None:
        noise = _bandpass_noise(rng, t.shape[0], form[0][0] * 0.7, form[-1][0] * 1.3)
        out += noise * 10 ** (breath[0] / 20) * float(np.abs(out).max() or 1)
    return out


def _render_layer(rng, layer, length, extra):
    """The layer's samples from its own start, as long as it sounds (plus
    `extra` seconds for steady layers of a loop)."""
    dur = layer.num("dur", 0.0) or length - layer.num("at", 0.0)
    steady = layer.kind in ("tone", "noise", "voice")
    if steady:
        dur += extra
    n = max(1, int(round(dur * RATE)))
    t = np.arange(n) / RATE
    if layer.kind == "tone":
        x = _tone(layer, t)
    elif layer.kind == "noise":
        x = _shaped_noise(rng, t, layer)
        am = layer.nums("am")
        if am is not None:
            x *= 1 + am[1] * np.sin(2 * np.pi * am[0] * t)
    elif layer.kind == "modal":
        x = _modal(rng, layer, t)
    elif layer.kind == "grains":
        x = _grains(rng, layer, t, dur)
        t = np.arange(x.shape[0]) / RATE
    else:
        x = _voice(rng, layer, t)
    x = x * _envelope(layer, t)
    if "lowpass" in layer.opts:
        x = sosfilt(butter(2, layer.num("lowpass"), fs=RATE, output="sos"), x)
    if "highpass" in layer.opts:
        x = sosfilt(butter(2, layer.num("highpass"), btype="highpass", fs=RATE, output="sos"), x)
    return x * 10 ** (layer.num("gain", 0.0) / 20)


def render(recipe, loop=False, label="recipe"):
    """Mono float samples, exactly `length` seconds (rounded to a sample)."""
    n = int(round(recipe.length * RATE))
    x = np.zeros(n)
    fade = min(int(CROSSFADE * RATE), n // 4)
    for index, layer in enumerate(recipe.layers):
        # Each layer draws from its own stream, so editing one leaves the others as they were.
        rng = np.random.default_rng([recipe.seed, index])
        count, every = layer.nums("repeat", [1, 0])[:2]
        jitter = layer.num("jitter", 0.0)
        vary = layer.num("vary", 0.0)
        steady = layer.kind in ("tone", "noise", "voice") and count == 1
        for k in range(int(count)):
            start = layer.num("at", 0.0) + k * every + (rng.uniform(-jitter, jitter) if jitter else 0.0)
            y = _render_layer(rng, layer, recipe.length, fade / RATE if loop else 0.0)
            y = y * 10 ** (-rng.uniform(0, vary) / 20) if vary else y
            i = int(round(max(0.0, start) * RATE))
            if loop and steady and i == 0 and y.shape[0] > n:
                # Crossfade what runs past the end into the start.
                body = y[:n].copy()
                over = y[n:n + fade]
                theta = np.linspace(0, np.pi / 2, over.shape[0], endpoint=False)
                if layer.kind == "noise":
                    # Two unrelated noises keep their power across the fade;
                    # a tone in step with itself keeps its amplitude.
                    w_in, w_out = np.sin(theta), np.cos(theta)
                else:
                    w_in, w_out = np.sin(theta) ** 2, np.cos(theta) ** 2
                body[: over.shape[0]] = body[: over.shape[0]] * w_in + over * w_out
                x += body
                continue
            if loop:
                idx = (i + np.arange(y.shape[0])) % n
                np.add.at(x, idx, y)
            else:
                end = min(n, i + y.shape[0])
                if end > i:
                    x[i:end] += y[: end - i]
    if recipe.highpass > 0:
        x = _filter(x, butter(2, recipe.highpass, btype="highpass", fs=RATE, output="sos"), loop)
    if recipe.lowpass > 0:
        x = _filter(x, butter(2, recipe.lowpass, fs=RATE, output="sos"), loop)
    if not np.isfinite(x).all() or not np.abs(x).max() > 0:
        raise RecipeError(f"{label}: renders silence")
    return x


def _filter(x, sos, loop):
    if not loop:
        return sosfilt(sos, x)
    # Run through three times round so the filter's state at the seam is its own.
    return sosfilt(sos, np.tile(x, 3))[x.shape[0]:2 * x.shape[0]]


def check_name(name):
    return re.fullmatch(r"[a-z0-9_-]+", name) is not None
