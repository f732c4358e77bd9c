#!/usr/bin/env python3
"""Writes the browser build's page into the build folder, from the linked game
(kunoichi.js, .wasm, .worker.js), the page files (web/page) and the assets.

- The assets are shrunk (shrink.py) and put in packs (packs.py), each file named by its
  content: packs/<name>-<hash>.pack. A pack is "KPK1", the length of its index (4 bytes,
  little-endian), the index (JSON: [[path, bytes], ...], or [path, 0, target] for a link
  to another file) and the files one after another.
- index.html gets the page's own first frame written in (boot_screen.py): the main menu
  as the game first draws it, shown while the code downloads; its large pictures are
  files of their own (boot-screen/).
- build.js tells the page the build's identity and its packs; packs/index.txt (inside the
  boot pack) tells the game which files are still to come, and in which pack.
- sw.js, the service worker, gets the build's identity and the files it caches up front.
- Every file the page loads gets a Brotli (.br) and a gzip (.gz) copy beside it.
- serve.json lists those files: scripts/serve-web serves them and nothing else.

usage: make_page.py --assets DIR --font FILE --page DIR --worker-template FILE --out DIR
                    --cache DIR --version TEXT
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys

# The build writes nothing into the source tree, compiled helpers included.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boot_screen  # noqa: E402
import packs as packrules  # noqa: E402
import shrink  # noqa: E402

CODE_FILES = ("kunoichi.js", "kunoichi.wasm", "kunoichi.worker.js")
PACK_MAGIC = b"KPK1"
INDEX_PATH = "/packs/index.txt"
# What the service worker stores at its install: enough to start offline. The other
# packs are stored by the page as it fetches them.
UP_FRONT_PACKS = ("boot",)


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def write_if_changed(path, data):
    """Leaves an unchanged file alone, so its time stamp tells nothing was rebuilt."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


class Link(str):
    """A pack entry that names another file of the file system instead of bytes."""


def pack_bytes(entries):
    """entries: [(fs path, bytes or Link)] -> the pack."""
    index = json.dumps([[path, 0, str(data)] if isinstance(data, Link) else [path, len(data)]
                        for path, data in entries], separators=(",", ":")).encode()
    return b"".join([PACK_MAGIC, struct.pack("<I", len(index)), index] +
                    [data for _, data in entries if not isinstance(data, Link)])


def build_packs(args):
    assigned = packrules.assign(args.assets)
    sources = sorted({os.path.join(args.assets, p) for paths in assigned.values() for p in paths} | {args.font})
    shrunk = shrink.shrink_all(sources, args.cache)
    contents = {}
    for name, paths in assigned.items():
        entries = []
        for rel in paths:
            with open(shrunk[os.path.join(args.assets, rel)], "rb") as f:
                entries.append((packrules.ASSET_ROOT + "/" + rel, f.read()))
        contents[name] = entries
    args.shrunk = lambda rel: shrunk[os.path.join(args.assets, rel)]
    with open(shrunk[args.font], "rb") as f:
        font = f.read()
    # The page's default font is usually the game's own face: then it is a link to that
    # file rather than a second copy in the first download.
    same = [path for path, data in contents["boot"] if data == font]
    contents["boot"].append((packrules.FONT_PATH, Link(same[0]) if same else font))
    # Which files the later packs bring, for folder listings made before they arrive.
    lines = ["%s\t%d\t%s" % (name, len(data), path)
             for name, entries in contents.items() if name != "boot" for path, data in entries]
    contents["boot"].append((INDEX_PATH, ("\n".join(lines) + "\n").encode()))
    return contents


def compress(path):
    """Writes path.br and path.gz beside path (deterministic: no names or times inside)."""
    if all(os.path.exists(path + ext) and os.path.getmtime(path + ext) >= os.path.getmtime(path) for ext in (".br", ".gz")):
        return os.path.getsize(path), os.path.getsize(path + ".br"), os.path.getsize(path + ".gz")
    with open(path, "rb") as f:
        data = f.read()
    br = subprocess.run(["brotli", "-q", "11", "-c", path], stdout=subprocess.PIPE, check=True).stdout
    write_if_changed(path + ".br", br)
    write_if_changed(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
    return len(data), len(br), os.path.getsize(path + ".gz")


def write_pictures(out, pictures):
    """The first frame's own picture files; those of earlier builds go."""
    folder = os.path.join(out, boot_screen.FILE_DIR)
    os.makedirs(folder, exist_ok=True)
    for rel, data in pictures.items():
        write_if_changed(os.path.join(out, rel), data)
    keep = {os.path.basename(rel) for rel in pictures}
    for old in os.listdir(folder):
        if old.split(".png")[0] + ".png" not in keep:
            os.remove(os.path.join(folder, old))
    return sorted(pictures)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--page", required=True, help="the page's own files (web/page)")
    parser.add_argument("--worker-template", required=True, help="the service worker (web/service_worker.js)")
    parser.add_argument("--out", required=True, help="the build folder, where kunoichi.js was linked")
    parser.add_argument("--cache", required=True, help="where shrunk assets are kept between builds")
    parser.add_argument("--version", required=True, help="the game's version, which its main menu shows")
    args = parser.parse_args()
    out = args.out

    try:
        contents = build_packs(args)
    except (packrules.PackError, shrink.ShrinkError, OSError) as e:
        sys.exit("make_page: %s" % e)

    served = []  # paths relative to out, as the page asks for them
    pack_dir = os.path.join(out, "packs")
    os.makedirs(pack_dir, exist_ok=True)
    table = {}
    for name, entries in contents.items():
        data = pack_bytes(entries)
        rel = "packs/%s-%s.pack" % (name, sha256(data)[:16])
        write_if_changed(os.path.join(out, rel), data)
        table[name] = {"url": rel, "bytes": len(data), "files": len(entries)}
        served.append(rel)
    # Packs of earlier builds would be served (and cached) by nobody; they go.
    keep = {os.path.basename(table[n]["url"]) for n in table}
    for old in os.listdir(pack_dir):
        if old.split(".pack")[0] + ".pack" not in keep:
            os.remove(os.path.join(pack_dir, old))

    for name in sorted(os.listdir(args.page)):
        if name in boot_screen.SOURCES:
            continue  # written into index.html
        if name == "index.html":
            with open(os.path.join(args.page, name), encoding="utf-8") as f:
                page = f.read()
            try:
                page, pictures = boot_screen.write_into(page, args.page, args.assets, args.shrunk, args.version)
            except (boot_screen.BootScreenError, OSError) as e:
                sys.exit("make_page: the page's first frame: %s" % e)
            write_if_changed(os.path.join(out, name), page.encode())
            served.append(name)
            served += write_pictures(out, pictures)
            continue
        shutil.copyfile(os.path.join(args.page, name), os.path.join(out, name + ".tmp"))
        os.replace(os.path.join(out, name + ".tmp"), os.path.join(out, name))
        served.append(name)
    for name in CODE_FILES:
        if not os.path.exists(os.path.join(out, name)):
            sys.exit("make_page: %s is missing from %s: link the game first" % (name, out))
        served.append(name)

    hashes = {}
    for rel in served:
        with open(os.path.join(out, rel), "rb") as f:
            hashes[rel] = sha256(f.read())
    build_id = sha256("".join("%s %s\n" % (rel, hashes[rel]) for rel in sorted(hashes)).encode())[:16]
    page_table = {"id": build_id, "packs": table}
    build_js = ("// Written by web/build/make_page.py: this build and its asset packs.\n"
                "self.kunoichiBuild = %s;\n" % json.dumps(page_table, indent=1, sort_keys=True)).encode()
    write_if_changed(os.path.join(out, "build.js"), build_js)
    served.append("build.js")
    hashes["build.js"] = sha256(build_js)

    up_front = [rel for rel in served if not rel.startswith("packs/")] + [table[n]["url"] for n in UP_FRONT_PACKS]
    with open(args.worker_template, "rb") as f:
        worker = f.read().decode()
    worker = worker.replace("__BUILD__", json.dumps(build_id)).replace(
        "__UP_FRONT__", json.dumps({rel: hashes[rel] for rel in sorted(up_front)}, indent=1))
    write_if_changed(os.path.join(out, "sw.js"), worker.encode())
    served.append("sw.js")

    sizes = {}
    for rel in served:
        sizes[rel] = compress(os.path.join(out, rel))
    manifest = {"build": build_id, "files": sorted(served), "packs": table,
                "sizes": {rel: {"raw": s[0], "br": s[1], "gz": s[2]} for rel, s in sizes.items()}}
    write_if_changed(os.path.join(out, "serve.json"), (json.dumps(manifest, indent=1, sort_keys=True) + "\n").encode())


if __name__ == "__main__":
    main()
