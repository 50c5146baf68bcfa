"""An art source made ready for librsvg: parts pasted in, letters outlined, linted.

librsvg draws nothing, and says nothing, for several things an SVG may say
(var(), <feDropShadow>, <textPath>, per-letter rotate, files outside the source's
folder), and colours outside the palette would split the game's look. So
every source is expanded here and checked before it is rendered.

Two elements of our own, replaced before librsvg sees the source:

  <include src="parts/eye.svg" transform="..." name="value" .../>
      the content of that part (a file under the art folder), with every
      {name} in it replaced by the value given (or the part's default, from a
      comment <!-- params: name=value ... --> in the part). Parts may include
      parts.

  <letters text="Oven" size="120" x="20" y="140" [spacing="2"]
           [rotate="-6 4 ..."] [dy="0 -5 ..."] [class="..."] [id="..."]/>
      the text as outlines from the one font of the game's words (Andika Bold),
      one path a letter; rotate and dy are per letter (degrees, points).
"""

import re
from functools import lru_cache
from pathlib import Path

FONT = Path("/usr/share/fonts/truetype/andika/Andika-Bold.ttf")


class SourceError(Exception):
    pass


class Palette:
    def __init__(self, classes):
        self.classes = classes

    @staticmethod
    def load(css):
        text = Path(css).read_text(encoding="utf-8")
        text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
        return Palette(set(re.findall(r"\.([A-Za-z_][\w-]*)", text)))


class Source:
    def __init__(self, path, text):
        self.path = path
        self.text = text
        self.bleed = "<!-- bleed" in text
        self.edge_ok = "<!-- edge-ok" in text

    def __str__(self):
        return str(self.path)


INCLUDE = re.compile(r"<include\b([^>]*?)/>", re.S)
LETTERS = re.compile(r"<letters\b([^>]*?)/>", re.S)
ATTR = re.compile(r'([\w:-]+)\s*=\s*"([^"]*)"')


def attrs(text):
    return dict(ATTR.findall(text))


def part_body(path):
    text = path.read_text(encoding="utf-8")
    m = re.search(r"<svg\b[^>]*>(.*)</svg>\s*$", text, re.S)
    if not m:
        raise SourceError(f"{path}: not an <svg> file")
    defaults = {}
    for d in re.findall(r"params:(.*?)-->", text, re.S):
        for k, v in re.findall(r"([\w-]+)=(\S+)", d):
            defaults[k] = v
    return m.group(1), defaults


def expand_includes(text, art, where, depth=0):
    if depth > 8:
        raise SourceError(f"{where}: parts include each other too deeply")

    def paste(m):
        a = attrs(m.group(1))
        src = a.pop("src", None)
        if not src:
            raise SourceError(f"{where}: <include> without src")
        if ".." in Path(src).parts or src.startswith("/"):
            raise SourceError(f"{where}: <include src=\"{src}\"> must name a file under the art folder")
        part = Path(art) / src
        if not part.exists():
            raise SourceError(f"{where}: the part {src} does not exist")
        body, defaults = part_body(part)
        transform = a.pop("transform", None)
        values = {**defaults, **a}

        def value(v):
            if v.group(1) not in values:
                raise SourceError(f"{where}: the part {src} needs {v.group(1)}=")
            return values[v.group(1)]

        body = re.sub(r"\{([\w-]+)\}", value, body)
        body = expand_includes(body, art, f"{where} > {src}", depth + 1)
        return f'<g transform="{transform}">{body}</g>' if transform else body

    return INCLUDE.sub(paste, text)


@lru_cache(maxsize=1)
def font():
    from fontTools.ttLib import TTFont
    if not FONT.exists():
        raise SourceError(f"the font {FONT} is missing; run scripts/install-deps (fonts-sil-andika)")
    return TTFont(str(FONT))


def outline_letters(a, where):
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    f = font()
    cmap = f.getBestCmap()
    glyphs = f.getGlyphSet()
    hmtx = f["hmtx"]
    upem = f["head"].unitsPerEm
    try:
        text = a["text"]
        size = float(a["size"])
        x = float(a.get("x", "0"))
        y = float(a.get("y", "0"))
        spacing = float(a.get("spacing", "0"))
        rotate = [float(v) for v in a.get("rotate", "").split()]
        dy = [float(v) for v in a.get("dy", "").split()]
    except (KeyError, ValueError) as e:
        raise SourceError(f"{where}: <letters> needs text, size and numbers ({e})")
    s = size / upem
    cap = f["OS/2"].sCapHeight * s if hasattr(f["OS/2"], "sCapHeight") else size * 0.7
    paths = []
    pen_x = x
    drawn = 0
    for ch in text:
        name = cmap.get(ord(ch))
        if name is None:
            raise SourceError(f"{where}: the font has no letter {ch!r}")
        advance = hmtx[name][0] * s
        if not ch.isspace():
            i = drawn
            base_y = y + (dy[i] if i < len(dy) else 0)
            pen = SVGPathPen(glyphs)
            glyphs[name].draw(TransformPen(pen, (s, 0, 0, -s, pen_x, base_y)))
            d = pen.getCommands()
            angle = rotate[i] if i < len(rotate) else 0
            t = f' transform="rotate({angle:g} {pen_x + advance / 2:.2f} {base_y - cap / 2:.2f})"' if angle else ""
            paths.append(f'<path d="{d}"{t}/>')
            drawn += 1
        pen_x += advance + spacing
    keep = " ".join(f'{k}="{a[k]}"' for k in ("id", "class", "transform") if k in a)
    return f"<g {keep}>" + "".join(paths) + "</g>"


def expand_letters(text, where):
    return LETTERS.sub(lambda m: outline_letters(attrs(m.group(1)), where), text)


PAINT = re.compile(r"\b(fill|stroke|stop-color|flood-color|lighting-color|color)\s*(=\s*\"|:\s*)([^\";]*)")
ALLOWED_PAINT = re.compile(r"^\s*(none|transparent|currentColor|inherit|url\(#[\w-]+\))\s*$")
FORBIDDEN = [
    ("var(", "var() (librsvg ignores it; colours are palette classes)"),
    ("<feDropShadow", "<feDropShadow> (librsvg ignores it)"),
    ("<textPath", "<textPath> (librsvg ignores it)"),
    ("<text", "<text> (words are outlines: use <letters>)"),
    ("<style", "a <style> (the palette stylesheet is the only one)"),
    ("<image", "an <image> (pictures are drawn, not pasted)"),
    ("../", "a ../ reference (librsvg will not read it)"),
]


def lint(text, where, palette, size):
    # Comments say what a picture is and where its points are; only markup is checked.
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    for needle, what in FORBIDDEN:
        if needle in text:
            raise SourceError(f"{where}: uses {what}")
    for m in PAINT.finditer(text):
        if not ALLOWED_PAINT.match(m.group(3)):
            raise SourceError(f"{where}: raw colour {m.group(1)} {m.group(3).strip()!r}; use a palette class")
    for href in re.findall(r'href\s*=\s*"([^"]*)"', text):
        if not href.startswith("#"):
            raise SourceError(f"{where}: href {href!r} points outside the source")
    for classes in re.findall(r'\bclass\s*=\s*"([^"]*)"', text):
        for c in classes.split():
            if c not in palette.classes:
                raise SourceError(f"{where}: class {c!r} is not in palette.css")
    root = re.search(r"<svg\b([^>]*)>", text)
    if not root:
        raise SourceError(f"{where}: no <svg> element")
    if size:
        w, h = size
        a = attrs(root.group(1))
        want = {"width": str(w), "height": str(h)}
        for k, v in want.items():
            if a.get(k) != v:
                raise SourceError(f"{where}: {k} must be {v} (the manifest's size), not {a.get(k)!r}")
        if a.get("viewBox", "").split() != ["0", "0", str(w), str(h)]:
            raise SourceError(f"{where}: viewBox must be \"0 0 {w} {h}\", not {a.get('viewBox')!r}")


def expand(path, art, palette, size=None):
    """The source at path, ready for librsvg; size (w, h) is checked when given."""
    try:
        text = Path(path).read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as e:
        raise SourceError(f"{path}: cannot be read ({e})")
    text = expand_includes(text, art, str(path))
    text = expand_letters(text, str(path))
    lint(text, str(path), palette, size)
    return Source(path, text)


def with_view(text, view, width, height):
    """The same source drawn through another viewBox, at width x height."""
    def root(m):
        a = m.group(1)
        a = re.sub(r'\bviewBox="[^"]*"', 'viewBox="%g %g %g %g"' % view, a)
        a = re.sub(r'\bwidth="[^"]*"', f'width="{width}"', a, count=1)
        a = re.sub(r'\bheight="[^"]*"', f'height="{height}"', a, count=1)
        return f"<svg{a}>"
    return re.sub(r"<svg\b([^>]*)>", root, text, count=1)
