"""The page's first frame places a layout's elements as the game does when the visible
height differs from 720 (web/build/boot_screen.py), for the rules the main menu's layout
does not use today: each case is an element of a small layout, its box evaluated on a
screen whose visible height is 960 design points (4:3) and on one of 720.

usage: python3 tests/web/boot_screen_layout_test.py   (run by tests/web/web_test.js)
"""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "build"))
import boot_screen  # noqa: E402


def at(length, visible_height, u=1.0):
    """A Length in CSS pixels on a screen of u pixels per point and that visible height."""
    return length.a * u + length.b * visible_height * u


def placed(raw, width=0, height=0, visible_height=720):
    e = boot_screen.Element(0, raw)
    e.width, e.height = width, height
    x, y, w, h = e.place()
    return at(x, visible_height), at(y, visible_height), at(w, visible_height), at(h, visible_height)


class HeightRules(unittest.TestCase):
    def test_positions_follow_the_visible_height(self):
        # (element keys, expected distance of the anchor from the top edge at 720 and at 960)
        cases = [
            ({"pos": "100,50"}, 50, 50 + 240),                       # keeps its distance to the bottom
            ({"pos": "100 50", "addPos": True}, 50, 50),             # ... to the top
            ({"pos": "100,50", "halfAddPos": True}, 50, 50 + 120),   # ... to the middle
            ({"pos": "100,50", "addPos": "true", "halfAddPos": True}, 50, 50),  # addPos wins
        ]
        for keys, at_720, at_960 in cases:
            raw = dict(keys, type=0)
            with self.subTest(keys=keys):
                self.assertAlmostEqual(placed(raw, visible_height=720)[1], at_720)
                self.assertAlmostEqual(placed(raw, visible_height=960)[1], at_960)
                self.assertAlmostEqual(placed(raw, visible_height=960)[0], 100)

    def test_scale_pos_scales_the_distance_to_the_bottom(self):
        # The game's rule, bottom up: y * c - h * (c * s - 1); y 360 from the top is 360
        # from the bottom, a widget 100 high at scale 1, c = 4/3.
        c = 960 / 720
        bottom_up = 360 * c - 100 * (c - 1)
        _, top, _, _ = placed({"type": 0, "pos": "0,360", "scalePos": True}, 100, 100, 960)
        self.assertAlmostEqual(top, 960 - bottom_up)

    def test_scale_size_stretches_the_height_only(self):
        _, _, w, h = placed({"type": 0, "pos": "0,0", "scaleSize": True, "scale": "0.5"}, 200, 100, 960)
        self.assertAlmostEqual(w, 100)
        self.assertAlmostEqual(h, 50 * 960 / 720)

    def test_bad_positions_name_the_element(self):
        for pos in ("640", "640,", "x,360", "640,,360"):
            with self.subTest(pos=pos):
                with self.assertRaisesRegex(boot_screen.BootScreenError, "element 0 .*'pos'"):
                    boot_screen.Element(0, {"type": 0, "name": "bg", "pos": pos})


class PenPositions(unittest.TestCase):
    def test_advances_are_whole_pixels_and_kerning_is_added(self):
        face = boot_screen.Face.__new__(boot_screen.Face)
        face.units = 1000
        face.glyphs = {ord("A"): "A", ord("V"): "V"}
        face.advances = {"A": 655, "V": 610}
        face.kerning = {("A", "V"): -70}
        # At 10 px: A advances 6.55 -> 7 px, the pair pulls V back 0.7 px: 7 - 0.7 -> 6.
        xs, width = face.pen_positions("AVA", 10)
        self.assertEqual(xs, [0, 6, 12])
        self.assertEqual(width, 12 + 7)


if __name__ == "__main__":
    unittest.main()
