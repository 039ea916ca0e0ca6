#!/usr/bin/env python3
"""Writes the screen layouts: the main scene's menu canvas, the results view, the reward and progression popups and
their cells, and the quality-frame atlas. Run from the repository root: python3 scripts/make_screens.py

Every file is rewritten whole; edit this script, not its output. Sizes are pixels of the 720 x 1280 reference
screen; positions are anchored positions (centre anchors unless said)."""
import os
import subprocess
import sys

from layout_kit import FONT, FULL, comp, node, rect, ref, write



def full_rect():
    return comp("UIRect", **FULL)


def text(name, s, size=(200, 50), pos=(0, 0), font_size=30, color=None, extra=(), children=(), active=True):
    f = {"text": s, "font": FONT, "fontSize": font_size, "alignment": 4}
    if color:
        f["color"] = color
    return node(name, [rect(size, pos), comp("UIText", **f)] + list(extra), children, active)


def image(name, size, pos=(0, 0), color=(1, 1, 1, 1), children=(), active=True, extra=(), **fields):
    return node(name, [rect(size, pos), comp("UIImage", color=list(color), **fields)] + list(extra), children, active)


def button(name, size, pos, label=None, color=(0.95, 0.75, 0.2, 1), category=None, bname=None, on_click=None,
           children=(), extra=(), active=True):
    b = {"pressedScale": 0.95}
    if category:
        b["category"] = category
        b["name"] = bname or name
    if on_click:
        b["onClick"] = on_click
    kids = []
    if label is not None:
        kids.append(text("Text", label, size=size, font_size=30))
    kids += list(children)
    return node(name, [rect(size, pos), comp("UIImage", color=list(color)), comp("UIButton", **b)] + list(extra),
                kids, active)


def shadow_label(name, s, size, pos, font_size=30, color=(1, 1, 1, 1), scale=None):
    o = text(name, s, size=size, pos=pos, font_size=font_size, color=list(color),
             extra=[comp("UIOutline", color=[0, 0, 0, 0.8]), comp("UIShadow", color=[0, 0, 0, 0.6]),
                    comp("ShadowText", textSize=font_size, shadowExtra=1, borderExtra=1)])
    if scale:
        o["scale"] = [scale, scale, scale]
    return o


def progress_bar(path, size, pos, speed=0, fill_color=(0.3, 0.85, 0.35, 1), children=()):
    """`path` is the bar's path from the template root (references are resolved from there)."""
    name = path.split("/")[-1]
    return node(name, [rect(size, pos), comp("UIImage", color=[0.1, 0.1, 0.1, 0.8]),
                       comp("UIProgressBar", fill=ref(path + "/Fill", "UIImage"), animationSpeed=speed)],
                [node("Fill", [comp("UIRect", **FULL), comp("UIImage", color=list(fill_color), kind=2,
                                                             fillMethod=0, catchesInput=False)])] + list(children))


def popup_root(name, labels=(), images=(), extra=(), children=(), hide_on_overlay=True, **popup_fields):
    fields = {"labels": [ref(p) for p in labels], "images": [ref(p, "UIImage") for p in images],
              "container": ref("Container"), "overlay": ref("Overlay", "UIImage"),
              "showTransition": {"duration": 0.2, "fade": True, "scale": 0.8},
              "hideTransition": {"duration": 0.15, "fade": True}, "hideOnBack": True,
              "hideOnOverlayClick": hide_on_overlay}
    fields.update(popup_fields)
    overlay = node("Overlay", [full_rect(), comp("UIImage", color=[0, 0, 0, 0.6])])
    return {"type": "Template", "root": node(name, [full_rect(), comp("UIPopup", **fields)] + list(extra),
                                             [overlay] + list(children))}


def close_button(pos, target, call="Hide", arg=False, label="关闭", name="Close"):
    return button(name, (180, 70), pos, label, on_click=[{"target": target, "call": call, "arg": arg}])


# ---------------------------------------------------------------- cells and small views

def bonus_cell():
    return {"type": "Template", "root": node("BonusCell", [
        rect((120, 140)),
        comp("GameBonusItemView", icon=ref("Icon", "UIImage"), text=ref("Count", "UIText"), prefix=""),
    ], [
        image("Icon", (96, 96), (0, 16), catchesInput=False),
        text("Count", "0", size=(120, 36), pos=(0, -52), font_size=26),
    ])}


def show_card():
    return {"type": "Template", "root": node("ShowCard", [
        rect((170, 250)),
        comp("ShowCard", level=ref("Level", "UIText"), portrait=ref("Portrait", "UIImage"), job=ref("Job", "UIImage"),
             qualityFrme=ref("Frame", "UIImage"), qualityBg=ref("NameBg", "UIImage"), redPoint=ref("RedPoint"),
             卡片进度=ref("Progress", "UIProgressBar"), 卡片进度文字=ref("Progress/Count", "UIText"),
             cardName=ref("NameBg/Name", "UIText")),
    ], [
        image("Frame", (170, 220), (0, 15), catchesInput=False),
        image("Portrait", (140, 140), (0, 35), catchesInput=False),
        image("Job", (40, 40), (-55, 95), catchesInput=False),
        text("Level", "1级", size=(80, 30), pos=(50, 95), font_size=22),
        image("NameBg", (160, 40), (0, -60), catchesInput=False,
              children=[text("Name", "", size=(160, 40), font_size=24)]),
        progress_bar("Progress", (160, 26), (0, -110), children=[text("Count", "0/0", size=(160, 26), font_size=20)]),
        image("RedPoint", (24, 24), (75, 115), (1, 0.2, 0.2, 1), active=False, catchesInput=False),
    ])}


def skill_description():
    return {"type": "Template", "root": node("SkillDescription", [
        rect((560, 120)),
        comp("SkillDescription", icon=ref("Icon", "UIImage"), skillName=ref("Name", "UIText"),
             text=ref("Text", "UIText"), 技能等级=ref("Level", "UIText"),
             提升数值的颜色=[0.3, 1, 0.3, 1], 数值的颜色=[1, 0.85, 0.3, 1]),
    ], [
        image("Icon", (90, 90), (-225, 0), catchesInput=False),
        text("Name", "", size=(200, 36), pos=(-60, 36), font_size=26),
        text("Level", "", size=(100, 36), pos=(200, 36), font_size=24),
        text("Text", "", size=(440, 70), pos=(50, -20), font_size=22),
    ])}


# ---------------------------------------------------------------- popups

def progress_popup():
    return popup_root("ProgressPopup", labels=["Container/Title"], hide_on_overlay=False,
                      extra=[comp("FragmentProgressView", container=ref("Container/Cards"),
                                  cardPre={"$asset": "UI/Widgets/ShowCard"}, backButton=ref("Container/Back", "UIButton"),
                                  title=ref("Container/Title", "UIText"))],
                      children=[image("Container", (640, 520), color=(0.12, 0.12, 0.16, 0.95), children=[
                          text("Title", "可强化", size=(400, 60), pos=(0, 200), font_size=36),
                          node("Cards", [rect((600, 260), (0, 20)),
                                         comp("UIHorizontalLayout", spacing=12, childAlignment=4)]),
                          button("Back", (180, 70), (0, -200), "返回"),
                      ])])


def breakthrough_popup():
    return popup_root("BreakThroughPopup", labels=["Container/Title", "Container/Old", "Container/New"],
                      images=["Container/Portrait"],
                      children=[image("Container", (560, 560), color=(0.12, 0.12, 0.16, 0.95), children=[
                          text("Title", "突破成功", size=(400, 60), pos=(0, 220), font_size=40),
                          image("Portrait", (200, 200), (0, 70), catchesInput=False),
                          text("OldCaption", "原战力", size=(200, 40), pos=(-130, -80), font_size=24),
                          text("Old", "0", size=(200, 50), pos=(-130, -125), font_size=32),
                          text("NewCaption", "新战力", size=(200, 40), pos=(130, -80), font_size=24),
                          text("New", "0", size=(200, 50), pos=(130, -125), font_size=32,
                               extra=[comp("TextAnimation")]),
                          close_button((0, -220), ref("", "UIPopup")),
                      ])])


def hero_up_grade_popup():
    return popup_root("英雄升星弹窗", extra=[],
                      children=[image("Container", (640, 760), color=(0.12, 0.12, 0.16, 0.95), extra=[
                          comp("英雄升星View", 技能容器=ref("Container/Skills"),
                               skillDescriptionPre={"$asset": "UI/Widgets/SkillDescription"},
                               图像=ref("Container/Portrait", "UIImage"), 老战力=ref("Container/Old", "UIText"),
                               新战力=ref("Container/New", "UIText"),
                               新战力动画=ref("Container/New", "TextAnimation"))], children=[
                          text("Title", "觉醒成功", size=(400, 60), pos=(0, 330), font_size=40),
                          image("Portrait", (200, 200), (0, 190), catchesInput=False),
                          text("Old", "0", size=(200, 50), pos=(-130, 50), font_size=32),
                          text("New", "0", size=(200, 50), pos=(130, 50), font_size=32,
                               extra=[comp("TextAnimation")]),
                          node("Skills", [rect((580, 300), (0, -130)),
                                          comp("UIVerticalLayout", spacing=8, childAlignment=1)]),
                          close_button((0, -330), ref("", "UIPopup")),
                      ])])


def reward_popup(name, title, with_box):
    """A reward list whose cells pop out of the spawn point once the popup has shown; a tap after 1 s shows the rest;
    the claim button closes it (the rewards were credited before it opened)."""
    box = []
    if with_box:
        box = [image("BoxClosed", (220, 220), (0, 40), catchesInput=False),
               image("BoxOpen", (220, 220), (0, 40), catchesInput=False)]
    extra = [comp("ClaimRewardView", bonusListView=ref("Container/Rewards", "GameBonusListView"), onlyDisplay=True,
                  onClaimed=[{"target": ref("", "UIPopup"), "call": "Hide", "arg": False}]),
             comp("BonusSpawnSkip", minDuration=1, trigger=ref("Container/Spawner", "BonusSpawnTrigger"),
                  skipMaskButton=ref("SkipMask", "UIButton"), bonusListView=ref("Container/Rewards", "GameBonusListView"))]
    if with_box:
        extra.append(comp("宝箱图片设置", 关闭=ref("Container/BoxClosed", "UIImage"), 开启=ref("Container/BoxOpen", "UIImage")))
    root = popup_root(name, labels=["Container/Title"], hide_on_overlay=False, extra=extra,
                      onShowFinished=[{"target": ref("Container/Spawner", "BonusSpawnTrigger"), "call": "SetEnabled",
                                       "arg": True}],
                      children=[image("Container", (640, 640), color=(0.12, 0.12, 0.16, 0.95), children=[
                          text("Title", title, size=(400, 60), pos=(0, 260), font_size=40)] + box + [
                          node("Rewards", [rect((560, 290), (0, -40)),
                                           comp("GameBonusListView", itemTemplate={"$asset": "UI/Widgets/BonusCell"},
                                                container=ref("Container/Rewards/Grid"), hideOnCreate=True)],
                               [node("Grid", [comp("UIRect", **FULL),
                                              comp("UIGridLayout", cellSize=[120, 140], spacing=[10, 10],
                                                   constraint=1, constraintCount=4, childAlignment=1)])]),
                          node("Spawner", [rect((10, 10), (0, 40)),
                                           comp("BonusSpawnTrigger", listView=ref("Container/Rewards", "GameBonusListView"),
                                                spawnPosition=ref("Container/Spawner"), autoOpen=True)]),
                          button("Claim", (220, 80), (0, -260), "领取",
                                 on_click=[{"target": ref("", "ClaimRewardView"), "call": "领取", "arg": 1}]),
                      ]),
                          # Above everything while cells are left to pop: a tap skips the rest.
                          node("SkipMask", [full_rect(), comp("UIImage", color=[0, 0, 0, 0]),
                                            comp("UIButton", pressedScale=1)])])
    return root


def item_unlock_popup():
    return popup_root("物品解锁提示弹窗", labels=["Container/Title"], children=[
        image("Container", (560, 620), color=(0.12, 0.12, 0.16, 0.95), extra=[
            comp("ItemProgressView", 名称=ref("Container/Name", "UIText"), 立绘=ref("Container/Portrait", "UIImage"),
                 模型容器=ref("Container/Model"))], children=[
            text("Title", "解锁", size=(400, 60), pos=(0, 250), font_size=40),
            image("Portrait", (260, 260), (0, 60), catchesInput=False),
            node("Model", [rect((260, 260), (0, 60))]),
            text("Name", "", size=(400, 50), pos=(-0, -120), font_size=32),
            close_button((0, -240), ref("", "UIPopup")),
        ])])


def toggle(name, label, y):
    path = "Container/" + name
    return node(name, [rect((420, 70), (0, y)), comp("UIImage", color=[0, 0, 0, 0]),
                       comp("UIToggle", checkmark=ref(path + "/Box/Check", "UIImage"))], [
        text("Label", label, size=(240, 60), pos=(-80, 0), font_size=30),
        image("Box", (56, 56), (150, 0), (0.3, 0.3, 0.35, 1), catchesInput=False,
              children=[image("Check", (40, 40), color=(0.3, 0.85, 0.35, 1), catchesInput=False)]),
    ])


def setting_popup():
    return popup_root("SettingPopup", labels=["Container/Title"], children=[
        image("Container", (560, 660), color=(0.12, 0.12, 0.16, 0.95), extra=[
            comp("SettingView", 版本号=ref("Container/Version", "UIText"), 内测QQ群=ref("Container/Group", "UIText"),
                 音乐=ref("Container/Music", "UIToggle"), 音效=ref("Container/Sound", "UIToggle"),
                 震动=ref("Container/Vibrate", "UIToggle"))], children=[
            text("Title", "设置", size=(400, 60), pos=(0, 270), font_size=40),
            toggle("Music", "音乐", 160), toggle("Sound", "音效", 70), toggle("Vibrate", "震动", -20),
            text("Group", "", size=(480, 50), pos=(0, -110), font_size=26),
            button("Copy", (160, 60), (0, -170), "复制",
                   on_click=[{"target": ref("Container", "SettingView"), "call": "复制"}]),
            text("Version", "v", size=(300, 40), pos=(0, -230), font_size=22),
            close_button((0, -290), ref("", "UIPopup")),
        ])])


# ---------------------------------------------------------------- the main scene's menu

TAB_X = {"Function_Store": -270, "Function_Hero": -90, "Function_Main": 90, "Function_Soldier": 270}
TAB_LABEL = {"Function_Store": "商店", "Function_Hero": "英雄", "Function_Main": "主页", "Function_Soldier": "士兵"}
UNSELECTED = [0.7215686, 0.6705883, 1, 1]
# The badges of the tab buttons (StaticRedDots values).
TAB_DOT = {"Function_Store": 0, "Function_Soldier": 1, "Function_Hero": 2}


def red_dot(owner_path, dot_id):
    """A StaticRedDotView for its owner and the dot it switches: a child in the owner's top-right corner, no input."""
    view = comp("StaticRedDotView", id=dot_id, redDotView=ref(owner_path + "/RedDot"))
    dot = node("RedDot", [comp("UIRect", anchorMin=[1, 1], anchorMax=[1, 1], sizeDelta=[24, 24],
                               anchoredPosition=[-12, -12]),
                          comp("UIImage", color=[1, 0.2, 0.2, 1], catchesInput=False)], active=False)
    return view, dot


# Where fragments of heroes (2) and soldiers (3) fly to.
FLY_TARGET = {"Function_Hero": 2, "Function_Soldier": 3}


def tab_button(name):
    selected = name == "Function_Main"
    icon = node("Icon", [rect((100, 100), (0, 80 if selected else 0))], [
        image("Unable", (100, 100), color=(0.6, 0.6, 0.7, 1), active=not selected, catchesInput=False),
        image("Enable", (100, 100), color=(1, 0.85, 0.4, 1), active=selected, catchesInput=False),
    ])
    if selected:
        icon["scale"] = [1.3, 1.3, 1.3]
    label = shadow_label("ShadowText", TAB_LABEL[name], (160, 40), (0, -50), font_size=26,
                         color=(1, 1, 1, 1) if selected else UNSELECTED, scale=1.5 if selected else None)
    lock = image("LockIcon", (48, 48), (55, 45), (0.3, 0.3, 0.3, 1), active=False, catchesInput=False)
    components = [rect((180, 160), (TAB_X[name], 0)), comp("UIImage", color=[1, 1, 1, 1 if selected else 0]),
                  comp("UIButton", category="MainScene", name=name, pressedScale=1)]
    if name in FLY_TARGET:
        components.append(comp("RecycleAnimatorTarget", target=FLY_TARGET[name]))
    children = [lock, icon, label]
    if name in TAB_DOT:
        view, dot = red_dot("TabBar/" + name, TAB_DOT[name])
        components.append(view)
        children.append(dot)
    return node(name, components, children)


def tab_view(name, title, children=()):
    return node(name, [
        comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, -280], anchoredPosition=[0, 20]),
        comp("UIImage", color=[0.16, 0.14, 0.22, 1]),
        comp("UIView", category="MainScenes", name=name, startHidden=True, showTransition={"duration": 0.3},
             hideTransition={"duration": 0.3}, showDirection=2, hideDirection=1),
    ], [text("Title", title, size=(400, 60), pos=(0, 440), font_size=36)] + list(children))


def attribute_button():
    """One attribute's upgrade button: its level, the gold price (or the ad marker when gold is short)."""
    return {"type": "Template", "root": node("AttributeButton", [
        rect((220, 120)), comp("UIImage", color=[0.3, 0.3, 0.45, 1]),
        comp("UIButton", pressedScale=0.95, onClick=[{"target": ref("", "AttributeLevelUp"), "call": "Upgrade"}]),
        comp("AttributeLevelUp", currentText=ref("Level", "UIText"), 广告=ref("Ad"), 花费=ref("Cost", "CurrencyDisplay")),
    ], [
        text("Level", "Lv1", size=(200, 40), pos=(0, 30), font_size=28),
        node("Cost", [rect((200, 40), (0, -25)),
                      comp("CurrencyDisplay", image=ref("Cost/Icon", "UIImage"), text=ref("Cost/Count", "UIText"),
                           currencyId=0)],
             [image("Icon", (36, 36), (-60, 0), catchesInput=False),
              text("Count", "0", size=(120, 36), pos=(20, 0), font_size=24)]),
        image("Ad", (120, 40), (0, -25), (0.3, 0.75, 0.35, 1), active=False, catchesInput=False,
              children=[text("Text", "广告", size=(120, 40), font_size=24)]),
    ])}


def floating_text():
    """The floating text of TextSpawner: a world-space text the battle guides float over the field."""
    return {"type": "Template", "root": node("FloatingText", [
        comp("UICanvas", renderMode=2), rect((4, 1)),
    ], [node("Text", [rect((4, 1)), comp("UIText", text="", font=FONT, fontSize=1, alignment=4,
                                          horizontalOverflow=1)])])}


def stage_reward_cell():
    return {"type": "Template", "root": node("StageRewardCell", [
        rect((620, 160)), comp("UIImage", color=[1, 1, 1, 1]),
        comp("StageRewardUnit", stage=ref("Stage", "UIText"), progressor=ref("Progress/Bar", "UIProgressBar"),
             progressorText=ref("Progress/Text", "UIText"), info=ref("Claim/Info"), rewardContainer=ref("Rewards"),
             bg=ref("", "UIImage"), rewardButton=ref("Claim", "UIButton"),
             rewardUnitPre={"$asset": "UI/Widgets/BonusCell"}),
    ], [
        text("Stage", "1", size=(90, 90), pos=(-255, 20), font_size=40),
        node("Progress", [rect((240, 40), (-150, -50))], [
            progress_bar("Progress/Bar", (240, 20), (0, 0)),
            text("Text", "0/0", size=(240, 30), pos=(0, -22), font_size=20)]),
        node("Rewards", [rect((300, 140), (60, 0)), comp("UIHorizontalLayout", spacing=6, childAlignment=4)]),
        button("Claim", (120, 70), (245, 0), "领取", children=[
            image("Info", (24, 24), (55, 30), (1, 0.2, 0.2, 1), active=False, catchesInput=False)]),
    ])}


def stage_reward_view():
    """The stage rewards frame: a vertical list of every stage over a clipped scroll area."""
    close = close_button((0, -420), ref("MenuGraph", "UIGraph"), call="GoToNode", arg="MainView")
    base = "StageRewardView/List"
    return node("StageRewardView", [
        comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, -280], anchoredPosition=[0, 20]),
        comp("UIImage", color=[0.16, 0.14, 0.22, 1]),
        comp("UIView", category="MainScenes", name="StageRewardView", startHidden=True,
             showTransition={"duration": 0.2, "fade": True}, hideTransition={"duration": 0.2, "fade": True}),
        comp("StageRewardViewBehavior", unitPre={"$asset": "UI/Widgets/StageRewardCell"},
             scrollRect=ref(base, "UIScrollArea"), scroller=ref(base, "UIScrollList")),
    ], [
        text("Title", "等级奖励", size=(400, 60), pos=(0, 440), font_size=36),
        node("List", [rect((640, 760), (0, 10)), comp("UIImage", color=[0, 0, 0, 0.2]), comp("UIClip"),
                      comp("UIScrollArea", content=ref(base + "/Content", "UIRect"), viewport=ref(base, "UIRect"),
                           horizontal=False, vertical=True),
                      comp("UIScrollList", scrollArea=ref(base, "UIScrollArea"))],
             [node("Content", [comp("UIRect", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 0])])]),
        close,
    ])


def frame_view(name, title):
    close = close_button((0, -420), ref("MenuGraph", "UIGraph"), call="GoToNode", arg="MainView")
    return node(name, [
        comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, -280], anchoredPosition=[0, 20]),
        comp("UIImage", color=[0.16, 0.14, 0.22, 1]),
        comp("UIView", category="MainScenes", name=name, startHidden=True, showTransition={"duration": 0.2,
                                                                                            "fade": True},
             hideTransition={"duration": 0.2, "fade": True}),
    ], [text("Title", title, size=(400, 60), pos=(0, 440), font_size=36), close])


def counter(name, currency, x):
    path = "TopBar/" + name  # references resolve from the canvas, the scene object's root
    return node(name, [rect((240, 70), (x, 0)), comp("UIImage", color=[0, 0, 0, 0.4]),
                       comp("UIButton", pressedScale=0.95), comp("RecycleAnimatorTarget", target=currency),
                       comp("CurrencyDisplay", image=ref(path + "/Icon", "UIImage"), text=ref(path + "/Count", "UIText"),
                            currencyId=currency, bigIcon=False, autoUpdate=True)],
                [image("Icon", (56, 56), (-85, 0), catchesInput=False),
                 text("Count", "0", size=(160, 50), pos=(25, 0), font_size=30)])


def menu_canvas():
    view = lambda n: ref(n, "UIView")
    graph = comp("UIGraph", name="MenuGraph", startNode="MainView", nodes=[
        {"name": "MainView", "show": [], "hide": []},
        {"name": "Function_Store", "show": [view("StoreView")], "hide": []},
        {"name": "Function_Hero", "show": [view("HeroView")], "hide": []},
        {"name": "Function_Soldier", "show": [view("SoldierView")], "hide": []},
        {"name": "StageRewardView", "show": [view("StageRewardView")], "hide": []},
        {"name": "MapView", "show": [view("ArenaMapView")], "hide": []},
        {"name": "GameScene", "show": [], "hide": [], "scene": "GameScene"},
    ], links=[{"from": "", "message": "uiEvent_Fight", "to": "GameScene"},
              {"from": "", "message": "GM-GotoCombat", "to": "GameScene"}])
    stage = button("Stage", (420, 110), (0, 330), None, color=(0.25, 0.22, 0.4, 1), category="MainScene", children=[
        text("Text", "0/0", size=(200, 40), pos=(60, -20), font_size=28),
        node("经验展示", [rect((120, 90), (-140, 0))], [
            image("Stage", (90, 90), color=(0.9, 0.7, 0.2, 1), catchesInput=False,
                  children=[text("Text", "1", size=(90, 90), font_size=40)])]),
        node("Image", [rect((80, 80), (160, 20))], [image("Reward", (72, 72), catchesInput=False)]),
    ])
    stage_dot_view, stage_dot = red_dot("MainView/Stage", 3)
    stage["components"].append(stage_dot_view)
    stage["children"].append(stage_dot)
    main_view = node("MainView", [full_rect()], [
        stage,
        progress_bar("MainView/StageProgress", (420, 22), (0, 260)),
        button("MapView", (160, 160), (-250, 60), "地图", color=(0.3, 0.55, 0.8, 1), category="MainScene"),
        button("Fight", (320, 130), (0, -300), "出战", color=(0.9, 0.35, 0.25, 1), category="MainScene"),
        button("Setting", (90, 90), (290, 480), "设置", color=(0.4, 0.4, 0.5, 1),
               on_click=[{"target": ref("", "MainUIBehavior"), "call": "ShowSettings"}]),
    ])
    top_bar = node("TopBar", [comp("UIRect", anchorMin=[0, 1], anchorMax=[1, 1], sizeDelta=[0, 100],
                                   anchoredPosition=[0, -60])],
                   [counter("GoldCounter", 0, -180), counter("DiamondCounter", 1, 180)])
    background = node("BackGround", [full_rect(), comp("UIImage", color=[0.2, 0.3, 0.25, 1]),
                                     comp("UIView", category="MainScenes", name="BackGround")],
                      [shadow_label("ShadowText", "关卡", (400, 60), (0, 480), font_size=40)])
    tab_bar = node("TabBar", [comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 0], sizeDelta=[0, 160],
                                   anchoredPosition=[0, 80]), comp("UIImage", color=[0.1, 0.08, 0.16, 1])],
                   [tab_button(n) for n in TAB_X])
    return node("MenuCanvas", [
        comp("UICanvas", renderMode=1),
        comp("UIScaler", match=1),
        comp("MainUIBehavior", menuGraph=ref("MenuGraph", "UIGraph"),
             stageProgress=ref("MainView/StageProgress", "UIProgressBar"),
             currencyJumpButton=[ref("TopBar/GoldCounter", "UIButton"), ref("TopBar/DiamondCounter", "UIButton")]),
    ], [
        background, main_view, top_bar,
        tab_view("StoreView", "商店"), tab_view("HeroView", "英雄"), tab_view("SoldierView", "士兵"),
        stage_reward_view(), frame_view("ArenaMapView", "竞技场"),
        tab_bar,
        node("MenuGraph", [graph]),
        # The fly-in of claimed rewards, above the menu: icons burst around the screen centre.
        node("FlyIn", [full_rect(),
                       comp("RecycleAnimator", m_startPosition=ref("FlyIn/Start"), m_radius=120, m_PopupDuration=0.3,
                            m_HoldDuration=0.2, m_MaxDuration=0.8)],
             [node("Start", [rect((10, 10), (0, 0))])]),
    ])


def demo_main():
    return {"type": "Scene", "executionOrder": {"AdManager": -100, "MainUIBehavior": 100}, "objects": [
        {"name": "AdManager", "components": [
            {"type": "GameAdFactory"},
            {"type": "AdManager", "fields": {"adFactory": {"$ref": "", "component": "GameAdFactory"}}},
            {"type": "GameReportManager"}]},
        {"name": "GameInitialize", "components": [{"type": "GameInitializeComponent"}]},
        # The main camera, and the boot that names the level the battle scene builds.
        {"name": "Main Camera", "tag": "MainCamera", "pos": [0, 12, -14], "rot": [35, 0, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "MainController", "components": [{"type": "MainController"}]},
        # The scene's pointer routing: without a router no tap reaches a screen.
        {"name": "UIRouter", "components": [{"type": "UIRouter"}]},
        menu_canvas(),
    ]}


# ---------------------------------------------------------------- the results view of the battle scene

def results_view():
    def panel(name, title, color):
        return node(name, [full_rect()], [
            image("Frame", (620, 640), (0, 40), color, catchesInput=False),
            text("Title", title, size=(400, 80), pos=(0, 420), font_size=56),
        ])

    bottom = node("Bottom", [rect((620, 400), (0, -330))], [
        button("AdButton", (320, 100), (0, 80), "2倍领取", color=(0.3, 0.75, 0.35, 1)),
        button("NormalButton", (320, 100), (0, 80), "领取"),
        button("ContinueButton", (220, 80), (0, -40), "继续", color=(0.6, 0.6, 0.6, 1)),
        button("AutoSoldierButton", (260, 80), (0, -140), "领取并布阵", color=(0.55, 0.45, 0.85, 1)),
    ])
    experience = node("Experience", [rect((560, 90), (0, 200))], [
        text("Stage", "1", size=(80, 60), pos=(-240, 0), font_size=40),
        progress_bar("Experience/Bar", (400, 28), (30, 0), speed=60),
        text("Text", "0/0", size=(200, 40), pos=(30, -36), font_size=24),
    ])
    rewards = node("Rewards", [rect((540, 150), (0, 40)),
                               comp("GameBonusListView", itemTemplate={"$asset": "UI/Widgets/BonusCell"},
                                    container=ref("Rewards/Grid"))], [
        node("Grid", [comp("UIRect", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                      comp("UIGridLayout", cellSize=[120, 140], spacing=[10, 10], constraint=1, constraintCount=4,
                           childAlignment=1)])])
    return {"type": "Template", "root": node("ResultsView", [
        full_rect(),
        comp("UIView", category="MainUI", name="GameOver", startHidden=True, showTransition={"duration": 0.3,
                                                                                             "fade": True},
             hideTransition={"duration": 0.2, "fade": True}),
        comp("GameOver", uiView=ref("", "UIView"), duration=0.3, adButton=ref("Bottom/AdButton", "UIButton"),
             无法翻倍时正常领取的按钮=ref("Bottom/NormalButton", "UIButton"),
             continueButton_AutoSolider=ref("Bottom/AutoSoldierButton", "UIButton"),
             continueButton=ref("Bottom/ContinueButton", "UIButton"), level=ref("Level", "UIText"), win=ref("Win"),
             胜利背景框=ref("Win/Frame", "UIRect"), defeated=ref("Defeated"), 失败背景框=ref("Defeated/Frame", "UIRect"),
             一排奖励增加的高度=250, 底部移动=ref("Bottom", "UIRect"), 经验文字=ref("Experience/Text", "UIText"),
             等级=ref("Experience/Stage", "UIText"), 经验条=ref("Experience/Bar", "UIProgressBar"),
             bonusListView=ref("Rewards", "GameBonusListView")),
    ], [
        node("Overlay", [full_rect(), comp("UIImage", color=[0, 0, 0, 0.7])]),
        panel("Win", "胜利", (0.35, 0.3, 0.15, 0.95)),
        panel("Defeated", "失败", (0.25, 0.25, 0.3, 0.95)),
        text("Level", "关卡", size=(300, 60), pos=(0, 320), font_size=36),
        experience, rewards, bottom,
    ])}


def main_view_atlas():
    names = ["levelmap_point_bule", "levelmap_point_red", "levelmap_point_gray", "levelmap_boss_bule",
             "levelmap_boss_red", "levelmap_boss_gray", "stage_reward_floor_purple", "stage_reward_floor_yellow",
             "mainbox_shadow", "mainbox_highbox", "mainbox_box", "gold", "diamond"]
    return {"type": "SpriteAtlas", "texture": "Textures/MainView.png",
            "sprites": {n: [(i % 8) * 64, (i // 8) * 64, 64, 64] for i, n in enumerate(names)}}


def soldier_view_atlas():
    sprites = {}
    for q in range(0, 5):
        sprites["soldier_quality_frame_q%d" % q] = [q * 64, 0, 64, 64]
        sprites["soldier_quality_q%d" % q] = [q * 64, 64, 64, 64]
    return {"type": "SpriteAtlas", "texture": "Textures/SoldierView.png", "sprites": sprites}


def main():
    write("UI/Widgets/BonusCell.json", bonus_cell())
    write("UI/Widgets/ShowCard.json", show_card())
    write("UI/Widgets/SkillDescription.json", skill_description())
    write("UI/Popups/ProgressPopup.json", progress_popup())
    write("UI/Popups/BreakThroughPopup.json", breakthrough_popup())
    write("UI/Popups/英雄升星弹窗.json", hero_up_grade_popup())
    write("UI/Popups/RewardPopup.json", reward_popup("RewardPopup", "获得奖励", False))
    write("UI/Popups/LuckyDrawPopup.json", reward_popup("LuckyDrawPopup", "抽奖结果", True))
    write("UI/Popups/物品解锁提示弹窗.json", item_unlock_popup())
    write("UI/Popups/SettingPopup.json", setting_popup())
    write("UI/Widgets/StageRewardCell.json", stage_reward_cell())
    write("UI/Widgets/AttributeButton.json", attribute_button())
    write("UI/Widgets/FloatingText.json", floating_text())
    write("UI/Screens/ResultsView.json", results_view())
    write("Scenes/DemoMain.json", demo_main())
    write("Atlases/SoldierView.json", soldier_view_atlas())
    write("Atlases/MainView.json", main_view_atlas())
    # The tutorial places its triggers and presenters on these layouts in a pass of its own.
    guides = os.path.join(os.path.dirname(os.path.abspath(__file__)), "place_guides.py")
    if os.path.exists(guides):
        subprocess.run([sys.executable, guides], check=True)


if __name__ == "__main__":
    main()
