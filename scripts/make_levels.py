#!/usr/bin/env python3
"""Generates the battle level resources under assets/: the level root, the border, the four arenas, the four
ordinary obstacle blocks with their mesh, texture and materials, the nav-mesh bake source and data asset, and the
landing burst of the draw canvases.

The shipped layouts all give a 16 x 30 field (drawing areas of 12 rows, an obstacle block of 4 rows and the two empty
rows between), so an arena sits at world (8, 0, 15) and its base points at local (0, 0, -17) and (0, 0, 17).

    python3 scripts/make_levels.py          # writes the files
    python3 scripts/make_levels.py --check  # fails when a committed file differs from what the script makes
The nav mesh itself is baked from Levels/LevelNavMesh/BakeSource by qf_navbake (see CMakeLists.txt).
"""
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_meshes import Mesh  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
GROUND, OBSTACLE = 19, 20
FIELD_W, FIELD_D = 16, 30          # the field of the shipped layouts, in cells of 1
ARENA_AT = [FIELD_W / 2, 0, FIELD_D / 2]
BASE_Z = 17                        # base points 2 cells behind each drawing area
FLOOR = [FIELD_W + 8, FIELD_D + 2 * BASE_Z - FIELD_D + 12]  # the field, both bases and a margin
BLOCK = [2, 1.5, 0.5]
ARENA_COLOURS = [[0.45, 0.62, 0.35, 1], [0.70, 0.58, 0.38, 1], [0.40, 0.55, 0.60, 1], [0.55, 0.45, 0.62, 1]]
BLOCK_COLOURS = [[0.55, 0.50, 0.45, 1], [0.62, 0.45, 0.30, 1], [0.45, 0.50, 0.58, 1], [0.50, 0.42, 0.55, 1]]


def template(root):
    return {"type": "Template", "root": root}


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def png(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def block_mesh():
    m = Mesh()
    m.box(0, BLOCK[1] / 2, 0, *BLOCK)
    return m.doc()


def floor_mesh():
    m = Mesh()
    hx, hz = FLOOR[0] / 2, FLOOR[1] / 2
    m.face([(-hx, 0, -hz), (-hx, 0, hz), (hx, 0, hz), (hx, 0, -hz)])
    return m.doc()


def floor(name, material):
    return {"name": name, "layer": GROUND, "components": [
        comp("BoxCollider", size=[FLOOR[0], 1, FLOOR[1]], center=[0, -0.5, 0]),
        comp("MeshHolder", mesh={"$asset": "Levels/Meshes/Floor"}),
        comp("MeshDrawer", materials=[{"$asset": material}]),
    ]}


def arena(i):
    root = floor("Arena%d" % i, "Materials/Levels/Arena%d" % i)
    root["components"].append(comp("LevelInfo", basePositions=[{"$ref": "Base0"}, {"$ref": "Base1"}]))
    root["children"] = [{"name": "Base0", "pos": [0, 0, -BASE_Z]}, {"name": "Base1", "pos": [0, 0, BASE_Z]}]
    return template(root)


def obstacle(i):
    centre = [0, BLOCK[1] / 2, 0]
    return template({"name": "Obstacle%d" % i, "layer": OBSTACLE, "components": [
        comp("MeshHolder", mesh={"$asset": "Levels/Meshes/Block"}),
        comp("MeshDrawer", materials=[{"$asset": "Materials/Levels/Obstacle%d" % i}]),
        comp("BoxCollider", size=BLOCK, center=centre),
        comp("RigidBody", mass=1, useGravity=False, freezePosX=True, freezePosY=True, freezePosZ=True,
             freezeRotX=True, freezeRotY=True, freezeRotZ=True),
        comp("NavObstacle", shape=0, center=centre, size=BLOCK, carve=True),
    ]})


def border():
    t = 0.02  # wall thickness on the 1 x 1 footprint; the builder scales it by the field's size
    walls = [("West", [0, 0.5, 0.5], [t, 1, 1]), ("East", [1, 0.5, 0.5], [t, 1, 1]),
             ("South", [0.5, 0.5, 0], [1, 1, t]), ("North", [0.5, 0.5, 1], [1, 1, t])]
    return template({"name": "Border1", "children": [
        {"name": n, "layer": OBSTACLE, "components": [comp("BoxCollider", center=c, size=s)]} for n, c, s in walls]})


def material(colour, texture=None):
    m = {"type": "Material", "shader": "unit/side", "colors": {"_BaseColor": colour}}
    if texture:
        m["textures"] = {"_MainTex": texture}
    return m


def fall_effect():
    return template({"name": "effect_Fall", "components": [
        comp("ParticleEmitter", duration=0.3, loop=False, startLifetime=0.3, startSpeed=2.0, startSize=0.2,
             rate=0, bursts=[{"at": 0, "count": 12}], maxParticles=12, playOnEnable=True, stopAction="None"),
    ]})


def files():
    out = {
        "Levels/LevelRoot.json": template({"name": "LevelRoot"}),
        "Levels/Border/Border1.json": border(),
        "Levels/LevelNavMesh/BakeSource.json": template(dict(floor("BakeSource", "Materials/Levels/Arena1"),
                                                             pos=ARENA_AT)),
        "Levels/LevelNavMesh/NavMesh.json": {"type": "NavMeshData",
                                             "fields": {"file": "Levels/LevelNavMesh/NavMesh.navbin"}},
        "Levels/Meshes/Block.json": block_mesh(),
        "Levels/Meshes/Floor.json": floor_mesh(),
        "Effects/effect_Fall.json": fall_effect(),
    }
    for i in range(1, 5):
        out["Levels/Arena/Arena%d.json" % i] = arena(i)
        out["Levels/Obstacles/Obstacle%d.json" % i] = obstacle(i)
        out["Materials/Levels/Arena%d.json" % i] = material(ARENA_COLOURS[i - 1])
        out["Materials/Levels/Obstacle%d.json" % i] = material(BLOCK_COLOURS[i - 1], "Textures/Levels/Block.png")
    texts = {k: (json.dumps(v, ensure_ascii=False, indent=1) + "\n").encode("utf-8") for k, v in out.items()}
    texts["Textures/Levels/Block.png"] = png(8, 8, lambda x, y: (200, 200, 200, 255) if (x + y) % 4 else
                                             (150, 150, 150, 255))
    return texts


def main():
    check = "--check" in sys.argv[1:]
    bad = []
    for rel, data in sorted(files().items()):
        path = os.path.join(ROOT, rel)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        bad.append(rel)
            except FileNotFoundError:
                bad.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if bad:
        print("make_levels: differs from the script: " + ", ".join(bad), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
