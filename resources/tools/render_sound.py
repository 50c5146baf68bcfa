#!/usr/bin/python3
"""Renders the game's sounds from their sources.

    render_sound.py --manifest FILE --sounds DIR --out DIR [--stamp FILE]
                    [--jobs N] [--only PATH...] [--keep-wav DIR]

DIR/sounds.table names, for every sound row of the manifest, its source (a
score under DIR, rendered by FluidSynth, or a recipe, synthesised), whether it
loops, its loudness and its MP3 encoding. Each sound is brought to its
loudness (integrated, or for a short effect its true peak) with the true peak
held at most -1 dBTP, encoded by lame at 44.1 kHz, decoded again and measured,
and corrected until the file itself is on target.

Only what changed is rendered again: OUT/.sound-cache remembers, for every
file, what it was made from (source, table row, tools and package versions)
and what it came out as.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import render_cache  # noqa: E402
from render_cache import digest  # noqa: E402
import loudness  # noqa: E402
import sound_recipe  # noqa: E402
import sound_score  # noqa: E402

RATE = 44100
CACHE_NAME = ".sound-cache"
TABLE_NAME = "sounds.table"
SOUNDFONT = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"
PEAK_CEILING = -1.0    # dBTP, in the file as decoded
LIMIT_MARGIN = 0.6     # dB below the ceiling the limiter aims, for what the encoder adds
SHORT = 0.5            # seconds: below this an integrated loudness means nothing
TOLERANCE = 0.15       # LU the renderer allows itself (the tests allow 0.5)
PEAK_TOLERANCE = 0.4   # dB: a short sound's decoded peak moves with the encoder
PACKAGES = ("fluidsynth", "libfluidsynth3", "lame", "libmp3lame0", "ffmpeg", "libebur128-1",
            "musescore-general-soundfont-small", "python3-numpy", "python3-scipy")


class SoundError(Exception):
    pass


class Row:
    """One line of the table: path | source | loop|once | -16 or peak -3 | 64k mono."""

    def __init__(self, line, no):
        cols = [c.strip() for c in line.split(" | ")]
        where = f"{TABLE_NAME}:{no}"
        if len(cols) != 5:
            raise SoundError(f"{where}: expected 5 columns separated by ' | '")
        self.path, self.source, loop, level, encoding = cols
        self.line = line.strip()
        if loop not in ("loop", "once"):
            raise SoundError(f"{where}: the third column is loop or once")
        self.loop = loop == "loop"
        words = level.split()
        try:
            if words[0] == "peak":
                self.peak, self.lufs = float(words[1]), None
            else:
                self.peak, self.lufs = None, float(words[0])
            bitrate, channels = encoding.split()
            self.bitrate = int(bitrate.rstrip("k"))
        except (ValueError, IndexError):
            raise SoundError(f"{where}: loudness is LUFS or 'peak DBTP'; encoding is like '64k mono'") from None
        if channels not in ("mono", "stereo"):
            raise SoundError(f"{where}: channels are mono or stereo")
        self.stereo = channels == "stereo"
        if self.peak is not None and not -6 <= self.peak <= PEAK_CEILING:
            raise SoundError(f"{where}: a peak target lies between -6 and {PEAK_CEILING} dBTP")
        if not self.source.endswith((".score", ".recipe")):
            raise SoundError(f"{where}: a source is a .score or a .recipe")


def read_table(path):
    rows = []
    for no, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if line.strip() and not line.startswith("#"):
            rows.append(Row(line, no))
    return rows


def manifest_sounds(manifest):
    out = []
    for line in Path(manifest).read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            cols = [c.strip() for c in line.split(" | ")]
            if len(cols) >= 2 and cols[1] == "sound":
                out.append(cols[0])
    return out


def versions():
    r = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\\n", *PACKAGES],
                       capture_output=True, text=True)
    found = r.stdout
    for tool in ("fluidsynth", "lame", "ffmpeg"):
        try:
            subprocess.run([tool, "--version" if tool != "ffmpeg" else "-version"], capture_output=True, check=True)
        except (OSError, subprocess.CalledProcessError) as e:
            raise SoundError(f"{tool} is missing ({e}); run scripts/install-deps") from e
    return found + f"numpy {np.__version__}\n"


# --- rendering ---------------------------------------------------------------

def synthesise(row, sounds_dir):
    """Float samples at 44.1 kHz, (frames,) or (frames, 2)."""
    src = Path(sounds_dir) / row.source
    text = src.read_text(encoding="utf-8")
    label = str(src)
    if row.source.endswith(".recipe"):
        try:
            x = sound_recipe.render(sound_recipe.parse(text, label), loop=row.loop, label=label)
        except sound_recipe.RecipeError as e:
            raise SoundError(str(e)) from e
        return np.column_stack([x, x]) if row.stereo else x
    try:
        score = sound_score.parse(text, label)
        if row.loop:
            # The second of two passes: its start carries the ring of the end.
            n = int(round(score.length * RATE))
            x = sound_score.render(score, SOUNDFONT, passes=2, label=label)[n:2 * n]
            if x.shape[0] != n:
                raise SoundError(f"{label}: fluidsynth stopped early")
        else:
            n = int(round((score.length + score.tail) * RATE))
            x = sound_score.render(score, SOUNDFONT, label=label)[:n]
            # Let the ring-out end in silence rather than be cut.
            fade = min(n // 3, int(0.25 * RATE))
            x[n - fade:] *= np.linspace(1, 0, fade)[:, None] ** 2
    except sound_score.ScoreError as e:
        raise SoundError(str(e)) from e
    return x if row.stereo else x.mean(axis=1)


def soften_edges(x, loop):
    """A one-shot starts and ends at rest, so it cannot click when it starts or stops."""
    if loop:
        return x
    x = x.copy()
    a, b = int(0.001 * RATE), int(0.004 * RATE)
    ramp_in = np.linspace(0, 1, a)
    ramp_out = np.linspace(1, 0, b) ** 2
    if x.ndim > 1:
        ramp_in, ramp_out = ramp_in[:, None], ramp_out[:, None]
    x[:a] *= ramp_in
    x[-b:] *= ramp_out
    return x


def level(x, row, ceiling, trim):
    """Gain (and where needed limiting) to the row's target moved by `trim` dB,
    with the true peak held under `ceiling`."""
    if row.peak is not None:
        return x * loudness.db(row.peak + trim - loudness.measure(x, RATE)[1])
    for _ in range(6):
        lufs, peak = loudness.measure(x, RATE)
        gain = row.lufs + trim - lufs
        x = x * loudness.db(gain)
        if peak + gain > ceiling:
            x = loudness.limit(x, RATE, ceiling, circular=row.loop)
        elif abs(gain) < 0.02:
            break
    return x


def pcm16(x, seed):
    """16-bit samples with a little triangular dither from a fixed seed."""
    rng = np.random.default_rng(seed)
    d = (rng.uniform(-0.5, 0.5, x.shape) + rng.uniform(-0.5, 0.5, x.shape))
    return np.clip(np.round(x * 32767 + d), -32768, 32767).astype("<i2")


# A loop is encoded with its own end before it and its start after it, so the
# encoder starts and ends amid the sound rather than from silence (whose
# transient would click at every turn); the gapless tag then says to drop them.
PRE_ROLL = 2048
POST_ROLL = 1024


def _crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def skip_more(mp3, before, after):
    """The file with its gapless tag told to drop `before` more frames at the
    start and `after` more at the end (the tag's CRC made to match)."""
    data = bytearray(mp3)
    at = max(data.find(b"Info", 0, 200), data.find(b"Xing", 0, 200))
    if at < 0 or data[at + 7] & 0x0F != 0x0F or data[at + 120:at + 124] != b"LAME":
        raise SoundError("lame wrote no gapless tag")
    d = at + 120 + 21
    delay = data[d] << 4 | data[d + 1] >> 4
    padding = (data[d + 1] & 0x0F) << 8 | data[d + 2]
    delay, padding = delay + before, padding + after
    if delay > 0xFFF or padding > 0xFFF:
        raise SoundError("the gapless tag cannot skip that much")
    data[d:d + 3] = bytes((delay >> 4, (delay & 0x0F) << 4 | padding >> 8, padding & 0xFF))
    # The tag ends in a CRC of the frame up to it.
    crc_at = at + 120 + 34
    data[crc_at:crc_at + 2] = _crc16(data[:crc_at]).to_bytes(2, "big")
    return bytes(data)


def encode(x, row, seed):
    if row.loop:
        x = np.concatenate([x[-PRE_ROLL:], x, x[:POST_ROLL]])
    with tempfile.TemporaryDirectory() as tmp:
        wav, mp3 = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with wave.open(wav, "wb") as w:
            w.setnchannels(2 if row.stereo else 1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm16(x, seed).tobytes())
        cmd = ["lame", "--quiet", "--nohist", "--noreplaygain", "-q", "2", "--cbr", "-b", str(row.bitrate),
               "-m", "j" if row.stereo else "m", "--resample", "44.1", wav, mp3]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            raise SoundError(f"{row.path}: lame failed: {r.stderr.strip()}")
        data = Path(mp3).read_bytes()
        return skip_more(data, PRE_ROLL, POST_ROLL) if row.loop else data


def mp3_rate(data):
    """Sample rate of the first MPEG audio frame (after any ID3v2 tag), or 0."""
    i = 0
    if data[:3] == b"ID3" and len(data) > 10:
        i = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F))
    while i + 4 <= len(data):
        if data[i] == 0xFF and data[i + 1] & 0xE0 == 0xE0:
            version = (data[i + 1] >> 3) & 3
            index = (data[i + 2] >> 2) & 3
            if version != 1 and index != 3:
                base = (44100, 48000, 32000)[index]
                return {3: base, 2: base // 2, 0: base // 4}[version]
        i += 1
    return 0


def decode(data, channels):
    """Float samples as ffmpeg decodes the file (encoder delay and padding dropped)."""
    with tempfile.NamedTemporaryFile(suffix=".mp3") as f:
        f.write(data)
        f.flush()
        r = subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-i", f.name, "-f", "f32le", "-ac", str(channels),
                            "-"], capture_output=True)
    if r.returncode != 0:
        raise SoundError(f"ffmpeg cannot decode: {r.stderr.decode(errors='replace').strip()}")
    x = np.frombuffer(r.stdout, dtype="<f4").astype(np.float64)
    return x.reshape(-1, channels) if channels > 1 else x


def render_one(row, sounds_dir, seed):
    """(mp3 bytes, report) for one row."""
    x = soften_edges(synthesise(row, sounds_dir), row.loop)
    frames = x.shape[0]
    if (row.peak is not None) != (frames < SHORT * RATE):
        raise SoundError(f"{row.path}: lasts {frames / RATE:.2f} s, so its level is "
                         + ("a peak ('peak -3')" if frames < SHORT * RATE else "an integrated loudness"))
    ceiling = PEAK_CEILING - LIMIT_MARGIN
    trim = 0.0
    for _ in range(5):
        y = level(x, row, ceiling, trim)
        data = encode(y, row, seed)
        rate = mp3_rate(data)
        if rate != RATE:
            raise SoundError(f"{row.path}: lame wrote {rate} Hz, not {RATE}")
        z = decode(data, 2 if row.stereo else 1)
        if z.shape[0] != frames:
            raise SoundError(f"{row.path}: decodes to {z.shape[0]} frames, not {frames} (gapless tag lost?)")
        lufs, peak = loudness.measure(z, RATE)
        over = peak - PEAK_CEILING
        if row.peak is not None:
            off = row.peak - peak
            if abs(off) <= PEAK_TOLERANCE and over <= 0:
                break
            trim += off
        elif over > 0:
            # The encoder overshot the ceiling: limit harder and try again.
            ceiling -= over + 0.1
        else:
            off = row.lufs - lufs
            if abs(off) <= TOLERANCE:
                break
            trim += off
    else:
        raise SoundError(f"{row.path}: could not reach its target (at {lufs:.2f} LUFS, {peak:.2f} dBTP)")
    return data, {"lufs": round(lufs, 2), "peak": round(peak, 2), "seconds": round(frames / RATE, 3),
                  "bytes": len(data)}


def render_job(row_line, sounds_dir, seed):
    return render_one(Row(row_line, 0), sounds_dir, seed)


TOOLS = ("render_sound.py", "render_cache.py", "loudness.py", "sound_recipe.py", "sound_score.py")


def tools_digest():
    """What every sound is made with: these tools and the packages they run."""
    return digest(versions(), *((HERE / name).read_bytes() for name in TOOLS))


def made_from(row, sounds_dir, tools):
    return digest(tools, row.line, (Path(sounds_dir) / row.source).read_bytes())


def source_seconds(row, sounds_dir):
    """How long the row's sound lasts, as its source says."""
    src = Path(sounds_dir) / row.source
    text = src.read_text(encoding="utf-8")
    if row.source.endswith(".recipe"):
        return sound_recipe.parse(text, str(src)).length
    score = sound_score.parse(text, str(src))
    return score.length + (0.0 if row.loop else score.tail)


def seed_of(path):
    return int(digest(path)[:8], 16)


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--sounds", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--stamp")
    ap.add_argument("--jobs", type=int, default=min(4, len(os.sched_getaffinity(0))))
    ap.add_argument("--only", nargs="*", help="render only these manifest paths")
    ap.add_argument("--report", action="store_true", help="print each sound's loudness and peak")
    args = ap.parse_args(argv)

    sounds, out = Path(args.sounds), Path(args.out)
    errors = []
    try:
        table = read_table(sounds / TABLE_NAME)
        tools = tools_digest()
    except SoundError as e:
        print("render_sound: " + str(e), file=sys.stderr)
        return 1
    wanted = manifest_sounds(args.manifest)
    listed = {r.path for r in table}
    for path in wanted:
        if path not in listed:
            errors.append(f"{path}: a sound of the manifest with no row in {TABLE_NAME}")
    for row in table:
        if row.path not in wanted:
            errors.append(f"{row.path}: in {TABLE_NAME} but not a sound of the manifest")
        if not (sounds / row.source).is_file():
            errors.append(f"{row.path}: its source {row.source} is missing")
    used = {r.source for r in table}
    for src in sorted(list(sounds.rglob("*.score")) + list(sounds.rglob("*.recipe"))):
        if str(src.relative_to(sounds)) not in used:
            errors.append(f"{src}: no row of {TABLE_NAME} uses it")
    rows = table
    if args.only:
        rows = [r for r in table if r.path in set(args.only)]
        unknown = set(args.only) - {r.path for r in rows}
        if unknown:
            errors.append("not rows of the table: " + ", ".join(sorted(unknown)))
    if errors:
        for e in errors:
            print("render_sound: " + e, file=sys.stderr)
        return 1

    cache_file = out / CACHE_NAME
    cache = render_cache.load(cache_file)

    def current(row):
        entry = cache.get(row.path)
        f = out / row.path
        return bool(entry) and entry.get("from") == made_from(row, sounds, tools) and f.exists() \
            and digest(f.read_bytes()) == entry.get("file")

    todo = [r for r in rows if not current(r)]
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(render_job, r.line, str(sounds), seed_of(r.path)): r for r in todo}
        for fut in concurrent.futures.as_completed(futures):
            row = futures[fut]
            try:
                data, report = fut.result()
            except SoundError as e:
                errors.append(str(e))
                cache.pop(row.path, None)
                continue
            f = out / row.path
            f.parent.mkdir(parents=True, exist_ok=True)
            f.write_bytes(data)
            cache[row.path] = {"from": made_from(row, sounds, tools), "file": digest(data), **report}
    render_cache.save(cache_file, cache)
    if errors:
        for e in sorted(errors):
            print("render_sound: " + e, file=sys.stderr)
        return 1
    if args.report:
        for r in rows:
            c = cache[r.path]
            print(f"{r.path:55} {c['seconds']:6.2f} s {c['lufs']:7.2f} LUFS {c['peak']:6.2f} dBTP {c['bytes']:7d} B")
    if args.stamp:
        Path(args.stamp).write_text(f"{len(rows)} sounds\n")
    print(f"sound: {len(todo)} of {len(rows)} sounds rendered into {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
