"""Which pack each asset travels in.

The page streams the assets in packs, each fetched when the game first needs it (one
at a time, in the order the player needs them: web/page/packs.js):

  boot          what the first frame needs: every data file (the catalogs are read at
                launch), the fonts, the pictures of the main menu's and loading screen's layouts
                (and the dialog's, which the menu may open at once), the running ninja,
                and the page's default font
  menu-images   the rest of the menu area, a pack for each of the loading screen's phases
  menu-anims    (images/menu, anims/menu, sounds/menu but its music), fetched in that
  menu-sounds   order while the main menu's first loading bar shows: a phase starts on its
                own files while the next phase's still arrive
  music-<track> each track that is no zone's, alone (the menus': the main menu's, the
                maps', the shop's; the fight's: the bosses'), fetched as it is first
                played (the loading screens do not preload music: a track is streamed
                when played, and one asked for before its pack starts once it is in),
                or ahead after the area's files
  fight-images  the fight area (images/game, anims/game, sounds/game but its music), a
  fight-anims   pack for each phase too, fetched ahead once the menu's files are in (every
  fight-sounds  way on from the menus leads to a fight); every zone's scenery sheet is in
                fight-images (in its zone's pack it would hold the fight up behind the music)
  zone-<name>   a zone's own music (zones.plist), fetched while that zone's loading screen
                shows; the screen does not wait for it

Every asset lands in exactly one pack; a file no rule places stops the build, so a new
folder gets a home on purpose rather than by accident.
"""
import os
import plistlib

BOOT_LAYOUTS = ("Main", "Loading", "Dialog")
BOOT_EXTRAS = ("images/menu/ninja-running.plist", "images/menu/ninja-running.png")
# Widget pictures carry these endings for their other looks.
PICTURE_VARIANTS = ("", "-active", "-disabled", "-locked")
FONT_PATH = "/fonts/default.ttf"
MUSIC_PREFIX = "bgm"
MUSIC_PACK_PREFIX = "music-"
# The folders of an area, each loaded by one phase of its loading screen.
AREA_FOLDERS = ("images", "anims", "sounds")
ASSET_ROOT = "/assets"


class PackError(Exception):
    pass


def asset_files(assets_dir):
    """Every file under the asset folder, as paths relative to it with '/'."""
    out = []
    for folder, dirs, files in os.walk(assets_dir):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(folder, name), assets_dir)
            out.append(rel.replace(os.sep, "/"))
    return out


def layout_pictures(assets_dir, files, layouts):
    """Pictures under images/ that the named layouts of scenes.plist draw."""
    with open(os.path.join(assets_dir, "configs", "scenes.plist"), "rb") as f:
        scenes = plistlib.load(f)
    by_name = {os.path.basename(p): p for p in files if p.startswith("images/") and p.endswith(".png")}
    wanted = set()
    for scene in scenes:
        if scene.get("name") not in layouts:
            continue
        for element in scene.get("elements", []):
            for base in {element.get("fileName"), element.get("name")} - {None}:
                for variant in PICTURE_VARIANTS:
                    path = by_name.get(base + variant + ".png")
                    if path:
                        wanted.add(path)
    return wanted


def zone_music(assets_dir):
    """Zone name -> the music files (sounds/game/...) that zone plays."""
    with open(os.path.join(assets_dir, "configs", "zones", "zones.plist"), "rb") as f:
        zones = plistlib.load(f)
    out = {}
    for zone in zones:
        out[zone["name"]] = ["sounds/game/%s.mp3" % track for track in zone.get("sounds", [])]
    return out


def assign(assets_dir):
    """An ordered dict: pack name -> sorted list of asset paths (relative to assets/)."""
    files = asset_files(assets_dir)
    present = set(files)
    # The fight records (for --replay) are small and read before any loading screen.
    boot = {p for p in files if p.startswith(("configs/", "fonts/", "records/")) or
            (p.startswith("anims/") and p.count("/") == 1)}
    boot |= layout_pictures(assets_dir, files, BOOT_LAYOUTS)
    boot |= {p for p in BOOT_EXTRAS if p in present}
    packs = {"boot": boot}
    for area in ("menu", "fight"):
        for folder in AREA_FOLDERS:
            packs["%s-%s" % (area, folder)] = set()

    zone_of = {}
    for zone, music in zone_music(assets_dir).items():
        packs["zone-" + zone] = set()
        for path in music:
            if path not in present:
                raise PackError("zones.plist: zone %s plays %s, which is not in the assets" % (zone, path))
            zone_of[path] = "zone-" + zone
    for path in files:
        # The page's libraries carry a PNG decoder only (scripts/build-web-deps).
        if path.lower().endswith((".jpg", ".jpeg")):
            raise PackError("%s: the browser build decodes PNG pictures only; convert it to PNG" % path)
        if path in boot:
            continue
        area = path.split("/")
        if path in zone_of:
            packs[zone_of[path]].add(path)
        elif len(area) == 3 and area[0] == "sounds" and area[2].startswith(MUSIC_PREFIX):
            packs[MUSIC_PACK_PREFIX + os.path.splitext(area[2])[0]] = {path}
        elif len(area) == 3 and area[1] == "menu" and area[0] in AREA_FOLDERS:
            packs["menu-" + area[0]].add(path)
        elif len(area) == 3 and area[1] == "game" and area[0] in AREA_FOLDERS:
            packs["fight-" + area[0]].add(path)
        else:
            raise PackError("no pack takes the asset %s: give it one in web/build/packs.py" % path)
    return {name: sorted(paths) for name, paths in packs.items()}
