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
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "ui", "guide")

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


def presenter(pid, canvas_path=""):
    """The shipped presenter's tree as a scene object; `canvas_path` is its canvas's path from the scene root object
    the references start at ("" when the canvas is that root)."""
    root = copy.deepcopy(make_guide_assets.presenter()["root"])
    root["name"] = pid

    def fix(o):
        for c in o.get("components", []):
            if "fields" in c:
                c["fields"] = rebase(c["fields"], (canvas_path + "/" if canvas_path else "") + pid)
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


def hand(name, pos, move):
    # A view's own moving hand (DrawHandMove), hidden until its view shows it.
    return {"name": name, "active": False,
            "components": [{"type": "UIRect", "fields": {"sizeDelta": [64, 64], "anchoredPosition": list(pos)}},
                           {"type": "UIImage", "fields": {"atlas": {"$asset": "Atlases/Guide"}, "sprite": "hand",
                                                          "catchesInput": False}},
                           {"type": "DrawHandMove", "fields": {"moveDistance": list(move)}}]}


def battle_guide_canvas(prefix):
    """The battle's guide canvas. `prefix` is the canvas's path from the scene root object its references start at."""
    level_root = presenter("LevelRoot", prefix)
    # Steps 102 and 320 ask the player to draw: nothing on this presenter catches a press, and nothing is dimmed.
    for c in level_root["components"]:
        if c["type"] == "FocusItem":
            c["fields"]["disableMask"] = True
    for ch in level_root["children"][0]["children"]:
        for c in ch["components"]:
            if c["type"] == "UIImage":
                c["fields"]["catchesInput"] = False
    full = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    draw_views = []
    triggers = []
    for step, move in ((102, (0, 160, 0)), (320, (200, 0, 0))):
        view = "View%d" % step
        draw_views.append({"name": view, "active": False,
                           "components": [{"type": "UIRect", "fields": dict(full)},
                                          {"type": "DrawHandGuideView",
                                           "fields": {"hand": {"$ref": prefix + "/DrawHint/%s/Hand" % view}}}],
                           "children": [hand("Hand", (-100, -80), move)]})
        triggers.append({"type": "GuideTrigger", "fields": {
            "guidId": step, "guideView": {"$ref": prefix + "/DrawHint/" + view, "component": "DrawHandGuideView"}}})
    # The player's drawing area: the lower half of the screen; an invisible rect that catches nothing.
    draw_hint = {"name": "DrawHint",
                 "components": [{"type": "UIRect", "fields": {"anchorMin": [0.05, 0.05], "anchorMax": [0.95, 0.45],
                                                              "sizeDelta": [0, 0]}}] + triggers,
                 "children": draw_views}
    hero_view = {"name": "HeroDragView", "active": False,
                 "components": [{"type": "UIRect", "fields": dict(full)},
                                {"type": "引导英雄上战场View", "fields": {
                                    "canvas": {"$ref": prefix, "component": "UICanvas"},
                                    "cam": {"$ref": "Main Camera", "component": "Camera"},
                                    "moveDistance": [0, 40, 0],
                                    "高亮区域": {"$ref": prefix + "/HeroDragView/高亮区域"}}}],
                 "children": [{"name": "高亮区域", "components": [
                     {"type": "UIRect", "fields": {"sizeDelta": [160, 160]}},
                     {"type": "UIImage", "fields": {"atlas": {"$asset": "Atlases/Guide"}, "sprite": "ring",
                                                    "catchesInput": False}}]}]}
    hero_hint = {"name": "HeroDragHint",
                 "components": [{"type": "UIRect", "fields": {"sizeDelta": [160, 160]}},
                                {"type": "GuideTrigger", "fields": {
                                    "guidId": 6005, "target": {"$ref": prefix + "/HeroDragView/高亮区域"}}}]}
    overlay = {"name": "GuideOverlay", "active": False,
               "components": [{"type": "UIRect", "fields": dict(full)},
                              {"type": "UIImage", "fields": {"color": [1, 1, 1, 0]}}, {"type": "UIButton"}]}

    def arrow(name, x):
        return {"name": name, "active": False,
                "components": [{"type": "UIRect", "fields": {"sizeDelta": [96, 96], "anchoredPosition": [x, 120]}},
                               {"type": "UIImage", "fields": {"atlas": {"$asset": "Atlases/Guide"}, "sprite": "arrow",
                                                              "catchesInput": False}}]}

    return {"name": prefix.split("/")[-1],
            "components": [{"type": "UICanvas", "fields": {"renderMode": 0, "sortingOrder": 200}},
                           {"type": "UIRect"}, {"type": "UIScaler", "fields": {"match": 1}}],
            "children": [draw_hint, hero_view, hero_hint, arrow("ObstacleArrowLeft", -260),
                         arrow("ObstacleArrowRight", 260), overlay, presenter("CombatUI", prefix), level_root]}


def place_battle_scene(root, hud_path="HUD", canvas_name="GuideCanvas"):
    """Adds the battle's guide canvas, the base views and the guides' wiring to the battle scene's root object
    (whose references start at it). Called by the battle scene's generator; idempotent."""
    children = root.setdefault("children", [])
    owned = {canvas_name, "PlayerBaseView", "EnemyBaseView"}
    children[:] = [c for c in children if c.get("name") not in owned]
    children.append(battle_guide_canvas(canvas_name))
    # Camera stands for each base of the tour (the battle camera frames what its target shows).
    children.append({"name": "PlayerBaseView", "pos": [8, 30, -36]})
    children.append({"name": "EnemyBaseView", "pos": [8, 30, 4]})
    hud = find(children, hud_path)
    if hud is None:
        raise SystemExit("place_guides: the battle scene has no " + hud_path)
    has_camera_target = find(children, "CameraTarget") is not None
    for c in hud.get("components", []):
        f = c.setdefault("fields", {})
        if c["type"] == "打老家引导":
            f["textCallout"] = {"$asset": "UI/Guide/BaseCallout"}
            f["uiOverlay"] = {"$ref": canvas_name + "/GuideOverlay", "component": "UIButton"}
            f["玩家基地视角"] = {"$ref": "PlayerBaseView"}
            f["敌人基地视角"] = {"$ref": "EnemyBaseView"}
            if has_camera_target:
                f["cameraTarget"] = {"$ref": "CameraTarget"}
        elif c["type"] == "障碍物引导":
            f["左边箭头"] = {"$ref": canvas_name + "/ObstacleArrowLeft"}
            f["右边箭头"] = {"$ref": canvas_name + "/ObstacleArrowRight"}
        elif c["type"] == "引导英雄上战场":
            f["view"] = {"$ref": canvas_name + "/HeroDragView", "component": "引导英雄上战场View"}
            f["trigger"] = {"$ref": canvas_name + "/HeroDragHint", "component": "GuideTrigger"}
        if not f:
            del c["fields"]
    place_ink_hints(root, children)
    return root


def place_ink_hints(root, children, gauge_path="LevelCanvas/InkView0/Line/Ink"):
    """The first battle's ink hints: a floating-text spawner just above the player's ink gauge and the component that
    floats the hints through it. Left out of a scene without the player's gauge (the tutorial's test fixture)."""
    children[:] = [c for c in children if c.get("name") != "InkHints"]
    gauge = find(children, gauge_path)
    if gauge is None:
        return
    below = gauge.setdefault("children", [])
    below[:] = [c for c in below if c.get("name") != "InkHintSpawner"]
    below.append({"name": "InkHintSpawner", "components": [
        {"type": "UIRect", "fields": {"anchoredPosition": [0, 8]}},
        {"type": "TextSpawner", "fields": {"textTemplate": {"$asset": "UI/Widgets/FloatingText"}}}]})
    children.append({"name": "InkHints", "components": [
        {"type": "DrawCanvasUserGuide", "fields": {
            "spawner": {"$ref": gauge_path + "/InkHintSpawner", "component": "TextSpawner"},
            "yDistance": 1.5, "duration": 1.5}}]})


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


def battle_fixture():
    """A small battle scene for the tutorial's tests: the camera, a HUD with the three guides, the guide placement."""
    root = {"name": "GameScene", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "pos": [8, 30, -12], "rot": [62, 0, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "CameraTarget", "pos": [8, 0, 0]},
        {"name": "HUD", "components": [{"type": "UICanvas", "fields": {"renderMode": 0, "sortingOrder": 10}},
                                       {"type": "UIRect"}, {"type": "UIScaler"},
                                       {"type": "打老家引导"}, {"type": "障碍物引导"}, {"type": "引导英雄上战场"}]},
    ]}
    place_battle_scene(root)
    return {"type": "Scene", "objects": [root]}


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
    fixture = os.path.join(FIXTURES, "BattleGuides.json")
    out = dump(battle_fixture())
    if check:
        try:
            with open(fixture, encoding="utf-8") as f:
                if f.read() != out:
                    problems.append("tests/fixtures/ui/guide/BattleGuides.json differs from the script")
        except OSError:
            problems.append("tests/fixtures/ui/guide/BattleGuides.json is missing")
    else:
        os.makedirs(FIXTURES, exist_ok=True)
        with open(fixture, "w", encoding="utf-8") as f:
            f.write(out)
    for p in problems:
        print("place_guides: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
