#!/usr/bin/env python3
"""Places the tutorial into the screen layouts: the surviving "Guide" object with both managers, the guide canvas
with its presenters above every other canvas, and the GuideTrigger of every step on the element it points at.

The layouts themselves are written by other scripts (scripts/make_screens.py, scripts/make_levels.py ...); this is
a pass over their output, so run it after them. It is idempotent: objects it owns are replaced by name, and on each
element the triggers of the steps it places are replaced in place (in the order below).

    python3 scripts/place_guides.py          # rewrites the layouts that need it
    python3 scripts/place_guides.py --check  # fails when a layout lacks the placement or an element is missing

A layout file that does not exist yet is skipped (its page comes later); an element missing from an existing layout
is an error.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_guide_assets  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Layout file -> element path (from a root object, by names) -> step ids, in trigger order.
TRIGGERS = {
    "Scenes/DemoMain.json": {
        # The lobby's main view: the chapters' dialogs (no custom view).
        "MenuCanvas/MainView": [10101, 30001, 40001, 50001, 60001],
        "MenuCanvas/MainView/Fight": [101, 300, 4006, 5007, 6004],
        "MenuCanvas/TabBar/Function_Soldier": [400, 500],
        "MenuCanvas/TabBar/Function_Main": [4005, 5006, 6003],
        "MenuCanvas/TabBar/Function_Hero": [600],
        "MenuCanvas/TabBar/Function_Store": [7500],
    },
    # The fragment-progress popup's back button.
    "UI/Popups/ProgressPopup.json": {"Container/Back": [5000, 6000]},
}

# Layout file -> objects this script owns at the scene's root.
OWNED = {
    "Scenes/DemoMain.json": lambda: [guide_object(), guide_canvas(["Main", "Popup"])],
}


def guide_object():
    # The first GuideManager marks this object to survive scene loads; the copies of later loads remove themselves.
    return {"name": "Guide", "components": [{"type": "GuideManager"}, {"type": "UserGuideManager"}]}


def rebase(value, prefix):
    """Template references are paths from the template's root; in a scene they start at the scene root object."""
    if isinstance(value, dict):
        if "$ref" in value:
            value = dict(value)
            value["$ref"] = prefix + ("/" + value["$ref"] if value["$ref"] else "")
            return value
        return {k: rebase(v, prefix) for k, v in value.items()}
    if isinstance(value, list):
        return [rebase(v, prefix) for v in value]
    return value


def presenter(pid, canvas="GuideCanvas"):
    root = copy.deepcopy(make_guide_assets.presenter()["root"])
    root["name"] = pid

    def fix(o):
        for c in o.get("components", []):
            if "fields" in c:
                c["fields"] = rebase(c["fields"], pid)
        for ch in o.get("children", []):
            fix(ch)

    fix(root)
    for c in root["components"]:
        if c["type"] == "GuidePresenter":
            c["fields"]["presenterId"] = pid
    return root


def guide_canvas(ids):
    # An overlay above the popup canvas (100), so a focus on a popup's button goes through the hole.
    return {"name": "GuideCanvas",
            "components": [{"type": "UICanvas", "fields": {"renderMode": 0, "sortingOrder": 200}},
                           {"type": "UIScaler", "fields": {"match": 1}}],
            "children": [presenter(i) for i in ids]}


def find(roots, path):
    names = path.split("/")
    level = roots
    node = None
    for n in names:
        node = next((o for o in level if o.get("name") == n), None)
        if node is None:
            return None
        level = node.get("children", [])
    return node


def place(rel, doc):
    """Applies the placement to one parsed layout; returns the list of missing element paths."""
    roots = doc["objects"] if doc.get("type") == "Scene" else [doc["root"]]
    missing = []
    if rel in OWNED:
        for obj in OWNED[rel]():
            i = next((k for k, o in enumerate(roots) if o.get("name") == obj["name"]), None)
            if i is None:
                roots.append(obj)
            else:
                roots[i] = obj
    for path, ids in TRIGGERS.get(rel, {}).items():
        # A template's element paths start below its root.
        node = find(roots, path) if doc.get("type") == "Scene" else find(roots[0].get("children", []), path)
        if node is None:
            missing.append(path)
            continue
        comps = node.setdefault("components", [])
        placed = set(ids)
        comps[:] = [c for c in comps
                    if not (c.get("type") == "GuideTrigger" and c.get("fields", {}).get("guidId") in placed)]
        comps.extend({"type": "GuideTrigger", "fields": {"guidId": i}} for i in ids)
    return missing


def dump(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main(argv):
    check = "--check" in argv
    problems = []
    for rel in sorted(set(TRIGGERS) | set(OWNED)):
        full = os.path.join(ROOT, rel)
        if not os.path.exists(full):
            continue
        with open(full, encoding="utf-8") as f:
            text = f.read()
        doc = json.loads(text)
        missing = place(rel, doc)
        problems += [f"{rel}: no element {p}" for p in missing]
        out = dump(doc)
        if check:
            if json.loads(out) != json.loads(text):
                problems.append(f"{rel}: the guide placement is not applied (run scripts/place_guides.py)")
        elif out != text:
            with open(full, "w", encoding="utf-8") as f:
                f.write(out)
    for p in problems:
        print("place_guides: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
