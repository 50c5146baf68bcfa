"""Loudness and peak of PCM through libebur128 (EBU R128 / ITU-R BS.1770),
and the true-peak limiter the renderer uses. Shared by render_sound.py and the
sound tests, so both measure alike."""

import ctypes
import ctypes.util

import numpy as np
from scipy.signal import lfilter

_MODE_I = (1 << 2) | (1 << 0)
_MODE_TRUE_PEAK = (1 << 5) | (1 << 4) | (1 << 0)
_lib = None


def _ebur128():
    global _lib
    if _lib is None:
        name = ctypes.util.find_library("ebur128") or "libebur128.so.1"
        try:
            lib = ctypes.CDLL(name)
        except OSError as e:
            raise RuntimeError(f"libebur128 is missing ({e}); run scripts/install-deps") from e
        lib.ebur128_init.restype = ctypes.c_void_p
        lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
        lib.ebur128_add_frames_double.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double), ctypes.c_size_t]
        lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
        lib.ebur128_true_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
        _lib = lib
    return _lib


def measure(pcm, rate):
    """(integrated loudness in LUFS, true peak in dBTP) of float samples, shaped
    (frames,) or (frames, channels). Loudness is -inf for silence or for
    sounds too short for one 400 ms block."""
    lib = _ebur128()
    x = np.ascontiguousarray(pcm, dtype=np.float64)
    channels = 1 if x.ndim == 1 else x.shape[1]
    st = ctypes.c_void_p(lib.ebur128_init(channels, rate, _MODE_I | _MODE_TRUE_PEAK))
    if not st.value:
        raise RuntimeError("libebur128 could not start")
    try:
        frames = x.shape[0]
        if frames and lib.ebur128_add_frames_double(st, x.ctypes.data_as(ctypes.POINTER(ctypes.c_double)), frames):
            raise RuntimeError("libebur128 refused the samples")
        out = ctypes.c_double()
        lib.ebur128_loudness_global(st, ctypes.byref(out))
        loud = out.value
        peak = 0.0
        for c in range(channels):
            lib.ebur128_true_peak(st, c, ctypes.byref(out))
            peak = max(peak, out.value)
    finally:
        lib.ebur128_destroy(ctypes.byref(st))
    return loud, (20 * np.log10(peak) if peak > 0 else -np.inf)


def db(x):
    return 10 ** (x / 20)


def _oversampled_peaks(x, factor=4):
    """Per-sample magnitude of the signal between samples too (FFT upsampling,
    circular), folded back to one value per original sample."""
    n = x.shape[0]
    spec = np.fft.rfft(x, axis=0)
    up = np.fft.irfft(spec, n * factor, axis=0) * factor
    mag = np.abs(up)
    if mag.ndim > 1:
        mag = mag.max(axis=1)
    return mag.reshape(n, factor).max(axis=1)


def limit(pcm, rate, ceiling_db, circular=False, attack=0.002, release=0.06):
    """Gain rides down wherever the true peak would pass ceiling_db: a
    look-ahead of `attack` seconds so the gain is already down when the peak
    arrives, and a smooth recovery over `release`. Circular for loops, so the
    gain at the seam continues itself."""
    x = np.asarray(pcm, dtype=np.float64)
    n = x.shape[0]
    pad = int(rate * (attack + release * 4))
    if circular:
        ext = np.concatenate([x[-pad:], x, x[:pad]]) if n > pad else np.tile(x, (3,) + (1,) * (x.ndim - 1))
        off = pad if n > pad else n
    else:
        ext = np.concatenate([np.zeros((pad,) + x.shape[1:]), x, np.zeros((pad,) + x.shape[1:])])
        off = pad
    peaks = _oversampled_peaks(ext)
    ceiling = db(ceiling_db)
    need = np.minimum(1.0, ceiling / np.maximum(peaks, 1e-12))
    # Hold the lowest gain over the look-ahead window, then smooth both ways.
    a = max(1, int(rate * attack))
    held = need.copy()
    for k in range(1, a + 1):
        held[:-k] = np.minimum(held[:-k], need[k:])
        held[k:] = np.minimum(held[k:], need[:-k])
    coef = np.exp(-1.0 / (rate * release))
    g = np.minimum(held, lfilter([1 - coef], [1, -coef], held, zi=[coef * held[0]])[0])
    kernel = np.hanning(2 * a + 1)
    kernel /= kernel.sum()
    g = np.minimum(g, np.convolve(g, kernel, mode="same"))
    g = np.convolve(np.pad(g, a, mode="edge"), kernel, mode="valid")
    g = np.minimum(g, held)
    out = ext * (g if ext.ndim == 1 else g[:, None])
    return out[off:off + n]
