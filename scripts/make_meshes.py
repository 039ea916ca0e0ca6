#!/usr/bin/env python3
"""Generates the placeholder low-poly meshes under assets/Meshes/ (flat-shaded, one sub-mesh, y up, feet at y=0).

Each family has its own silhouette so a player can tell them apart: soldiers are small prisms with a head and a
kind-specific part, heroes taller with a cape, bosses twice a soldier's size with horns, bases are towers with a
roof, traps are low and wide, projectiles tiny. Colours come from the side materials, not from the meshes.

    python3 scripts/make_meshes.py          # writes the files
    python3 scripts/make_meshes.py --check  # fails when a committed file differs from what the script makes
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Meshes")


class Mesh:
    def __init__(self):
        self.v, self.n, self.uv, self.i = [], [], [], []

    def face(self, pts):
        """A flat convex polygon (counter-clockwise seen from outside)."""
        a, b, c = pts[0], pts[1], pts[2]
        u = [b[k] - a[k] for k in range(3)]
        w = [c[k] - a[k] for k in range(3)]
        nrm = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        ln = math.sqrt(sum(x * x for x in nrm)) or 1.0
        nrm = [x / ln for x in nrm]
        base = len(self.v)
        for k, p in enumerate(pts):
            self.v.append(list(p))
            self.n.append(nrm)
            ang = 2 * math.pi * k / len(pts)
            self.uv.append([0.5 + 0.5 * math.cos(ang), 0.5 + 0.5 * math.sin(ang)])
        for k in range(1, len(pts) - 1):
            self.i += [base, base + k, base + k + 1]

    def box(self, cx, cy, cz, sx, sy, sz):
        x0, x1, y0, y1, z0, z1 = cx - sx / 2, cx + sx / 2, cy - sy / 2, cy + sy / 2, cz - sz / 2, cz + sz / 2
        self.face([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)])
        self.face([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)])
        self.face([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)])
        self.face([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)])
        self.face([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)])
        self.face([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)])

    def prism(self, cx, cz, y0, y1, r, sides, top_r=None):
        """An upright prism (or frustum, or pyramid with top_r 0) around (cx, cz)."""
        top_r = r if top_r is None else top_r
        ring = [(math.cos(2 * math.pi * k / sides), math.sin(2 * math.pi * k / sides)) for k in range(sides)]
        for k in range(sides):
            a, b = ring[k], ring[(k + 1) % sides]
            pts = [(cx + r * a[0], y0, cz + r * a[1]), (cx + r * b[0], y0, cz + r * b[1])]
            if top_r > 0:
                pts += [(cx + top_r * b[0], y1, cz + top_r * b[1]), (cx + top_r * a[0], y1, cz + top_r * a[1])]
            else:
                pts += [(cx, y1, cz)]
            self.face(pts[::-1])  # outward normals
        if top_r > 0:
            self.face([(cx + top_r * a[0], y1, cz + top_r * a[1]) for a in reversed(ring)])
        self.face([(cx + r * a[0], y0, cz + r * a[1]) for a in ring])

    def doc(self):
        rnd = lambda xs: [round(x, 3) + 0.0 for x in xs]
        return {"type": "Mesh", "vertices": [rnd(p) for p in self.v], "normals": [rnd(p) for p in self.n],
                "uv": [rnd(p) for p in self.uv], "subMeshes": [self.i]}


def soldier(part):
    m = Mesh()
    m.prism(0, 0, 0, 0.7, 0.28, 6, 0.22)   # body
    m.prism(0, 0, 0.7, 0.95, 0.16, 6)      # head
    part(m)
    return m


# Each soldier kind's own part: a weapon, mount or load that changes its outline.
SOLDIER_PARTS = {
    "Infantry": lambda m: m.box(0.3, 0.5, 0.1, 0.08, 0.6, 0.08),            # sword up
    "Archer": lambda m: m.box(0.3, 0.5, 0, 0.05, 0.8, 0.3),                 # bow
    "Calvary": lambda m: m.box(0, 0.25, 0, 0.4, 0.35, 1.0),                 # horse
    "Catapult": lambda m: (m.box(0, 0.15, 0, 0.7, 0.3, 0.9), m.box(0, 0.6, -0.3, 0.08, 0.08, 0.9)),
    "Suicide": lambda m: m.prism(0, 0.3, 0.3, 0.6, 0.18, 8),                # barrel
    "IronFist": lambda m: (m.box(0.35, 0.45, 0.1, 0.2, 0.2, 0.2), m.box(-0.35, 0.45, 0.1, 0.2, 0.2, 0.2)),
    "Rocket": lambda m: m.prism(0, -0.3, 0.2, 1.0, 0.1, 6, 0),              # rocket on the back
    "Pirate": lambda m: m.box(0, 1.0, 0, 0.5, 0.06, 0.2),                   # hat brim
    "Berserker": lambda m: (m.box(0.35, 0.6, 0.1, 0.06, 0.5, 0.3), m.box(-0.35, 0.6, 0.1, 0.06, 0.5, 0.3)),
    "FireDragon": lambda m: (m.box(0, 0.55, 0, 1.2, 0.05, 0.4), m.box(0, 0.8, 0.35, 0.15, 0.15, 0.3)),  # wings, snout
}

HEROES = ["Brannoc", "Ostrel", "Tavish", "Merrowin", "Ysolde"]


def hero(k):
    m = Mesh()
    m.prism(0, 0, 0, 0.95, 0.32, 8, 0.25)
    m.prism(0, 0, 0.95, 1.25, 0.18, 8)
    m.box(0, 0.6, -0.3, 0.55, 0.9, 0.05)                          # cape
    m.prism(0, 0, 1.25, 1.45 + 0.05 * k, 0.14, 3 + k, 0)           # a crest of its own
    return m


def boss(horns):
    m = Mesh()
    m.prism(0, 0, 0, 1.4, 0.6, 8, 0.45)
    m.prism(0, 0, 1.4, 1.9, 0.32, 8)
    for s in (-1, 1):
        m.prism(0.25 * s, 0, 1.8, 1.8 + 0.3 * horns, 0.08, 4, 0)
    m.box(0.7, 0.8, 0.2, 0.15, 1.2, 0.15)                         # club
    return m


def base(flag):
    m = Mesh()
    m.box(0, 0.6, 0, 2.4, 1.2, 2.4)                               # wall
    m.prism(0, 0, 1.2, 2.6, 0.6, 8)                               # tower
    m.prism(0, 0, 2.6, 3.3, 0.8, 8, 0)                            # roof
    m.box(0, 3.3 + 0.25 * flag, 0.1, 0.05, 0.5 * flag, 0.3)       # flag pole
    return m


def saw():
    m = Mesh()
    m.prism(0, 0, 0.05, 0.15, 0.8, 12)
    for k in range(12):                                            # teeth
        a = 2 * math.pi * k / 12
        m.box(0.85 * math.cos(a), 0.1, 0.85 * math.sin(a), 0.12, 0.1, 0.12)
    return m


def spring_board():
    m = Mesh()
    m.box(0, 0.05, 0, 1.2, 0.1, 1.2)
    m.prism(0, 0, 0.1, 0.3, 0.15, 6)
    m.box(0, 0.35, 0, 1.0, 0.08, 1.0)
    return m


def hook():
    m = Mesh()
    m.box(0, 0.8, 0, 0.12, 1.6, 0.12)
    m.box(0.2, 0.1, 0, 0.4, 0.1, 0.12)
    m.box(0.4, 0.25, 0, 0.1, 0.3, 0.12)
    return m


def arrow():
    m = Mesh()
    m.box(0, 0, 0, 0.04, 0.04, 0.7)
    m.prism(0, 0, 0, 0.12, 0.06, 4, 0)
    return m


def stone():
    m = Mesh()
    top, bottom = (0, 0.2, 0), (0, -0.2, 0)
    ring = [(0.2, 0, 0), (0, 0, 0.2), (-0.2, 0, 0), (0, 0, -0.2)]
    for k in range(4):
        a, b = ring[k], ring[(k + 1) % 4]
        m.face([a, top, b])
        m.face([a, b, bottom])
    return m


def all_meshes():
    out = {}
    for name, part in SOLDIER_PARTS.items():
        out["Units/" + name] = soldier(part)
    for k, name in enumerate(HEROES):
        out["Heroes/" + name] = hero(k)
    out["Units/TempBoss"] = boss(1)
    out["Units/TempBoss0"] = boss(2)
    for k, name in enumerate(["BasePurple1", "BaseOrange1", "BaseGreen1"]):
        out["Bases/" + name] = base(k + 1)
    out["Traps/Saw"] = saw()
    out["Traps/SpringBoard"] = spring_board()
    out["Traps/Hook"] = hook()
    out["Projectiles/Arrow"] = arrow()
    out["Projectiles/Stone"] = stone()
    return out


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, mesh in sorted(all_meshes().items()):
        path = os.path.join(OUT, name + ".json")
        text = json.dumps(mesh.doc(), separators=(",", ":")) + "\n"
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except OSError:
                stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        print("make_meshes: out of date (run scripts/make_meshes.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
