#!/usr/bin/python3
"""The rendered sounds, as the build left them in the generated folder.

    sound_test.py --generated DIR [unittest arguments, e.g. Files Loops Reproducible]

Files:        every sound of the manifest is the rendering of its current source,
              decodes, is 44.1 kHz, and sits at its level (measured by ffmpeg's
              ebur128, not by the renderer's own meter).
Loops:        every loop joins itself: no step, click or gap across the seam.
Reproducible: two renders of the same sources give the same bytes.
"""

import json
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "resources" / "tools"))
import render_sound  # noqa: E402

MANIFEST = ROOT / "resources" / "manifest"
SOUNDS = ROOT / "resources" / "sound"
RATE = 44100
GENERATED = None


def table():
    return render_sound.read_table(SOUNDS / render_sound.TABLE_NAME)


def probe(path):
    r = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                        "stream=codec_name,sample_rate,channels", "-of", "json", str(path)],
                       capture_output=True, text=True)
    streams = json.loads(r.stdout or "{}").get("streams", [])
    return streams[0] if streams else {}


def ebur128(path):
    """(integrated LUFS, true peak dBTP) from ffmpeg's own meter."""
    r = subprocess.run(["ffmpeg", "-nostdin", "-nostats", "-i", str(path), "-filter_complex", "ebur128=peak=true",
                        "-f", "null", "-"], capture_output=True, text=True)
    summary = r.stderr[r.stderr.rfind("Summary:"):]
    lufs = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    peak = re.search(r"True peak:\s+Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if not lufs or not peak:
        raise AssertionError(f"{path}: no ebur128 summary:\n{r.stderr[-800:]}")
    return float(lufs.group(1)), float(peak.group(1))


class Files(unittest.TestCase):
    def test_every_manifest_sound_is_its_source_rendered(self):
        rows = {r.path: r for r in table()}
        cache = json.loads((GENERATED / render_sound.CACHE_NAME).read_text())
        tools = render_sound.tools_digest()
        for path in render_sound.manifest_sounds(MANIFEST):
            with self.subTest(path):
                self.assertIn(path, rows, "no source in sounds.table")
                f = GENERATED / path
                self.assertTrue(f.is_file(), "not rendered")
                entry = cache.get(path, {})
                self.assertEqual(entry.get("from"), render_sound.made_from(rows[path], SOUNDS, tools),
                                 "rendered from another source, row or tool than the current one")
                self.assertEqual(entry.get("file"), render_sound.digest(f.read_bytes()),
                                 "the file is not what the renderer wrote")

    def test_every_sound_decodes_at_44_1_khz_and_at_its_level(self):
        for row in table():
            with self.subTest(row.path):
                f = GENERATED / row.path
                info = probe(f)
                self.assertEqual(info.get("codec_name"), "mp3")
                self.assertEqual(int(info.get("sample_rate", 0)), RATE)
                self.assertEqual(int(info.get("channels", 0)), 2 if row.stereo else 1)
                x = render_sound.decode(f.read_bytes(), 2 if row.stereo else 1)
                self.assertEqual(x.shape[0], round(render_sound.source_seconds(row, SOUNDS) * RATE),
                                 "decodes to another length than its source's")
                lufs, peak = ebur128(f)
                self.assertLessEqual(peak, -1.0, "true peak above -1 dBTP")
                if x.shape[0] < 0.5 * RATE:
                    self.assertIsNotNone(row.peak)
                    self.assertGreaterEqual(peak, -6.0, "a short sound too quiet")
                else:
                    self.assertIsNotNone(row.lufs)
                    self.assertLess(abs(lufs - row.lufs), 0.5, f"at {lufs} LUFS, not {row.lufs}")


def seam_faults(x, name):
    """What is wrong with x played over and over: a list of messages."""
    mono = x.mean(axis=1) if x.ndim > 1 else x
    n = mono.shape[0]
    faults = []
    # A click: the step from the last sample to the first stands out from the
    # steps inside the sound.
    steps = np.abs(np.diff(mono))
    seam = abs(mono[0] - mono[-1])
    typical = np.percentile(steps, 99.5)
    if seam > 3 * typical + 1e-4:
        faults.append(f"{name}: steps {seam:.4f} at the seam, {typical:.4f} at most inside")
    # A gap: the seam is quieter than the sound ever is elsewhere.
    w = int(0.005 * RATE)
    ring = np.concatenate([mono[-4 * w:], mono[:4 * w]])
    around = np.sqrt(np.mean(ring.reshape(-1, w) ** 2, axis=1))
    inner = mono[10 * w: n - 10 * w]
    usual = np.sqrt(np.mean(inner[: inner.shape[0] // w * w].reshape(-1, w) ** 2, axis=1))
    if around.min() < 0.5 * np.percentile(usual, 2) - 1e-6:
        faults.append(f"{name}: a dip to {around.min():.5f} RMS at the seam, never below "
                      f"{np.percentile(usual, 2):.5f} elsewhere")
    # A step in level: 50 ms either side of the seam differ more than any
    # two neighbouring 50 ms inside the sound.
    b = int(0.05 * RATE)
    blocks = np.sqrt(np.mean(mono[: n // b * b].reshape(-1, b) ** 2, axis=1)) + 1e-6
    inside = np.abs(np.diff(20 * np.log10(blocks))).max()
    across = abs(20 * np.log10((np.sqrt(np.mean(mono[:b] ** 2)) + 1e-6) / (np.sqrt(np.mean(mono[-b:] ** 2)) + 1e-6)))
    if across > inside + 1.0:
        faults.append(f"{name}: level steps {across:.1f} dB at the seam, {inside:.1f} dB at most inside")
    return faults


class Loops(unittest.TestCase):
    def test_every_loop_joins_itself(self):
        loops = [r for r in table() if r.loop]
        names = {Path(r.path).name for r in loops}
        for expected in ("bgmusic.mp3", "Frying Sound.mp3", "clock_running.mp3", "microwave_in progress_sound.mp3",
                         "juicer.mp3", "Rolling Pin_on Dough.mp3", "Big_Spoon_Stir_Sound.mp3"):
            self.assertIn(expected, names, "the game loops it")
        for row in loops:
            with self.subTest(row.path):
                x = render_sound.decode((GENERATED / row.path).read_bytes(), 2 if row.stereo else 1)
                self.assertEqual(seam_faults(x, row.path), [])

    def test_the_seam_check_finds_a_click_a_gap_and_a_step(self):
        # A steady tone of a whole number of periods joins; cut, gapped or
        # stepped it does not.
        t = np.arange(RATE) / RATE
        tone = 0.3 * np.sin(2 * np.pi * 441 * t) + 0.05 * np.random.default_rng(1).standard_normal(RATE)
        self.assertEqual(seam_faults(tone, "tone"), [])
        cut = 0.3 * np.sin(2 * np.pi * 441.25 * t)
        gap = tone.copy()
        gap[-1500:] = 0
        step = tone * np.linspace(1.0, 0.4, RATE)
        for name, x in (("cut", cut), ("gap", gap), ("step", step)):
            with self.subTest(name):
                self.assertNotEqual(seam_faults(x, name), [], "not found")


class Reproducible(unittest.TestCase):
    # One of each kind of source: a recipe, a loop, a scored cue, the music.
    PATHS = ["sounds/btnsound.mp3", "sounds/Frying Sound.mp3", "sounds/Activity Complete_1.mp3",
             "sounds/bgmusic.mp3"]

    def test_two_renders_give_the_same_bytes(self):
        outs = []
        with tempfile.TemporaryDirectory() as tmp:
            for k in range(2):
                out = Path(tmp) / str(k)
                r = subprocess.run([sys.executable, str(ROOT / "resources" / "tools" / "render_sound.py"),
                                    "--manifest", str(MANIFEST), "--sounds", str(SOUNDS), "--out", str(out),
                                    "--only", *self.PATHS], capture_output=True, text=True)
                self.assertEqual(r.returncode, 0, r.stderr)
                outs.append({p: (out / p).read_bytes() for p in self.PATHS})
        for p in self.PATHS:
            with self.subTest(p):
                self.assertEqual(outs[0][p], outs[1][p])
                # And the build's own copy, made in another run.
                self.assertEqual(outs[0][p], (GENERATED / p).read_bytes())


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) < 2 or args[0] != "--generated":
        sys.exit(__doc__)
    GENERATED = Path(args[1])
    unittest.main(argv=[sys.argv[0], "-v", *args[2:]])
