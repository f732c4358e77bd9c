"""The page's own first frame: the main menu as the game first draws it, in plain HTML
and CSS, shown while the game's code downloads and taken away on the game's first frame.

The game's first screen is the main menu in its loading state: the layout "Main" of
scenes.plist with its buttons hidden and the loading bar empty. This module reads that
layout and writes the same pictures and texts at the same places:

- each element's box as the game computes it (position, anchor, scale and the flags that
  follow the visible height), as CSS lengths a * --u + b * --vh, where --u is the screen's
  pixels per design point and --vh the visible height in pixels (boot_screen.css sets both
  by the game's fit rule: show-all with bars above 1.8:1, else fixed width);
- the pictures from the shrunk assets (the game's own pixels): the large ones as files of
  their own, fetched at once with high priority, the small ones inline as data addresses;
- the texts in the game's face, cut to their characters (a WOFF2 inline, a few kB), in
  the box, at the baseline and with each glyph at the pen position that the game's text
  renderer (SDL_ttf, no shaping library) gives them, and its one-point outline.

Two rules of the main menu's own code (main_layer.cpp) are mirrored here: the background
is centred on the visible area, and the shuriken sits at the empty bar's left end, lowered
by half the bar's height. A layout this page cannot draw as the game does (a sprite sheet,
a button caption, a text in another face) stops the build with the element's name.
"""
import base64
import html
import math
import os
import plistlib
import re
import struct
import subprocess
import tempfile
from xml.etree import ElementTree

LAYOUT = "Main"
DESIGN_W, DESIGN_H = 1280.0, 720.0
# The game's asset search paths, in its order (the first match wins).
SEARCH_PATHS = ("anims", "anims/menu", "anims/game", "configs", "images", "images/menu", "images/game",
                "sounds", "sounds/menu", "sounds/game")
# Hidden while the menu's first loading runs ("moreapp" always); the loading bar's fill
# has no width yet at progress 0.
HIDDEN_WHILE_LOADING = ("start", "settings", "rate", "quit", "moreapp", "loading-status")
BAR_FILL = "loading-status"
SPINNER = "shuriken"
BACKGROUND = "bg-main"
VERSION_TEXT = "versionText"
# The game's display face (src/app/game_fonts.h): every layout text without a font of its own.
DISPLAY_FACE = "fonts/CherryBomb-Regular.otf"
DEFAULT_FONT_SIZE = 30
OUTLINE_WIDTH = 1  # design points, as the layouts' texts get
# Pictures up to this size go inline; bigger ones are files of their own.
INLINE_LIMIT = 4096  # bytes
FILE_DIR = "boot-screen"


class BootScreenError(Exception):
    pass


def _bool(value):
    if isinstance(value, str):
        return value.strip().lower() in ("true", "yes", "1")
    return bool(value)


def _number(value, default):
    if value is None:
        return default
    try:
        return float(value)
    except (TypeError, ValueError):
        return default


_NUMBER = re.compile(r"\s*[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")


def _pos(text, where):
    """Two decimal numbers with exactly one character of any kind between them, read as
    the game reads them: the longest number first, then one character, then a number
    that ends the text."""
    text = str(text)
    first = _NUMBER.match(text)
    second = _NUMBER.fullmatch(text, first.end() + 1) if first and first.end() < len(text) else None
    if not second:
        raise BootScreenError("%s: key 'pos' is \"%s\", expected two numbers such as \"640,360\"" % (where, text))
    return float(first.group()), float(text[first.end() + 1:])


def _color(text, where, key):
    """"RRGGBB" or "RRGGBBAA" -> (CSS colour, opacity 0..1)."""
    text = str(text or "")
    if not re.fullmatch(r"[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?", text):
        raise BootScreenError("%s: key '%s' is \"%s\", expected hex digits such as \"F8EBD0FF\"" % (where, key, text))
    r, g, b = (int(text[i:i + 2], 16) for i in (0, 2, 4))
    a = int(text[6:8], 16) if len(text) == 8 else 255
    return "#%02x%02x%02x" % (r, g, b), a / 255.0


def _fmt(x):
    s = "%.4f" % x
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Length:
    """a design points plus b visible heights: a * --u + b * --vh in CSS."""

    def __init__(self, a=0.0, b=0.0):
        self.a, self.b = a, b

    def __add__(self, other):
        if not isinstance(other, Length):
            other = Length(other)
        return Length(self.a + other.a, self.b + other.b)

    __radd__ = __add__

    def __sub__(self, other):
        if not isinstance(other, Length):
            other = Length(other)
        return Length(self.a - other.a, self.b - other.b)

    def __mul__(self, k):
        return Length(self.a * k, self.b * k)

    __rmul__ = __mul__

    def css(self):
        parts = []
        if abs(self.a) > 1e-9:
            parts.append("%s*var(--u)" % _fmt(self.a))
        if abs(self.b) > 1e-9:
            parts.append("%s*var(--vh)" % _fmt(self.b))
        if not parts:
            return "0px"
        return "calc(%s)" % " + ".join(parts).replace("+ -", "- ")


# The visible height H in design points is --vh / --u; what the layout's flags use of it:
VISIBLE = Length(0.0, 1.0)            # H, in CSS pixels
EXTRA = VISIBLE - Length(DESIGN_H)    # d = H - 720


def png_size(data, where):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise BootScreenError("%s: not a PNG picture" % where)
    return struct.unpack(">II", data[16:24])


def find_asset(assets_dir, name, extensions):
    for ext in extensions:
        for folder in SEARCH_PATHS:
            rel = folder + "/" + name + ext
            if os.path.isfile(os.path.join(assets_dir, rel)):
                return rel
    return None


class Face:
    """The cut face as SDL_ttf lays it out at a pixel size: its ascent and height rounded up,
    each glyph's advance rounded to whole pixels (hinting does so), the kerning pairs of its
    "kern" table, every pen position rounded. Read from the font's tables through ttx."""

    def __init__(self, font_path):
        try:
            result = subprocess.run(["ttx", "-q", "-t", "head", "-t", "hhea", "-t", "cmap", "-t", "hmtx", "-t", "kern",
                                     "-o", "-", font_path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        except FileNotFoundError:
            raise BootScreenError("reading the page's font needs ttx (fonttools): run scripts/install-deps web")
        if result.returncode != 0:
            raise BootScreenError("ttx could not read %s: %s" % (font_path, result.stderr.decode(errors="replace").strip()))
        try:
            root = ElementTree.fromstring(result.stdout)
        except ElementTree.ParseError as e:
            raise BootScreenError("ttx gave no tables of %s: %s" % (font_path, e))
        self.units = int(root.find("head/unitsPerEm").get("value"))
        self.ascender = int(root.find("hhea/ascent").get("value"))
        self.descender = int(root.find("hhea/descent").get("value"))
        self.glyphs = {int(m.get("code"), 16): m.get("name") for m in root.iter("map")}
        self.advances = {m.get("name"): int(m.get("width")) for m in root.iter("mtx")}
        self.kerning = {}
        for table in root.iter("kernsubtable"):
            if table.get("format") == "0":
                for pair in table.iter("pair"):
                    self.kerning[(pair.get("l"), pair.get("r"))] = int(pair.get("v"))

    def ascent(self, size):
        return _ceil(self.ascender * size / self.units)

    def height(self, size):
        return _ceil((self.ascender - self.descender) * size / self.units)

    def pen_positions(self, words, size):
        """-> ([pen x of each character], the text's width), pixels from the text's left."""
        xs, x, prev, prev_advance = [], 0, None, 0
        for ch in words:
            glyph = self.glyphs.get(ord(ch))
            x += prev_advance
            prev_advance = _round(self.advances.get(glyph, 0) * size / self.units)
            if prev and glyph:
                x += self.kerning.get((prev, glyph), 0) * size / self.units
            prev = glyph
            x = _round(x)
            xs.append(x)
        return xs, x + prev_advance


def _round(x):
    # FreeType's 26.6 rounding: halves go up.
    return int(math.floor(x + 0.5))


def _ceil(x):
    # FreeType's 26.6 fixed point rounds up from a 64th.
    return -((-int(round(x * 64))) // 64)


def _pyftsubset(args):
    try:
        result = subprocess.run(["pyftsubset"] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise BootScreenError("cutting the page's font needs pyftsubset: run scripts/install-deps web")
    if result.returncode != 0:
        raise BootScreenError("pyftsubset could not cut %s: %s" % (args[0], result.stderr.decode(errors="replace").strip()))


def _table(data, tag):
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        name, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if name == tag:
            return offset, length
    raise BootScreenError("the font has no %s table" % tag.decode())


def fix_postscript_name(data):
    """Browsers' font checker refuses a CFF font whose PostScript name has a space or
    another character PostScript names may not have ("Cherry Bomb-Regular"): each such
    character becomes '_', the name's length and so every offset unchanged."""
    try:
        at, _ = _table(data, b"CFF ")
    except BootScreenError:
        return data  # TrueType outlines: no such name
    out = bytearray(data)
    header_size = data[at + 2]
    index = at + header_size
    count = struct.unpack(">H", data[index:index + 2])[0]
    if count == 0:
        return data
    off_size = data[index + 2]
    offsets = [int.from_bytes(data[index + 3 + i * off_size:index + 3 + (i + 1) * off_size], "big") for i in range(count + 1)]
    names = index + 3 + (count + 1) * off_size - 1  # offsets count from 1
    for i in range(offsets[0], offsets[-1]):
        c = out[names + i]
        if c < 33 or c > 126 or chr(c) in "[](){}<>/% ":
            out[names + i] = ord("_")
    return bytes(out)


def subset_font(font_path, text):
    """The face cut to the characters of text -> (WOFF2 bytes, its Face). The same input
    gives the same bytes."""
    chars = "".join(sorted(set(text))) or " "
    with tempfile.TemporaryDirectory() as tmp:
        cut, fixed, packed = (os.path.join(tmp, n) for n in ("cut.otf", "fixed.otf", "boot.woff2"))
        _pyftsubset([font_path, "--text=" + chars, "--layout-features=*", "--output-file=" + cut])
        with open(cut, "rb") as f:
            data = fix_postscript_name(f.read())
        with open(fixed, "wb") as f:
            f.write(data)
        _pyftsubset([fixed, "--text=" + chars, "--layout-features=*", "--flavor=woff2", "--output-file=" + packed])
        with open(packed, "rb") as f:
            return f.read(), Face(fixed)


def _data_url(kind, data):
    return "data:%s;base64,%s" % (kind, base64.b64encode(data).decode())


def read_layout(assets_dir):
    path = os.path.join(assets_dir, "configs", "scenes.plist")
    try:
        with open(path, "rb") as f:
            scenes = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as e:
        raise BootScreenError("configs/scenes.plist: %s" % e)
    for scene in scenes if isinstance(scenes, list) else []:
        if isinstance(scene, dict) and scene.get("name") == LAYOUT:
            if scene.get("plistName"):
                raise BootScreenError("scenes.plist: %s: the page draws no sprite sheet (plistName)" % LAYOUT)
            return scene.get("elements", [])
    raise BootScreenError("scenes.plist has no layout \"%s\"" % LAYOUT)


class Element:
    """One widget of the first frame, with its box in CSS lengths."""

    def __init__(self, index, raw):
        self.index = index
        self.name = str(raw.get("name", ""))
        self.where = "scenes.plist: %s: element %d (%s)" % (LAYOUT, index, self.name or "no name")
        if "type" not in raw or "pos" not in raw:
            raise BootScreenError("%s: missing key '%s'" % (self.where, "type" if "type" not in raw else "pos"))
        self.type = int(_number(raw["type"], 0))
        self.x, y_from_top = _pos(raw["pos"], self.where)
        self.raw = raw
        self.z = int(_number(raw.get("zorder"), 0))
        self.scale = _number(raw.get("scale"), 1.0)
        self.middle = str(raw.get("anchor", "")) == "middle"
        self.add_pos = _bool(raw.get("addPos", False))
        self.half_add_pos = _bool(raw.get("halfAddPos", False))
        self.scale_size = _bool(raw.get("scaleSize", False))
        self.scale_pos = _bool(raw.get("scalePos", False))
        self.y = y_from_top
        self.width = self.height = 0.0  # content size, design points

    def place(self):
        """(x, y from the top edge, width, height) of the anchor's point and the box, as the
        layout sets them for the visible height."""
        w = Length(self.width * self.scale)
        if self.scale_size:
            h = Length(0.0, self.height * self.scale / DESIGN_H)  # stretched by c = H / 720
        else:
            h = Length(self.height * self.scale)
        if self.add_pos:
            y = Length(self.y)
        elif self.half_add_pos:
            y = Length(self.y) + EXTRA * 0.5
        elif self.scale_pos:
            if self.scale_size:
                # c * c: no length of the screen's two units.
                raise BootScreenError("%s: the page cannot follow scalePos with scaleSize" % self.where)
            # y_up * c - h * (c * s - 1), as a distance from the top edge.
            y = Length(0.0, (self.y + self.height * self.scale) / DESIGN_H) - Length(self.height)
        else:
            y = Length(self.y) + EXTRA
        return Length(self.x), y, w, h


def _picture(e, x, y, w, h, rel, data, files):
    left = x - w * (0.5 if e.middle else 0.0)
    top = y - h * (0.5 if e.middle else 0.0)
    if len(data) > INLINE_LIMIT:
        src = "%s/%s" % (FILE_DIR, os.path.basename(rel))
        files[src] = data
        priority = ' fetchpriority="high"'
    else:
        src, priority = _data_url("image/png", data), ""
    cls = "picture spin" if e.name == SPINNER else "picture"
    return ('<img class="%s" data-name="%s" alt="" src="%s"%s style="left:%s;top:%s;width:%s;height:%s">'
            % (cls, html.escape(e.name), src, priority, left.css(), top.css(), w.css(), h.css()))


def _text(e, x, y, words, size, outline, face):
    """A text as the game's renderer draws it: the outlined glyphs first, then the fill
    over them, each glyph at SDL_ttf's pen position (browsers' own spacing and kerning
    differ), each layer at its colour's opacity as a whole."""
    fill, fill_alpha = _color(e.raw.get("fontColor") or "FFFFFFFF", e.where, "fontColor")
    edge, edge_alpha = _color(e.raw.get("outlineColor"), e.where, "outlineColor") if outline else ("transparent", 0)
    k = e.scale
    pens, width = face.pen_positions(words, size)
    w = Length((width + 2 * outline) * k)
    h = Length(e.height * k)
    left = x - w * (0.5 if e.middle else 0.0)
    top = y - h * (0.5 if e.middle else 0.0)
    # SDL_ttf puts the baseline at its ascent rounded up, below the outline; a CSS line
    # box of one em (this face's ascent plus descent) puts it at the exact ascent.
    pad_top = outline + face.ascent(size) - face.ascender * size / face.units
    glyphs = "".join('<span style="left:%s">%s</span>' % (Length((outline + px) * k).css(), html.escape(ch))
                     for ch, px in zip(words, pens) if not ch.isspace())
    layers = ('<div class="fill" style="color:%s;opacity:%s">%s</div>' % (fill, _fmt(fill_alpha), glyphs))
    if outline:
        layers = ('<div class="edge" style="color:%s;opacity:%s">%s</div>' % (edge, _fmt(edge_alpha), glyphs)) + layers
    style = ("left:%s;top:%s;width:%s;height:%s;font-size:%s;--glyph-top:%s;--stroke:%s"
             % (left.css(), top.css(), w.css(), h.css(), Length(size * k).css(), Length(pad_top * k).css(),
                Length(2 * outline * k).css()))
    return '<div class="text" data-name="%s" style="%s">%s</div>' % (html.escape(e.name), style, layers)


def build(assets_dir, shrunk_path, version):
    """-> (files {path relative to the page: bytes}, style rules, markup) of the first frame.

    shrunk_path(rel) gives the path of an asset's shrunk copy (the pixels the game draws)."""
    elements = [Element(i, raw) for i, raw in enumerate(read_layout(assets_dir)) if isinstance(raw, dict)]
    by_name = {e.name: e for e in elements if e.name}
    face_path = os.path.join(assets_dir, DISPLAY_FACE)
    if not os.path.isfile(face_path):
        raise BootScreenError("the game's face %s is missing" % DISPLAY_FACE)

    # Content sizes first: the shuriken's place depends on the bar's.
    pictures, texts = {}, {}
    for e in elements:
        if e.type in (0, 1, 2):
            rel = find_asset(assets_dir, str(e.raw.get("fileName", e.name)), (".png", ".jpg"))
            if rel is None:
                continue  # the game draws no picture either
            if rel.endswith(".jpg"):
                raise BootScreenError("%s: %s: the page's pictures are PNG" % (e.where, rel))
            with open(shrunk_path(rel), "rb") as f:
                data = f.read()
            e.width, e.height = png_size(data, rel)
            pictures[e.index] = (rel, data)
        elif e.type == 3:
            words = "Ver " + version if e.name == VERSION_TEXT else str(e.raw.get("text", ""))
            font_name = str(e.raw.get("fontName", "HoboStd.otf"))
            if font_name != "HoboStd.otf" and find_asset(assets_dir, os.path.splitext(font_name)[0],
                                                         (os.path.splitext(font_name)[1],)):
                raise BootScreenError("%s: the page writes in the game's face only, not %s" % (e.where, font_name))
            if e.scale_size:
                raise BootScreenError("%s: the page does not stretch texts (scaleSize)" % e.where)
            if "\n" in words:
                raise BootScreenError("%s: the page writes texts of one line only" % e.where)
            texts[e.index] = (words, int(_number(e.raw.get("fontSize"), DEFAULT_FONT_SIZE)),
                              OUTLINE_WIDTH if e.raw.get("outlineColor") else 0)
    shown = sorted((e for e in elements if e.name not in HIDDEN_WHILE_LOADING), key=lambda e: (e.z, e.index))
    font, face = subset_font(face_path, "".join(texts[e.index][0] for e in shown if e.index in texts))
    for e in elements:
        if e.index in texts:
            _, size, outline = texts[e.index]
            e.height = face.height(size) + 2 * outline

    files, markup = {}, []
    for e in shown:
        if e.type == 2 and str(e.raw.get("text", "")):
            raise BootScreenError("%s: the page draws no button caption" % e.where)
        x, y, w, h = e.place()
        if e.name == BACKGROUND:
            # Centred on the visible area, whatever the layout says.
            x, y, e.middle = Length(DESIGN_W / 2), VISIBLE * 0.5, True
        if e.name == SPINNER and BAR_FILL in by_name:
            bx, _, _, bh = by_name[BAR_FILL].place()
            # At the empty bar's left end, lowered by half the bar's height.
            x, y, e.middle = bx, y + bh * 0.5, True
        if e.index in pictures:
            markup.append(_picture(e, x, y, w, h, *pictures[e.index], files))
        elif e.index in texts and texts[e.index][0]:
            markup.append(_text(e, x, y, *texts[e.index], face))
    rule = ('@font-face{font-family:"KunoichiBoot";src:url(%s) format("woff2");font-display:block}'
            % _data_url("font/woff2", font))
    return files, rule, "\n".join(markup)


STYLE_MARK = "<!-- boot screen: style -->"
SCREEN_MARK = "<!-- boot screen -->"
SOURCES = ("boot_screen.css", "boot_screen.js")  # in the page's folder, written into index.html


def write_into(index_html, page_dir, assets_dir, shrunk_path, version):
    """index.html with the first frame written in at its two marks (its style in the head,
    the screen and its script first in the body: nothing to fetch before the first paint
    but the large pictures) -> (the page's text, {path: bytes} of those pictures)."""
    for mark in (STYLE_MARK, SCREEN_MARK):
        if index_html.count(mark) != 1:
            raise BootScreenError("index.html: the mark %s must be there once" % mark)
    sources = {}
    for name in SOURCES:
        with open(os.path.join(page_dir, name), encoding="utf-8") as f:
            sources[name] = f.read().strip()
    files, font_rule, markup = build(assets_dir, shrunk_path, version)
    style = "<style>\n%s\n%s\n</style>" % (sources["boot_screen.css"], font_rule)
    screen = ('<div id="boot-screen" aria-hidden="true"><div class="stage">\n%s\n</div></div>\n<script>\n%s\n</script>'
              % (markup, sources["boot_screen.js"]))
    return index_html.replace(STYLE_MARK, style).replace(SCREEN_MARK, screen), files
