"""Makes the assets smaller for the page without changing a name.

- Sounds are re-encoded by lame, in mono (a phone's speaker plays one channel's worth):
  the music loops ("bgm*.mp3") at 48 kbit/s (lame picks 32 kHz: a 13 kHz band, above
  what a phone speaker plays), the effects at 64 kbit/s (44.1 kHz, for their attacks).
  lame's own decoder drops the first encoding's delay and padding, so the sounds keep
  their length and timing.
- Pictures are quantised by pngquant to a palette with alpha, only where the result
  stays within quality 85 of 100 (flat-shaded art with outlines: no visible change); a
  picture that would lose more, or not get smaller, is kept as it is. Then zopflipng
  recompresses the file losslessly (the same pixels, about 8 % fewer bytes), kept only
  where smaller.
- The font is cut to the scripts the game writes (Latin, punctuation, arrows): fonttools'
  subsetter keeps the glyphs of those characters and their layout rules.
- Everything else is copied.

Both tools give the same bytes for the same input, so the page is reproducible; results
are kept in a cache folder keyed by the input's content and the recipe.
"""
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import threading

MUSIC_BITRATE = 48  # kbit/s
EFFECT_BITRATE = 64
PICTURE_QUALITY = "85-100"
# Basic Latin, Latin-1 and Latin Extended-A, general punctuation, the euro, arrows, minus.
FONT_UNICODES = "U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+2190-21FF,U+2212,U+FFFD"
RECIPE = "lame -m m -b %d/%d; pngquant %s speed 1; zopflipng -m; font %s" % (MUSIC_BITRATE, EFFECT_BITRATE,
                                                                             PICTURE_QUALITY, FONT_UNICODES)


class ShrinkError(Exception):
    pass


def is_music(path):
    return os.path.basename(path).startswith("bgm") and path.endswith(".mp3")


def _run(command, what):
    try:
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise ShrinkError("%s needs %s: run scripts/install-deps web" % (what, command[0]))
    return result


def _shrink_sound(source, target):
    bitrate = MUSIC_BITRATE if is_music(source) else EFFECT_BITRATE
    result = _run(["lame", "--quiet", "--mp3input", "-m", "m", "-b", str(bitrate), "--noreplaygain",
                   source, target], "re-encoding the sounds")
    if result.returncode != 0:
        raise ShrinkError("lame could not re-encode %s: %s" % (source, result.stderr.decode(errors="replace").strip()))


def _shrink_picture(source, target):
    result = _run(["pngquant", "--quality", PICTURE_QUALITY, "--speed", "1", "--strip", "--skip-if-larger",
                   "--force", "--output", target, "--", source], "quantising the pictures")
    # 98: not smaller, 99: below the quality floor; either way the original stays.
    if result.returncode in (98, 99):
        shutil.copyfile(source, target)
    elif result.returncode != 0:
        raise ShrinkError("pngquant could not read %s: %s" % (source, result.stderr.decode(errors="replace").strip()))
    recompressed = target + ".zopfli.png"
    result = _run(["zopflipng", "-y", "-m", target, recompressed], "recompressing the pictures")
    if result.returncode != 0:
        raise ShrinkError("zopflipng could not recompress %s: %s" % (source, result.stderr.decode(errors="replace").strip()))
    if os.path.getsize(recompressed) < os.path.getsize(target):
        os.replace(recompressed, target)
    else:
        os.remove(recompressed)


def _shrink_font(source, target):
    result = _run(["pyftsubset", source, "--unicodes=" + FONT_UNICODES, "--layout-features=*",
                   "--output-file=" + target], "cutting the font")
    if result.returncode != 0:
        raise ShrinkError("pyftsubset could not cut %s: %s" % (source, result.stderr.decode(errors="replace").strip()))


def _shrunk(source, cache_dir):
    with open(source, "rb") as f:
        key = hashlib.sha256(RECIPE.encode() + b"\0" + f.read()).hexdigest()
    target = os.path.join(cache_dir, key + os.path.splitext(source)[1])
    if os.path.exists(target):
        return target
    # Two assets with the same bytes share a key and may be shrunk by two threads at
    # once: each writes its own partial file, and the last rename wins with the same bytes.
    partial = "%s.part-%d%s" % (target, threading.get_ident(), os.path.splitext(source)[1])
    if source.endswith(".png"):
        _shrink_picture(source, partial)
    elif source.endswith(".mp3"):
        _shrink_sound(source, partial)
    elif source.lower().endswith((".ttf", ".otf")):
        _shrink_font(source, partial)
    else:
        return source
    os.replace(partial, target)
    return target


def shrink_all(sources, cache_dir, jobs=4):
    """Source path -> the path of its shrunk copy (the source itself when unchanged)."""
    os.makedirs(cache_dir, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda s: _shrunk(s, cache_dir), sources))
    # What no asset of this build uses (older versions, another recipe) goes.
    used = {os.path.basename(r) for r in results}
    for name in os.listdir(cache_dir):
        if name not in used:
            os.remove(os.path.join(cache_dir, name))
    return dict(zip(sources, results))
