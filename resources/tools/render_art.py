#!/usr/bin/python3
"""Renders the game's pictures from their SVG sources.

    render_art.py --manifest FILE --art DIR --out DIR [--icons DIR] [--scale N]
                  [--stamp FILE] [--jobs N] [--only PATH...] [--require-all] [--check]
                  [--prune]

Each picture row of the manifest is drawn by DIR/<path without its ending>.svg,
at exactly the row's size. A source is first expanded (shared parts pasted in,
title letters turned into outlines), then linted, then rendered by librsvg with
the palette stylesheet. JPG rows come out as JPG, PNG rows as quantised PNG.
Backdrops marked `<!-- bleed -->` are also rendered beyond their box, and the
bleed is kept as four margin pictures under OUT/margins/.

Only what changed is rendered again: OUT/.art-cache remembers, for every file,
what it was made from and what it came out as. With --prune (for an output
root that holds nothing else, such as the 2x set's) the files of a source
that is gone are removed too.
"""

import argparse
import concurrent.futures
import io
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import render_cache  # noqa: E402
from render_cache import digest  # noqa: E402
import svgsource  # noqa: E402

# How far a backdrop is drawn beyond its 640 x 960 box: enough for a phone held
# upright (19.5:9) and for a 16:9 laptop.
BLEED_X = 540
BLEED_Y = 220
JPEG_QUALITY = 90
ICON_SIZES = (16, 32, 48, 64, 128, 192, 256, 512)
ICON_SOURCE = "icon/ovenfrolic.svg"
CACHE_NAME = ".art-cache"


class ArtError(Exception):
    pass


def manifest_pictures(manifest):
    """(path, width, height) of every picture row."""
    rows = []
    for line in Path(manifest).read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        cols = [c.strip() for c in line.split(" | ")]
        if len(cols) < 3 or cols[1] != "picture":
            continue
        w, h = cols[2].split("x")
        rows.append((cols[0], int(w), int(h)))
    return rows


def source_for(art, path):
    return Path(art) / (os.path.splitext(path)[0] + ".svg")


def tool_versions():
    out = []
    for cmd in (["rsvg-convert", "--version"], ["pngquant", "--version"]):
        try:
            out.append(subprocess.run(cmd, capture_output=True, text=True, check=True).stdout.strip())
        except (OSError, subprocess.CalledProcessError) as e:
            raise ArtError(f"{cmd[0]} is missing ({e}); run scripts/install-deps")
    return "\n".join(out)


def rsvg(svg_text, stylesheet, width, height, label, view=None):
    """PNG bytes of the expanded source at width x height (view: another viewBox)."""
    if view is not None:
        svg_text = svgsource.with_view(svg_text, view, width, height)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        tmp = f.name
    try:
        r = subprocess.run(["rsvg-convert", "--stylesheet", stylesheet, "-w", str(width), "-h", str(height),
                            "-f", "png", tmp], capture_output=True)
    finally:
        os.unlink(tmp)
    if r.returncode != 0 or not r.stdout:
        raise ArtError(f"{label}: librsvg failed: {r.stderr.decode(errors='replace').strip()}")
    return r.stdout


def quantise(png):
    r = subprocess.run(["pngquant", "--quality=75-98", "--speed", "3", "--strip", "--skip-if-larger",
                        "--output", "-", "-"], input=png, capture_output=True)
    # 98: larger than the input, 99: the quality could not be reached; keep the full picture.
    return r.stdout if r.returncode == 0 and r.stdout else png


def edge_ink(image):
    """Largest alpha in the outer ring of pixels."""
    a = image.getchannel("A")
    w, h = a.size
    ring = [a.crop((0, 0, w, 1)), a.crop((0, h - 1, w, h)), a.crop((0, 0, 1, h)), a.crop((w - 1, 0, w, h))]
    return max(r.getextrema()[1] for r in ring)


def as_jpeg(image):
    buf = io.BytesIO()
    image.convert("RGB").save(buf, "JPEG", quality=JPEG_QUALITY, optimize=True)
    return buf.getvalue()


def render_picture(path, width, height, source, stylesheet, scale):
    """{relative output path: bytes} for one row."""
    label = str(source)
    png = rsvg(source.text, stylesheet, width * scale, height * scale, label)
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    if image.size != (width * scale, height * scale):
        raise ArtError(f"{label}: rendered {image.size[0]}x{image.size[1]}, not {width * scale}x{height * scale}")
    if image.getchannel("A").getextrema()[1] == 0:
        raise ArtError(f"{label}: renders nothing (a feature librsvg ignores?)")
    jpeg = path.lower().endswith((".jpg", ".jpeg"))
    if jpeg and image.getchannel("A").getextrema()[0] < 255:
        raise ArtError(f"{label}: a JPG picture must cover its whole box")
    if not jpeg and not source.edge_ok and not source.bleed and edge_ink(image) > 24:
        raise ArtError(f"{label}: ink touches the picture's edge (cut off?); "
                       "mark the source <!-- edge-ok: why --> if it is meant to")
    out = {path: as_jpeg(image) if jpeg else quantise(png)}
    if source.bleed:
        out.update(render_margins(path, width, height, source, stylesheet, scale))
    return out


def render_margins(path, width, height, source, stylesheet, scale):
    fw, fh = width + 2 * BLEED_X, height + 2 * BLEED_Y
    png = rsvg(source.text, stylesheet, fw * scale, fh * scale, str(source),
               view=(-BLEED_X, -BLEED_Y, fw, fh))
    full = Image.open(io.BytesIO(png)).convert("RGBA")
    if full.getchannel("A").getextrema()[0] < 255:
        raise ArtError(f"{source}: the bleed must cover all of its {fw}x{fh} box")
    s = scale
    boxes = {
        "top": (0, 0, fw, BLEED_Y),
        "bottom": (0, BLEED_Y + height, fw, fh),
        "left": (0, BLEED_Y, BLEED_X, BLEED_Y + height),
        "right": (BLEED_X + width, BLEED_Y, fw, BLEED_Y + height),
    }
    stem = os.path.splitext(path)[0]
    return {f"margins/{stem}.{side}.jpg": as_jpeg(full.crop(tuple(v * s for v in box)))
            for side, box in boxes.items()}


def render_icons(source, stylesheet):
    out = {}
    for n in ICON_SIZES:
        out[f"ovenfrolic-{n}.png"] = quantise(rsvg(source.text, stylesheet, n, n, str(source)))
    return out


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--art", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--icons")
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--stamp")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", nargs="*", help="render only these manifest paths (for drawing)")
    ap.add_argument("--require-all", action="store_true", help="every picture row must have a source")
    ap.add_argument("--check", action="store_true",
                    help="render nothing: fail unless every file in OUT is its source's current rendering")
    ap.add_argument("--prune", action="store_true",
                    help="remove what earlier runs made from sources that are gone (an output of its own)")
    args = ap.parse_args(argv)

    art, out = Path(args.art), Path(args.out)
    stylesheet = str(art / "palette.css")
    palette = svgsource.Palette.load(art / "palette.css")
    rows = manifest_pictures(args.manifest)
    if args.only:
        wanted = set(args.only)
        rows = [r for r in rows if r[0] in wanted]
        unknown = wanted - {r[0] for r in rows}
        if unknown:
            print("render_art: not picture rows of the manifest: " + ", ".join(sorted(unknown)), file=sys.stderr)
            return 2

    errors = []
    stems = {}
    for path, _, _ in rows:
        stem = os.path.splitext(path)[0]
        if stem in stems:
            errors.append(f"{path} and {stems[stem]} would share the source {stem}.svg")
        stems[stem] = path
    known = {str(source_for(art, p).relative_to(art)) for p, _, _ in rows} | {ICON_SOURCE}
    if not args.only:
        for svg in sorted(art.rglob("*.svg")):
            rel = str(svg.relative_to(art))
            if rel not in known and not rel.startswith("parts/"):
                errors.append(f"{svg}: no picture row of the manifest is drawn by it")

    versions = tool_versions()
    fixed = digest(versions, *((HERE / name).read_bytes() for name in
                                ("render_art.py", "svgsource.py", "render_cache.py")),
                   Path(stylesheet).read_bytes(), str(args.scale))
    cache_file = out / CACHE_NAME
    cache = render_cache.load(cache_file)

    jobs = []  # (key, render function, made-from digest)
    missing = []
    for path, w, h in rows:
        src_path = source_for(art, path)
        if not src_path.exists():
            missing.append(path)
            continue
        try:
            source = svgsource.expand(src_path, art, palette, size=(w, h))
        except svgsource.SourceError as e:
            errors.append(str(e))
            continue
        made_from = digest(fixed, source.text, str(w), str(h))
        jobs.append((path, lambda p=path, w=w, h=h, s=source: render_picture(p, w, h, s, stylesheet, args.scale),
                     made_from))
    icon_src = art / ICON_SOURCE
    if args.icons and not args.only:
        if icon_src.exists():
            try:
                source = svgsource.expand(icon_src, art, palette, size=(512, 512))
                jobs.append(("icons", lambda s=source: render_icons(s, stylesheet), digest(fixed, source.text)))
            except svgsource.SourceError as e:
                errors.append(str(e))
        elif args.require_all:
            errors.append(f"{icon_src}: missing (the game's icon)")
    if args.require_all:
        errors += [f"{source_for(art, p)}: missing (picture {p})" for p in missing]
    if errors:
        for e in errors:
            print("render_art: " + e, file=sys.stderr)
        return 1

    def current(key, made_from):
        entry = cache.get(key)
        if not entry or entry.get("from") != made_from:
            return False
        base = Path(args.icons) if key == "icons" else out
        for rel, h in entry.get("files", {}).items():
            f = base / rel
            if not f.exists() or digest(f.read_bytes()) != h:
                return False
        return True

    todo = [(k, fn, m) for k, fn, m in jobs if not current(k, m)]
    if args.check:
        for key, _, _ in todo:
            print(f"render_art: {out / key}: not the rendering of its current source", file=sys.stderr)
        if not todo:
            print(f"art: all {len(jobs)} pictures in {out} are their sources' renderings")
        return 1 if todo else 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(fn): (k, m) for k, fn, m in todo}
        for fut in concurrent.futures.as_completed(futures):
            key, made_from = futures[fut]
            try:
                files = fut.result()
            except ArtError as e:
                errors.append(str(e))
                cache.pop(key, None)
                continue
            base = Path(args.icons) if key == "icons" else out
            for rel, data in files.items():
                f = base / rel
                f.parent.mkdir(parents=True, exist_ok=True)
                f.write_bytes(data)
            cache[key] = {"from": made_from, "files": {rel: digest(d) for rel, d in files.items()}}
    if args.prune and not args.only and not errors:
        wanted = {k for k, _, _ in jobs}
        for key in [k for k in cache if k not in wanted and k != "icons"]:
            for rel in cache.pop(key).get("files", {}):
                (out / rel).unlink(missing_ok=True)
    render_cache.save(cache_file, cache)
    if errors:
        for e in sorted(errors):
            print("render_art: " + e, file=sys.stderr)
        return 1
    if args.stamp:
        Path(args.stamp).write_text(f"{len(jobs)} sources\n")
    print(f"art: {len(todo)} of {len(jobs)} sources rendered into {out}"
          + (f"; {len(missing)} pictures have no source yet" if missing else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
