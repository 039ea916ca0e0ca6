#!/usr/bin/env python3
"""Generates the battle scene asset assets/Scenes/GameScene.json.

The scene is one root, "GameScene", so that its parts can reference each other ($ref paths start at their root),
plus a root of its own for AccountSystem, whose first instance outlives the battle (a singleton's object survives
scene loads, and it must not carry the battle with it).

    python3 scripts/make_battle_scene.py          # writes the file
    python3 scripts/make_battle_scene.py --check  # fails when the committed file differs from what the script makes
"""
import json
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Scenes", "GameScene.json")


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def ref(path, component=None):
    r = {"$ref": path}
    if component:
        r["component"] = component
    return r


def rect(**f):
    return comp("UIRect", **f)


def canvas_side(side):
    return {"name": str(side), "components": [
        comp("DrawCanvas", group=side, canvasLayer=["DrawArea"], prefabLayer=["UnitRoot", "UnitModel"],
             instanceParent=ref("Units%d" % side), rotation=[0, 0 if side == 0 else 180, 0],
             effect_Fall={"$asset": "Effects/effect_Fall"}, generateModel="OnceGenerate",
             m_FillInkStrategy=ref("DrawCanvasGroup/%d" % side, "FillInkByPeriodPercent")),
        comp("FillInkByPeriodPercent", autoFillInkAllTime=60, autoFillInkPeriod=1, autoFillInkPercent=5,
             autoDrawEnemyMin=30, autoDrawEnemyMax=70, alwaysDrawTime=40),
    ]}


def ink_view(side):
    return {"name": "InkView%d" % side, "components": [
        rect(sizeDelta=[10, 6]),
        comp("UIView", category="GameWorld", name="InkView", startHidden=True,
             showTransition={"duration": 0.3, "fade": True}),
        comp("UIProgressBar", animationSpeed=0),
    ], "children": [{"name": "Line", "components": [rect(sizeDelta=[10, 6]), comp("UIImage", color=[1, 1, 1, 0.35])],
                     "children": [{"name": "Ink", "components": [rect(sizeDelta=[21, 21])], "children": [
                         {"name": "Text", "components": [rect(sizeDelta=[12, 3], anchoredPosition=[0, 0]),
                                                         comp("UIText", fontSize=2)]},
                         {"name": "WaterDrop", "components": [rect(sizeDelta=[1, 1], anchoredPosition=[0, 4]),
                                                              comp("UIImage", color=[0.3, 0.6, 1, 1])]},
                         {"name": "Image", "components": [rect(sizeDelta=[3, 3], anchoredPosition=[0, -2]),
                                                          comp("UIImage", color=[0.2, 0.4, 0.9, 1])]},
                         {"name": "Countdown", "components": [rect(sizeDelta=[4, 4], anchoredPosition=[0, 6]),
                                                              comp("UIText", fontSize=3)],
                          "scale": [0, 0, 0]},
                     ]}]}]}


def card(i):
    return {"name": "Card%d" % i, "components": [
        rect(sizeDelta=[150, 200], anchoredPosition=[-240 + 160 * i, 229]),
        comp("UIButton"), comp("DrawItemHolder"), comp("UIImage"),
    ], "children": [
        {"name": "Text", "components": [rect(sizeDelta=[150, 40], anchoredPosition=[0, -80]),
                                        comp("UIText", fontSize=26)]},
        {"name": "SelectFrame", "active": False, "components": [rect(sizeDelta=[160, 210]),
                                                                comp("UIImage", color=[1, 0.9, 0.2, 0.6])]},
    ]}


def results_view():
    """The results screen's view, authored as UI/Screens/ResultsView by the screens' script, placed under the HUD:
    its references are paths from its own root, so they are prefixed with its place in this scene."""
    with open(os.path.join(os.path.dirname(OUT), "..", "UI", "Screens", "ResultsView.json"), encoding="utf-8") as f:
        view = json.load(f)["root"]
    prefix = "HUD/" + view["name"]

    def rebase(node):
        if isinstance(node, dict):
            if "$ref" in node and isinstance(node["$ref"], str):
                node["$ref"] = prefix + ("/" + node["$ref"] if node["$ref"] else "")
            for v in node.values():
                rebase(v)
        elif isinstance(node, list):
            for v in node:
                rebase(v)

    rebase(view)
    return view


def hud():
    start_hint = {"name": "StartHint", "components": [
        rect(sizeDelta=[600, 120]),
        comp("UIView", category="MainUI", name="StartHint", startHidden=True,
             showTransition={"duration": 0.3, "fade": True}, hideTransition={"duration": 0.3, "fade": True},
             autoHideDelay=1.5),
    ], "children": [{"name": "Text", "components": [rect(sizeDelta=[600, 120]),
                                                    comp("UIText", text="画出你的士兵！", fontSize=48)]}]}
    bottom = {"name": "Main_Bottom", "components": [
        rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], sizeDelta=[700, 300]),
        comp("UIView", category="MainUI", name="Main_Bottom", hideTransition={"duration": 0.3, "fade": True},
             hideDirection=4),
    ], "children": [{"name": "Cards", "components": [rect(sizeDelta=[700, 300])],
                     "children": [card(i) for i in range(4)]}]}
    graphs = {"name": "Graphs", "children": [
        {"name": "GameSceneGraph", "components": [comp("UIGraph", name="GameScene", startNode="Battle", nodes=[
            {"name": "Battle"}, {"name": "GameOver", "show": [ref("HUD/ResultsView", "UIView")]},
            {"name": "Leave", "scene": "DemoMain"}],
            links=[{"from": "GameOver", "message": "event_GameOverContine", "to": "Leave"}])]},
        {"name": "StartHintGraph", "components": [comp("UIGraph", name="GameScene_StartHint", startNode="Idle",
                                                       nodes=[{"name": "Idle"}, {"name": "Show", "show": [
                                                           ref("HUD/StartHint", "UIView")]}])]},
    ]}
    return {"name": "HUD", "components": [
        comp("UICanvas", renderMode=0, sortingOrder=10), rect(), comp("UIScaler"), comp("UIGroup"),
        comp("GameUIBehavior", optionHeight=229, optionFloat=30,
             playerFillStrategy=ref("DrawCanvasGroup/0", "FillInkByPeriodPercent"),
             guide=ref("HUD", "打老家引导"), obstacleGuide=ref("HUD", "障碍物引导"),
             heroGuide=ref("HUD", "引导英雄上战场"), 兵种卡片容器=ref("HUD/Main_Bottom/Cards"),
             playerDrawCanvas=ref("DrawCanvasGroup/0", "DrawCanvas"),
             enemyDrawCanvas=ref("DrawCanvasGroup/1", "DrawCanvas")),
        comp("打老家引导"), comp("障碍物引导"), comp("引导英雄上战场"),
    ], "children": [start_hint, bottom, {"name": "MainUI", "active": False, "components": [rect()]}, results_view(),
                     graphs]}


def scene():
    root = {"name": "GameScene", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "pos": [8, 30, -12], "rot": [62, 0, 0],
         "components": [comp("Camera", fieldOfView=60), comp("DragCamera")]},
        {"name": "Controller", "components": [
            comp("DefendPlayController", levelLoader=ref("Level", "LevelLoader"), mainUI=ref("HUD/MainUI"),
                 cameraPivotScript=ref("Main Camera", "DragCamera"),
                 playerDrawCanvas=ref("DrawCanvasGroup/0", "DrawCanvas"),
                 enemyDrawCanvas=ref("DrawCanvasGroup/1", "DrawCanvas")),
            comp("SceneLoader", sceneName="DemoMain"),
            comp("BattleSystem"),
            comp("InputController", drawCanvasLayer=["DrawArea"], drawCanvasGroup=ref("DrawCanvasGroup", "DrawCanvasGroup"),
                 lineEffect=ref("Controller", "LinesEffect")),
            comp("InputManager"),
            comp("LinesEffect", LinePre=ref("Controller/TrailLine", "LineDrawer"), defaultStartWidth=0.6,
                 defaultEndWidth=0.3),
        ], "children": [{"name": "TrailLine", "active": False, "components": [
            comp("LineDrawer", startWidth=0.6, endWidth=0.3, worldSpace=True)]}]},
        {"name": "Grid", "components": [comp("GridSystem", width=16, height=30, cellSize=1)]},
        {"name": "DrawCanvasGroup", "components": [
            comp("DrawCanvasGroup"),
            comp("EnemyDrawer", drawCanvas=ref("DrawCanvasGroup/1", "DrawCanvas"),
                 lineEffect=ref("Controller", "LinesEffect"), grid=ref("Grid", "GridSystem")),
        ], "children": [canvas_side(0), canvas_side(1)]},
        {"name": "Units0", "components": [comp("CharacterCount")]},
        {"name": "Units1", "components": [comp("CharacterCount")]},
        {"name": "Level", "components": [
            comp("LevelLoader", navMeshLoader=ref("Level", "NavMeshLoader"),
                 world=[ref("Level", "LevelBuilder"), ref("Level", "BossLevelBuilder")]),
            comp("NavMeshLoader"),
            comp("LevelBuilder", canvasLayer=["DrawArea"], gridSystem=ref("Grid", "GridSystem"),
                 drawCanvasGroup=ref("DrawCanvasGroup", "DrawCanvasGroup"), heroBuider=ref("Level", "HeroBuilder")),
            comp("BossLevelBuilder", canvasLayer=["DrawArea"], gridSystem=ref("Grid", "GridSystem"),
                 drawCanvasGroup=ref("DrawCanvasGroup", "DrawCanvasGroup"), heroBuider=ref("Level", "HeroBuilder")),
            comp("CombatAIMode"),
            comp("HeroBuilder", layerMask_Hero=["Hero"]),
        ]},
        {"name": "LevelCanvas", "rot": [90, 0, 0], "components": [comp("UICanvas", renderMode=2), rect()],
         "children": [ink_view(0), ink_view(1)]},
        hud(),
    ]}
    # The tutorial's battle guides: their canvas, views and the three guides' fields.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import place_guides  # noqa: E402
    place_guides.place_battle_scene(root)
    first = ["LevelBuilder", "BossLevelBuilder", "BattleSystem", "InputController", "GameUIBehavior"]
    order = {t: -10 for t in first}
    order["DefendPlayController"] = 10
    # The ink hints take the player's pool from the running draw canvases, so they start after them.
    order["DrawCanvasUserGuide"] = 5
    return {"type": "Scene", "executionOrder": order,
            "objects": [root, {"name": "AccountSystem", "components": [comp("AccountSystem")]},
                        # The scene's pointer routing: without a router no tap reaches the HUD.
                        {"name": "UIRouter", "components": [comp("UIRouter")]}]}


def main():
    text = json.dumps(scene(), ensure_ascii=False, indent=1) + "\n"
    if "--check" in sys.argv[1:]:
        try:
            with open(OUT, encoding="utf-8") as f:
                if f.read() == text:
                    return 0
        except FileNotFoundError:
            pass
        print("make_battle_scene: assets/Scenes/GameScene.json differs from the script", file=sys.stderr)
        return 1
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
