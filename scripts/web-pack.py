#!/usr/bin/env python3
"""Readies the browser build's folder for offline play and compressed serving
(scripts/web calls it after copying the page beside the modules).

- ovf-build.js: the build's version and the files the service worker keeps
  (the page, its loader, the module, the data and what comes after the play
  button, the icons, and the picture set of the screen's density, `art`);
- sw.js: the page's service worker with that version written in, so that a
  new build is a new worker and replaces the whole set at once;
- NAME.gz beside each text, module and data file, for servers that send them
  compressed (scripts/web-serve.py does).
"""
import argparse
import gzip
import hashlib
import json
from pathlib import Path

# What a visit needs; the runner module is for the page tests only.
OFFLINE = [
    "index.html",
    "shell.js",
    "page.css",
    "manifest.webmanifest",
    "ovf-build.js",
    "ovenfrolic.js",
    "ovenfrolic.wasm",
    "ovenfrolic.data",
    "later.json",
    "later.data",
    "icons/ovenfrolic-192.png",
    "icons/ovenfrolic-512.png",
]
# Each screen keeps the one picture set it loads.
ART = {d: [f"art-{d}.js", f"art-{d}.data", f"art-{d}-later.json", f"art-{d}-later.data"]
       for d in ("1x", "2x")}
COMPRESSED = {".html", ".js", ".css", ".webmanifest", ".json", ".wasm", ".data"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True, help="the build's folder (build/web)")
    args = ap.parse_args()
    out = Path(args.dir)

    files = [f for f in OFFLINE if f == "ovf-build.js" or (out / f).is_file()]
    art = {d: [f for f in fs if (out / f).is_file()] for d, fs in ART.items()}
    digest = hashlib.sha256()
    for f in files + [f for fs in art.values() for f in fs]:
        if f == "ovf-build.js":
            continue
        digest.update(f.encode() + b"\0")
        digest.update((out / f).read_bytes())
    version = digest.hexdigest()[:16]
    (out / "ovf-build.js").write_text(
        "// Written by scripts/web-pack.py: this build's version and the files kept offline.\n"
        "self.ovfBuild = " + json.dumps({"version": version, "files": {f: True for f in files},
                                         "art": art})
        + ";\n")
    worker = (out / "sw.js").read_text()
    if "@OVF_BUILD@" not in worker:
        raise SystemExit("web-pack: sw.js has no @OVF_BUILD@ to fill in")
    (out / "sw.js").write_text(worker.replace("@OVF_BUILD@", version))

    for path in sorted(out.rglob("*")):
        if path.suffix not in COMPRESSED or not path.is_file():
            continue
        data = path.read_bytes()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        gz = path.with_name(path.name + ".gz")
        if len(packed) < len(data) and (not gz.exists() or gz.read_bytes() != packed):
            gz.write_bytes(packed)
    print(f"web-pack: build {version}, {len(files)} files kept for offline play")


if __name__ == "__main__":
    main()
