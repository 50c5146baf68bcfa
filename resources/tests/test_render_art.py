"""The art build: what it refuses, what it makes, and that it renders only what changed.

Run by ctest with Debian's python3; each test renders a small art folder of its own.
"""

import io
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

TOOLS = Path(__file__).resolve().parents[1] / "tools"
PALETTE = Path(__file__).resolve().parents[1] / "art" / "palette.css"

SQUARE = """<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">
  {body}
</svg>
"""
GOOD = '<rect class="butter line" x="8" y="8" width="24" height="14" rx="4"/>'


class ArtFolder:
    def __init__(self, rows):
        self.dir = Path(tempfile.mkdtemp(prefix="art-test-"))
        self.art = self.dir / "art"
        self.out = self.dir / "out"
        self.art.mkdir()
        (self.art / "palette.css").write_text(PALETTE.read_text())
        self.manifest = self.dir / "manifest"
        self.manifest.write_text("".join(f"{p} | picture | {s} | - | -\n" for p, s in rows))

    def source(self, rel, text):
        f = self.art / rel
        f.parent.mkdir(parents=True, exist_ok=True)
        f.write_text(text)

    def render(self, *extra):
        return subprocess.run([sys.executable, str(TOOLS / "render_art.py"), "--manifest", str(self.manifest),
                               "--art", str(self.art), "--out", str(self.out), "--jobs", "2", *extra],
                              capture_output=True, text=True)


class Refusals(unittest.TestCase):
    # (what the source says, a phrase the error must carry)
    CASES = [
        ('<rect fill="#ff0000" width="10" height="10"/>', "raw colour"),
        ('<rect style="fill:red" width="10" height="10"/>', "raw colour"),
        ('<rect class="butter" style="fill:var(--x)" width="10" height="10"/>', "var()"),
        ('<rect class="chartreuse" x="5" y="5" width="10" height="10"/>', "not in palette.css"),
        ('<text x="5" y="20">Hi</text>', "<text>"),
        ('<filter id="f"><feDropShadow dx="2"/></filter>' + GOOD, "feDropShadow"),
        ('<use href="other.svg#a"/>' + GOOD, "outside the source"),
        ('<include src="../secret.svg"/>', "under the art folder"),
        ('<include src="parts/none.svg"/>', "does not exist"),
        ('<rect class="butter" x="0" y="0" width="40" height="30"/>', "edge"),
        ('<rect class="butter" x="5" y="5" width="10" height="10" opacity="0"/>', "renders nothing"),
    ]

    def test_each_fault_stops_the_build_naming_the_file(self):
        for body, phrase in self.CASES:
            with self.subTest(body=body):
                a = ArtFolder([("pics/a.png", "40x30")])
                a.source("pics/a.svg", SQUARE.format(body=body))
                r = a.render()
                self.assertNotEqual(r.returncode, 0)
                self.assertIn("pics/a.svg", r.stderr)
                self.assertIn(phrase, r.stderr)

    def test_comments_are_not_markup(self):
        a = ArtFolder([("pics/a.png", "40x30")])
        a.source("pics/a.svg", SQUARE.format(body="<!-- fill: #ff0000 stands for the sauce; no <text> here -->" + GOOD))
        r = a.render()
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_size_must_be_the_manifests(self):
        a = ArtFolder([("pics/a.png", "40x31")])
        a.source("pics/a.svg", SQUARE.format(body=GOOD))
        r = a.render()
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("height must be 31", r.stderr)

    def test_unreadable_and_orphan_sources(self):
        a = ArtFolder([("pics/a.png", "40x30")])
        (a.art / "pics").mkdir()
        (a.art / "pics/a.svg").write_bytes(b"\xff\xfe\x00<svg")
        a.source("pics/stray.svg", SQUARE.format(body=GOOD))
        r = a.render()
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("pics/a.svg: cannot be read", r.stderr)
        self.assertIn("pics/stray.svg: no picture row", r.stderr)

    def test_missing_source_is_an_error_only_when_all_are_required(self):
        a = ArtFolder([("pics/a.png", "40x30")])
        self.assertEqual(a.render().returncode, 0)
        r = a.render("--require-all")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("pics/a.svg: missing (picture pics/a.png)", r.stderr)

    def test_a_jpg_must_be_opaque(self):
        a = ArtFolder([("pics/a.jpg", "40x30")])
        a.source("pics/a.svg", SQUARE.format(body=GOOD))
        r = a.render()
        self.assertIn("must cover its whole box", r.stderr)


class Output(unittest.TestCase):
    def test_parts_letters_and_formats(self):
        a = ArtFolder([("pics/a.png", "40x30"), ("pics/b.jpg", "40x30")])
        a.source("parts/box.svg", '<svg xmlns="http://www.w3.org/2000/svg"><!-- params: face=butter -->'
                 '<rect class="{face} line" x="8" y="8" width="24" height="14" rx="4"/></svg>')
        a.source("pics/a.svg", SQUARE.format(body='<include src="parts/box.svg" face="tomato"/>'
                                             '<letters text="Hi" size="10" x="12" y="19" class="cocoa"/>'))
        a.source("pics/b.svg", SQUARE.format(body='<!-- edge-ok: a tile --><rect class="sky" width="40" height="30"/>'))
        r = a.render()
        self.assertEqual(r.returncode, 0, r.stderr)
        png = Image.open(a.out / "pics/a.png").convert("RGBA")
        self.assertEqual(png.size, (40, 30))
        self.assertEqual(png.getpixel((0, 0))[3], 0)
        # The included part took the colour it was given.
        r_, g, b, _ = png.getpixel((27, 12))
        self.assertGreater(r_, 200)
        self.assertLess(g, 120)
        jpg = Image.open(a.out / "pics/b.jpg")
        self.assertEqual(jpg.format, "JPEG")
        self.assertEqual(jpg.size, (40, 30))

    def test_backdrop_bleed_becomes_margins(self):
        a = ArtFolder([("bg/bg.jpg", "640x960")])
        a.source("bg/bg.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="640" height="960" '
                 'viewBox="0 0 640 960"><!-- bleed --><rect class="sky" x="-540" y="-220" width="1720" '
                 'height="1400"/><rect class="basil" x="-540" y="-220" width="540" height="1400"/></svg>')
        r = a.render()
        self.assertEqual(r.returncode, 0, r.stderr)
        sizes = {}
        for side in ("top", "bottom", "left", "right"):
            with Image.open(a.out / f"margins/bg/bg.{side}.jpg") as im:
                sizes[side] = im.size
        self.assertEqual(sizes, {"top": (1720, 220), "bottom": (1720, 220), "left": (540, 960),
                                 "right": (540, 960)})
        left = Image.open(a.out / "margins/bg/bg.left.jpg").convert("RGB").getpixel((270, 480))
        box = Image.open(a.out / "bg/bg.jpg").convert("RGB").getpixel((320, 480))
        self.assertGreater(left[1], left[0] + 60)  # basil, drawn only beyond the box
        self.assertGreater(box[2], box[0] + 60)    # sky inside it

    def test_only_what_changed_is_rendered_again(self):
        a = ArtFolder([("pics/a.png", "40x30"), ("pics/b.png", "40x30")])
        a.source("pics/a.svg", SQUARE.format(body=GOOD))
        a.source("pics/b.svg", SQUARE.format(body=GOOD))
        self.assertIn("2 of 2 sources rendered", a.render().stdout)
        self.assertIn("0 of 2 sources rendered", a.render().stdout)
        first = (a.out / "pics/a.png").read_bytes()
        a.source("pics/b.svg", SQUARE.format(body=GOOD.replace("butter", "mint")))
        self.assertIn("1 of 2 sources rendered", a.render().stdout)
        # Something else wrote over a rendered file (the placeholder generator): it is made again.
        (a.out / "pics/a.png").write_bytes(b"placeholder")
        self.assertNotEqual(a.render("--check").returncode, 0)
        self.assertIn("1 of 2 sources rendered", a.render().stdout)
        self.assertEqual((a.out / "pics/a.png").read_bytes(), first)
        self.assertEqual(a.render("--check").returncode, 0)


if __name__ == "__main__":
    unittest.main()
