#!/usr/bin/env python3
"""Generates the tutorial's shared assets: the "Guide" sprite atlas (a small PNG of flat shapes), the dimming
material, the presenter template every guide canvas carries, and the base tour's callout.

    python3 scripts/make_guide_assets.py          # writes the files
    python3 scripts/make_guide_assets.py --check  # fails when a committed file differs from what the script makes

Presenter layout (720 x 1280 reference): the panel stretches over its canvas; its first child "Content" holds, in
drawing order, the full-screen "Mask" (the dimming material), "ClickThrough" (the invisible rectangle laid over the
hole, with the pulsing "Hand" as its child, so the hand follows the hole), "TextBox" with its "Text", and the two
dialog portraits. The text box's anchors put (0, 0) in the lower third of the screen.
"""
import json
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# name: (x, y, w, h) in the atlas texture (origin top-left, as the other atlases give it).
SPRITES = {
    "hand": (0, 0, 64, 64),
    "arrow": (64, 0, 64, 64),
    "ring": (128, 0, 64, 64),
    "portrait_leader": (192, 0, 64, 64),
    "portrait_adviser": (0, 64, 64, 64),
    "callout_frame": (64, 64, 96, 48),
    "textbox_frame": (160, 64, 96, 48),
}
TEX_W, TEX_H = 256, 128


def texture():
    px = [[(0, 0, 0, 0)] * TEX_W for _ in range(TEX_H)]

    def put(x, y, c):
        if 0 <= x < TEX_W and 0 <= y < TEX_H:
            px[y][x] = c

    def cell(name):
        return SPRITES[name]

    # hand: a round palm with a raised finger
    x0, y0, w, h = cell("hand")
    for y in range(h):
        for x in range(w):
            dx, dy = x - 32, y - 42
            palm = dx * dx + dy * dy <= 16 * 16
            finger = 26 <= x <= 37 and 6 <= y <= 42
            if palm or finger:
                put(x0 + x, y0 + y, (255, 224, 189, 255))
    # arrow: a downward triangle on a shaft
    x0, y0, w, h = cell("arrow")
    for y in range(h):
        for x in range(w):
            shaft = 26 <= x <= 37 and 4 <= y < 34
            head = y >= 34 and abs(x - 32) <= (60 - y)
            if shaft or head:
                put(x0 + x, y0 + y, (255, 200, 40, 255))
    # ring: a highlight circle
    x0, y0, w, h = cell("ring")
    for y in range(h):
        for x in range(w):
            d = (x - 32) ** 2 + (y - 32) ** 2
            if 24 * 24 <= d <= 30 * 30:
                put(x0 + x, y0 + y, (255, 255, 120, 255))
    # portraits: a head and shoulders, blue for the leader, green for the adviser
    for name, colour in (("portrait_leader", (70, 120, 220, 255)), ("portrait_adviser", (60, 170, 90, 255))):
        x0, y0, w, h = cell(name)
        for y in range(h):
            for x in range(w):
                head = (x - 32) ** 2 + (y - 22) ** 2 <= 13 * 13
                body = y >= 40 and (x - 32) ** 2 + (y - 64) ** 2 <= 28 * 28
                if head or body:
                    put(x0 + x, y0 + y, colour)
    # frames: a light panel with a darker border
    for name in ("callout_frame", "textbox_frame"):
        x0, y0, w, h = cell(name)
        for y in range(h):
            for x in range(w):
                border = x < 3 or y < 3 or x >= w - 3 or y >= h - 3
                put(x0 + x, y0 + y, (90, 60, 30, 255) if border else (250, 240, 215, 235))
    return px


def png(px):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", TEX_W, TEX_H, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), size=(0, 0), pos=(0, 0)):
    return {"type": "UIRect", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                         "sizeDelta": list(size), "anchoredPosition": list(pos)}}


STRETCH = dict(anchor_min=(0, 0), anchor_max=(1, 1))


def image(sprite=None, color=(1, 1, 1, 1), catches=True, material=None):
    fields = {"color": list(color), "catchesInput": catches}
    if sprite:
        fields["atlas"] = {"$asset": "Atlases/Guide"}
        fields["sprite"] = sprite
    if material:
        fields["material"] = {"$asset": material}
    return {"type": "UIImage", "fields": fields}


def text(size=30, color=(0.2, 0.13, 0.05, 1)):
    return {"type": "UIText", "fields": {"text": "", "font": {"$asset": "UI/Fonts/Main"}, "fontSize": size,
                                         "alignment": 4, "color": list(color)}}


def presenter():
    content = {
        "name": "Content",
        "components": [rect(**STRETCH)],
        "children": [
            {"name": "Mask", "components": [rect(**STRETCH), image(color=(0, 0, 0, 0.7), material="Materials/GuideMask")]},
            {"name": "ClickThrough",
             "components": [rect(size=(100, 100)), image(color=(1, 1, 1, 0)), {"type": "GuideClickThrough"}],
             "children": [{"name": "Hand", "components": [rect(size=(64, 64), pos=(30, -40)), image("hand"),
                                                            {"type": "ScaleUpAndDown"}]}]},
            {"name": "TextBox",
             "components": [rect(anchor_min=(0.5, 0.33), anchor_max=(0.5, 0.33), size=(560, 160)),
                            image("textbox_frame", catches=False)],
             "children": [{"name": "Text", "components": [rect(**STRETCH), text()]}]},
            {"name": "左边图像",
             "components": [rect(anchor_min=(0, 0.33), anchor_max=(0, 0.33), size=(160, 160), pos=(100, 160)),
                            image("portrait_leader", catches=False)]},
            {"name": "右边图像",
             "components": [rect(anchor_min=(1, 0.33), anchor_max=(1, 0.33), size=(160, 160), pos=(-100, 160)),
                            image("portrait_adviser", catches=False)]},
        ],
    }
    return {
        "type": "Template",
        "root": {
            "name": "Presenter",
            "components": [
                rect(**STRETCH),
                {"type": "FocusItem", "fields": {"clickThrough": {"$ref": "Content/ClickThrough", "component": "GuideClickThrough"},
                                                 "mask": {"$ref": "Content/Mask"},
                                                 "maskMaterial": {"$asset": "Materials/GuideMask"}}},
                {"type": "ScriptGuidePresenter", "fields": {"presenter": {"$ref": "", "component": "GuidePresenter"},
                                                            "左边图像": {"$ref": "Content/左边图像"},
                                                            "右边图像": {"$ref": "Content/右边图像"}}},
                {"type": "GuidePresenter", "fields": {"textContainer": {"$ref": "Content/TextBox", "component": "UIRect"},
                                                      "text": {"$ref": "Content/TextBox/Text", "component": "UIText"},
                                                      "hand": {"$ref": "Content/ClickThrough/Hand", "component": "UIRect"},
                                                      "presenterId": "Main"}},
            ],
            "children": [content],
        },
    }


def callout():
    return {
        "type": "Template",
        "root": {
            "name": "BaseCallout",
            "components": [{"type": "UICanvas", "fields": {"renderMode": 2}}, rect(size=(6, 2))],
            "scale": [1, 1, 1],
            "children": [
                {"name": "Frame", "components": [rect(**STRETCH), image("callout_frame", catches=False)],
                 "children": [{"name": "Text", "components": [rect(**STRETCH), text(size=1)]}]},
            ],
        },
    }


def material():
    return {"type": "Material", "shader": "UI/FocusMask", "colors": {"_Color": [0, 0, 0, 0.7]},
            "vectors": {"_Center": [0, 0, 0, 0]}, "floats": {"_Width": 0, "_Height": 0}}


def atlas():
    return {"type": "SpriteAtlas", "texture": "Textures/Guide.png",
            "sprites": {k: list(v) for k, v in SPRITES.items()}}


def outputs():
    dump = lambda obj: (json.dumps(obj, ensure_ascii=False, indent=1) + "\n").encode("utf-8")
    return {
        "Textures/Guide.png": png(texture()),
        "Atlases/Guide.json": dump(atlas()),
        "Materials/GuideMask.json": dump(material()),
        "UI/Guide/Presenter.json": dump(presenter()),
        "UI/Guide/BaseCallout.json": dump(callout()),
    }


def main(argv):
    check = "--check" in argv
    bad = []
    for rel, data in outputs().items():
        path = os.path.join(ROOT, rel)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                bad.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if bad:
        print("make_guide_assets: differs from the script: " + ", ".join(bad), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
