"""The building blocks the UI layout generators share: a layout document is plain JSON of objects with components
and children, written under assets/ with one space of indent and the text as UTF-8."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
FONT = {"$asset": "UI/Fonts/Main"}
FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def rect(size=None, pos=None, **extra):
    f = dict(extra)
    if size is not None:
        f["sizeDelta"] = list(size)
    if pos is not None:
        f["anchoredPosition"] = list(pos)
    return comp("UIRect", **f)


def node(name, components=(), children=(), active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def ref(path, component=None):
    r = {"$ref": path}
    if component:
        r["component"] = component
    return r
