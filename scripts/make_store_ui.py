#!/usr/bin/env python3
"""Writes the store page, the box and the offline-income layouts: UI/Store/*, UI/Boxes/MainBox and the popups
MainBoxPopup, 宝箱溢出提示弹窗, OfflineRewardPopup and the display-only reward popups RewardPopup and LuckyDrawPopup. Then it fills the store view and adds the offline box in the
main scene (assets/Scenes/DemoMain.json, written by make_screens.py: run this one after it).
Run from the repository root: python3 scripts/make_store_ui.py

Every file is rewritten whole (the scene only in the two nodes named above); edit this script, not its output.
Sizes are pixels of the 720 x 1280 reference screen; positions are anchored positions (centre anchors)."""
import json
import os

from layout_kit import FONT, FULL, ROOT, comp, node, rect, ref, write

# The high soldier draw's button names the tutorial's store step.
WITH_GUIDE_TRIGGER = True


def join(*parts):
    return "/".join(p for p in parts if p)


def asset(path):
    return {"$asset": path}


def text(name, s, size=(200, 50), pos=(0, 0), font_size=28, extra=(), active=True):
    return node(name, [rect(size, pos), comp("UIText", text=s, font=FONT, fontSize=font_size, alignment=4,
                                             catchesInput=False)] + list(extra), active=active)


def image(name, size, pos=(0, 0), color=(1, 1, 1, 1), children=(), active=True, **fields):
    return node(name, [rect(size, pos), comp("UIImage", color=list(color), **fields)], children, active)


def call(target, method, arg=None):
    c = {"target": target, "call": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, size, pos, on_click, label=None, color=(0.95, 0.75, 0.2, 1), children=(), extra=()):
    kids = [text("Text", label, size=size)] if label is not None else []
    return node(name, [rect(size, pos), comp("UIImage", color=list(color)),
                       comp("UIButton", pressedScale=0.95, onClick=on_click)] + list(extra), kids + list(children))


def currency_display(name, currency, size=(160, 50), pos=(0, 0), path=""):
    return node(name, [rect(size, pos), comp("CurrencyDisplay", image=ref(join(path, name, "Icon"), "UIImage"),
                                             text=ref(join(path, name, "Count"), "UIText"), currencyId=currency)],
                [image("Icon", (44, 44), (-50, 0), catchesInput=False),
                 text("Count", "0", size=(110, 44), pos=(25, 0), font_size=28)])


# ---------------------------------------------------------------- the buy button

def buy_product(path, pos=(0, 0), size=(220, 80), extra=()):
    """The buy button at `path` (from the template root). Its four panels are hidden until the first refresh."""
    me = ref(path, "BuyProduct")
    tap = [call(me, "Buy")]

    def panel(name, children, extra=()):
        return node(name, [comp("UIRect", **FULL)], [button("Button", size, (0, 0), tap, children=children,
                                                             extra=extra)],
                    active=False)

    # A guide trigger goes on the free draw's own button: the press through the guide's hole must reach the element
    # that names the step, and the button is the first element hit there.
    panels = [
        panel("免费看广告面板", [text("免费", "免费", size=size, font_size=30)], extra=extra),
        panel("看广告剪CD面板", [text("剪CD文字", "", size=(size[0], 36), pos=(0, 16), font_size=24),
                           text("CD文字", "", size=(size[0], 30), pos=(0, -20), font_size=22)]),
        panel("等倒计时面板", [text("倒计时CD文字", "", size=size, font_size=26)]),
        panel("花钱买面板", [currency_display("花费", 1, path=join(path, "花钱买面板", "Button"))]),
    ]
    p = path + "/" if path else ""
    fields = {"免费看广告面板": ref(p + "免费看广告面板"), "免费": ref(p + "免费看广告面板/Button/免费", "UIText"),
              "看广告剪CD面板": ref(p + "看广告剪CD面板"),
              "剪CD文字": ref(p + "看广告剪CD面板/Button/剪CD文字", "UIText"),
              "CD文字": ref(p + "看广告剪CD面板/Button/CD文字", "UIText"),
              "等倒计时面板": ref(p + "等倒计时面板"),
              "倒计时CD文字": ref(p + "等倒计时面板/Button/倒计时CD文字", "UIText"),
              "花钱买面板": ref(p + "花钱买面板"), "花费": ref(p + "花钱买面板/Button/花费", "CurrencyDisplay")}
    name = path.split("/")[-1] or "BuyProduct"
    return node(name, [rect(size, pos), comp("BuyProduct", **fields)], panels)


def buy_product_template():
    return {"type": "Template", "root": buy_product("")}


# ---------------------------------------------------------------- cells

def exchange_unit():
    root = "CurrencyExchangeUnit"
    return {"type": "Template", "root": node(root, [
        rect((320, 330)), comp("UIImage", color=[0.28, 0.25, 0.36, 1]),
        comp("CurrencyExchangeUnit", title=ref("title", "UIText"), content=ref("content", "UIText"),
             residue=ref("residue", "UIText"), icon=ref("icon", "UIImage"), buyProduct=ref("buyProduct", "BuyProduct")),
    ], [
        text("content", "", size=(300, 40), pos=(0, 135), font_size=26),
        image("icon", (110, 110), (0, 55), catchesInput=False),
        text("title", "", size=(300, 44), pos=(0, -25), font_size=32),
        text("residue", "", size=(300, 36), pos=(0, -65), font_size=22),
        buy_product("buyProduct", pos=(0, -120)),
    ])}


def premium_unit():
    return {"type": "Template", "root": node("PremiumUnit", [
        rect((210, 330)), comp("UIImage", color=[0.3, 0.26, 0.38, 1]),
        comp("PremiumUnit", premiumName=ref("premiumName", "UIText"), image=ref("image", "UIImage"),
             num=ref("num", "UIText"), sale=ref("sale"), originalPrice=ref("originalPrice", "UIText"),
             **{"折扣文字": ref("折扣容器/折扣文字", "UIText"), "折扣容器": ref("折扣容器")},
             buyProduct=ref("buyProduct", "BuyProduct")),
    ], [
        text("premiumName", "", size=(200, 40), pos=(0, 140), font_size=24),
        image("image", (100, 100), (0, 60), catchesInput=False),
        text("num", "", size=(200, 40), pos=(0, -10), font_size=28),
        image("sale", (200, 4), (0, -50), (0.9, 0.2, 0.2, 1), catchesInput=False),
        text("originalPrice", "", size=(200, 34), pos=(0, -50), font_size=22),
        image("折扣容器", (70, 70), (70, 130), (0.9, 0.25, 0.2, 1), catchesInput=False,
              children=[text("折扣文字", "", size=(70, 70), font_size=18)]),
        buy_product("buyProduct", pos=(0, -115), size=(190, 70)),
    ])}


# ---------------------------------------------------------------- the store page (children of the store view)

def tab(name, height, mod, children):
    """A tab: a fixed-height block of the page's vertical layout."""
    return node(name, [rect((680, height)), comp("UILayoutItem", preferredHeight=height), mod], children)


def store_page_nodes(view):
    """The scroll area over the four tabs; `view` is the store view's path from the scene root's object."""
    content = join(view, "Scroll/Viewport/Content")
    mod = lambda type_, tab_name, **fields: comp(type_, adaptionLayout=[ref(content + "/" + tab_name, "UIRect")],
                                                 **fields)
    premium = tab("PremiumStore", 760, mod(
        "PremiumStore", "PremiumStore", container=ref(content + "/PremiumStore/Cells"), unitPre=asset("UI/Store/PremiumUnit"),
        refresh=ref(content + "/PremiumStore/Refresh", "UIButton"),
        **{"刷新倒计时": ref(content + "/PremiumStore/刷新倒计时", "UIText")}), [
        text("Title", "精选", size=(300, 50), pos=(-180, 345), font_size=34),
        text("刷新倒计时", "", size=(260, 40), pos=(120, 345), font_size=24),
        button("Refresh", (80, 50), (290, 345), [], label="刷新", color=(0.4, 0.6, 0.9, 1)),
        node("Cells", [rect((680, 680), (0, -30)),
                       comp("UIGridLayout", cellSize=[210, 330], spacing=[10, 10], constraint=1,
                            constraintCount=3, childAlignment=1)]),
    ])

    def draw_unit(name, x, y, positon, high, label):
        path = content + "/LuckyDraw/" + name
        extra = [comp("GuideTrigger", guidId=7501)] if (WITH_GUIDE_TRIGGER and positon == "SoldierRandom" and high) else []
        return node(name, [rect((320, 200), (x, y)), comp("UIImage", color=[0.3, 0.22, 0.34, 1]),
                           comp("LuckyDrawUnit", playButton=ref(path + "/playButton", "BuyProduct"),
                                residue=ref(path + "/residue", "UIText"), positon=positon, high=high)], [
            text("Label", label, size=(300, 44), pos=(0, 70), font_size=30),
            text("residue", "", size=(300, 36), pos=(0, 25), font_size=22),
            buy_product(path + "/playButton", pos=(0, -50), extra=extra),
        ])

    draws = tab("LuckyDraw", 500, mod("LuckyDraw", "LuckyDraw"), [
        text("Title", "抽奖", size=(300, 50), pos=(-180, 215), font_size=34),
        draw_unit("HeroNormal", -165, 75, "HeroRandom", False, "普通英雄"),
        draw_unit("HeroHigh", 165, 75, "HeroRandom", True, "高级英雄"),
        draw_unit("SoldierNormal", -165, -140, "SoldierRandom", False, "普通士兵"),
        draw_unit("SoldierHigh", 165, -140, "SoldierRandom", True, "高级士兵"),
    ])
    exchange = tab("CurrencyExchange", 780, mod(
        "CurrencyExchange", "CurrencyExchange", unitPre=asset("UI/Store/CurrencyExchangeUnit"),
        container=ref(content + "/CurrencyExchange/Offers")), [
        text("Title", "兑换金币", size=(300, 50), pos=(-180, 355), font_size=34),
        node("Offers", [rect((680, 690), (0, -25)),
                        comp("UIGridLayout", cellSize=[320, 330], spacing=[20, 20], constraint=1,
                             constraintCount=2, childAlignment=1)]),
    ])
    gift_path = content + "/DailyAdGift"
    gift = tab("DailyAdGift", 300, mod(
        "DailyAdGift", "DailyAdGift", buyProduct=ref(gift_path + "/buyProduct", "BuyProduct"),
        adGiftText=ref(gift_path + "/adGiftText", "UIText"),
        adGiftResidueNum=ref(gift_path + "/adGiftResidueNum", "UIText"),
        **{"奖励展示": ref(gift_path + "/奖励展示", "GameBonusItemView")}), [
        text("Title", "每日礼包", size=(300, 50), pos=(-180, 115), font_size=34),
        node("奖励展示", [rect((140, 140), (-200, -20)),
                      comp("GameBonusItemView", icon=ref(gift_path + "/奖励展示/Icon", "UIImage"),
                           text=ref(gift_path + "/奖励展示/Text", "UIText"))],
             [image("Icon", (100, 100), (0, 15), catchesInput=False),
              text("Text", "", size=(140, 36), pos=(0, -55), font_size=24)]),
        text("adGiftText", "明天0:00重置", size=(260, 40), pos=(40, 30), font_size=24, active=False),
        text("adGiftResidueNum", "", size=(260, 40), pos=(40, 30), font_size=24),
        buy_product(gift_path + "/buyProduct", pos=(40, -50)),
    ])
    viewport = node("Viewport", [rect((700, 900), (0, -30)), comp("UIImage", color=[0, 0, 0, 0.01]), comp("UIClip")], [
        node("Content", [comp("UIRect", anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[680, 0]),
                         comp("UIVerticalLayout", spacing=20, controlChildWidth=False, controlChildHeight=True,
                              expandChildHeight=False, childAlignment=1),
                         comp("UIFitContent", verticalFit=2)],
             [premium, draws, exchange, gift]),
    ])
    scroll = node("Scroll", [rect((700, 900), (0, -30)),
                             comp("UIScrollArea", content=ref(content, "UIRect"),
                                  viewport=ref(join(view, "Scroll/Viewport"), "UIRect"), horizontal=False, vertical=True)],
                  [viewport])
    behaviour = comp("StoreViewBehavior", scrollRect=ref(join(view, "Scroll"), "UIScrollArea"),
                     content=ref(content, "UIRect"))
    return behaviour, [scroll]


# ---------------------------------------------------------------- boxes

def main_box():
    return {"type": "Template", "root": node("MainBox", [
        comp("UIRect", **FULL),
        comp("MainBox", selfButton=ref("selfButton", "UIButton"), image=ref("selfButton/image", "UIImage"),
             progressor=ref("progressor", "UIProgressBar"), ad=ref("ad"), adTime=ref("ad/adTime", "UIText"),
             **{"晃动": ref("selfButton", "UIWiggle"), "红点": ref("红点")}),
    ], [
        node("selfButton", [rect((130, 130), (0, 10)), comp("UIImage", color=[1, 1, 1, 0.01]),
                            comp("UIButton", pressedScale=0.95), {"type": "UIWiggle", "enabled": False}], [
            image("image", (110, 110), (0, 0), catchesInput=False),
            text("Label", "", size=(130, 36), pos=(0, -50), font_size=24),
        ]),
        node("progressor", [rect((120, 16), (0, -62)), comp("UIImage", color=[0.1, 0.1, 0.1, 0.8]),
                            comp("UIProgressBar", fill=ref("progressor/Fill", "UIImage"))],
             [node("Fill", [comp("UIRect", **FULL), comp("UIImage", color=[0.3, 0.85, 0.35, 1], kind=2,
                                                          fillMethod=0, catchesInput=False)])]),
        image("ad", (120, 40), (0, -62), atlas=asset("Atlases/Public"), sprite="public_ad_badge", catchesInput=False,
              active=False, children=[text("adTime", "", size=(120, 40), font_size=22)]),
        image("红点", (24, 24), (55, 60), atlas=asset("Atlases/Public"), sprite="public_red_dot", catchesInput=False,
              active=False),
    ])}


def box_slot(i):
    x = -255 + i * 170
    return node("Slot%d" % (i + 1), [rect((150, 170), (x, 0)), comp("UIImage", catchesInput=False),
                                      comp("ImageSwitcher", image=ref("Container/MainBoxView/Slot%d" % (i + 1), "UIImage"),
                                           sprites=[{"atlas": asset("Atlases/Box"), "name": "box_slot_empty"},
                                                    {"atlas": asset("Atlases/Box"), "name": "box_slot_full"}])])


def popup(name, view_children, close_ways, extra=(), container_size=(640, 520)):
    fields = {"container": ref("Container"), "overlay": ref("Overlay", "UIImage"),
              "showTransition": {"duration": 0.2, "fade": True, "scale": 0.8},
              "hideTransition": {"duration": 0.15, "fade": True}}
    fields.update(close_ways)
    overlay = node("Overlay", [comp("UIRect", **FULL), comp("UIImage", color=[0, 0, 0, 0.6])])
    container = node("Container", [rect(container_size), comp("UIImage", color=[0.18, 0.16, 0.26, 1])], view_children)
    return {"type": "Template", "root": node(name, [comp("UIRect", **FULL), comp("UIPopup", **fields)] + list(extra),
                                             [overlay, container])}


def main_box_popup():
    view = node("MainBoxView", [
        rect((680, 200), (0, 20)),
        comp("MainBoxView", luckyBoxsTransform=[ref("Container/MainBoxView/Slot%d" % (i + 1)) for i in range(4)],
             boxPre=asset("UI/Boxes/MainBox"), textPre=asset("UI/Boxes/EmptySlotText")),
    ], [box_slot(i) for i in range(4)])
    close = button("Close", (180, 70), (0, -200), [call(ref("", "UIPopup"), "Hide", False)], label="关闭")
    title = text("Title", "宝箱", size=(400, 60), pos=(0, 200), font_size=40)
    return popup("MainBoxPopup", [title, view, close], {"hideOnBack": True, "hideOnOverlayClick": True},
                 container_size=(700, 480))


def empty_slot_text():
    return {"type": "Template", "root": node("EmptySlotText", [
        rect((150, 60)), comp("UIText", text="", font=FONT, fontSize=48, alignment=4, catchesInput=False),
        comp("UIOutline", color=[0, 0, 0, 0.8]), comp("UIShadow", color=[0, 0, 0, 0.6]),
        comp("ShadowText", textSize=48, shadowExtra=1, borderExtra=1)])}


def overflow_popup():
    view = ref("Container", "MainBoxOverflowView")
    children = [
        text("Title", "宝箱已满", size=(400, 60), pos=(0, 200), font_size=40),
        text("Tip", "看广告立即开启这个宝箱，或者丢弃它", size=(560, 50), pos=(0, 130), font_size=26),
        node("Bonus", [rect((560, 160), (0, 10)),
                       comp("GameBonusListView", itemTemplate=asset("UI/Widgets/BonusCell"),
                            container=ref("Container/Bonus")),
                       comp("UIHorizontalLayout", spacing=10, childAlignment=4, controlChildWidth=False,
                            controlChildHeight=False)]),
        button("Claim", (220, 80), (120, -170), [call(view, "领取")], label="领取", color=(0.3, 0.75, 0.35, 1)),
        button("Abandon", (220, 80), (-120, -170), [call(view, "丢弃")], label="丢弃", color=(0.6, 0.6, 0.6, 1)),
    ]
    doc = popup("宝箱溢出提示弹窗", children, {"hideOnAnyButton": True, "hideOnBack": False})
    container = doc["root"]["children"][1]
    container["components"].append(comp("MainBoxOverflowView", bonusListView=ref("Container/Bonus", "GameBonusListView")))
    return doc


def offline_popup():
    view = ref("Container", "OfflineRewardView")
    children = [
        text("Title", "离线收益", size=(400, 60), pos=(0, 210), font_size=40),
        currency_display("金币展示", 0, (220, 60), (-130, 100), path="Container"),
        currency_display("钻石展示", 1, (220, 60), (130, 100), path="Container"),
        text("金币速率", "", size=(220, 40), pos=(-130, 40), font_size=24),
        text("钻石速率", "", size=(220, 40), pos=(130, 40), font_size=24),
        text("提示文本", "", size=(580, 40), pos=(0, -30), font_size=24),
        button("NormalClaim", (220, 80), (-130, -160), [call(view, "普通领取")], label="普通领取"),
        button("DoubleClaim", (220, 80), (130, -160), [call(view, "双倍领取")], label="双倍领取",
               color=(0.3, 0.75, 0.35, 1)),
    ]
    doc = popup("OfflineRewardPopup", children,
                {"hideOnAnyButton": False, "hideOnBack": False, "hideOnClickAnywhere": False,
                 "hideOnContainerClick": False, "hideOnOverlayClick": False})
    container = doc["root"]["children"][1]
    container["components"].append(comp(
        "OfflineRewardView", **{"金币展示": ref("Container/金币展示", "CurrencyDisplay"),
                                "钻石展示": ref("Container/钻石展示", "CurrencyDisplay"),
                                "金币速率": ref("Container/金币速率", "UIText"),
                                "钻石速率": ref("Container/钻石速率", "UIText"),
                                "提示文本": ref("Container/提示文本", "UIText")}))
    return doc


def offline_box_graph():
    return {"type": "AnimGraph", "parameters": [{"name": "CanOpen", "kind": "flag"},
                                                {"name": "BoxIsOpen", "kind": "trigger"}],
            "default": "Idle",
            "states": [{"name": "Idle", "clip": "Animators/OfflineBox/Idle"},
                       {"name": "Glowing", "clip": "Animators/OfflineBox/Glow"},
                       {"name": "Opening", "clip": "Animators/OfflineBox/Open"}],
            "transitions": [{"from": "Idle", "to": "Glowing", "when": [{"param": "CanOpen", "is": True}]},
                            {"from": "Glowing", "to": "Idle", "when": [{"param": "CanOpen", "is": False}]},
                            {"from": "Glowing", "to": "Opening", "when": [{"param": "BoxIsOpen"}]},
                            {"from": "Opening", "to": "Glowing", "exitTime": 1}]}


def offline_box_nodes(path):
    return node("OfflineBox", [
        rect((150, 150), (250, 60)), comp("UIImage", atlas=asset("Atlases/Box"), sprite="box_normal"),
        comp("UIButton", pressedScale=0.95, onClick=[call(ref(path, "OfflineRewardBox"), "ShowReward")]),
        comp("OfflineRewardBox"), comp("Animator", controller=asset("Animators/OfflineBox/Box")),
        comp("MainSceneBoxAnimation", boxAnimator=ref(path, "Animator")),
    ], [text("Label", "离线收益", size=(150, 36), pos=(0, -90), font_size=24)])


# ---------------------------------------------------------------- the main scene

def find(obj, name):
    if obj.get("name") == name:
        return obj
    for child in obj.get("children", []):
        hit = find(child, name)
        if hit:
            return hit
    return None


def path_of(root, name, prefix=None):
    """The path of the named object below `root` ("" for the root itself)."""
    if root.get("name") == name:
        return prefix or ""
    for child in root.get("children", []):
        hit = path_of(child, name, join(prefix, child["name"]) if prefix is not None else child["name"])
        if hit is not None:
            return hit
    return None


def patch_demo_main():
    path = os.path.join(ROOT, "Scenes", "DemoMain.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    canvas = next((o for o in scene["objects"] if find(o, "StoreView")), None)
    if canvas is None:
        print("DemoMain has no StoreView yet (run make_screens.py first); the scene is left alone")
        return
    store = find(canvas, "StoreView")
    # References in a scene object are paths from its top-level object (the menu canvas).
    behaviour, children = store_page_nodes(path_of(canvas, "StoreView"))
    store["components"] = [c for c in store["components"] if c["type"] != "StoreViewBehavior"] + [behaviour]
    store["children"] = [c for c in store.get("children", []) if c["name"] == "Title"] + children
    main_view = find(canvas, "MainView")
    main_view["children"] = [c for c in main_view.get("children", []) if c["name"] != "OfflineBox"] + \
        [offline_box_nodes(join(path_of(canvas, "MainView"), "OfflineBox"))]
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


def clip(length, loop, scale_keys=()):
    return {"type": "AnimClip", "length": length, "loop": loop, "keys": [], "events": []}


def main():
    write("UI/Store/BuyProduct.json", buy_product_template())
    write("UI/Store/CurrencyExchangeUnit.json", exchange_unit())
    write("UI/Store/PremiumUnit.json", premium_unit())
    write("UI/Boxes/MainBox.json", main_box())
    write("UI/Boxes/EmptySlotText.json", empty_slot_text())
    write("Animators/OfflineBox/Box.json", offline_box_graph())
    write("Animators/OfflineBox/Idle.json", clip(1, True))
    write("Animators/OfflineBox/Glow.json", clip(0.8, True))
    write("Animators/OfflineBox/Open.json", clip(0.5, False))
    write("UI/Popups/MainBoxPopup.json", main_box_popup())
    write("UI/Popups/宝箱溢出提示弹窗.json", overflow_popup())
    write("UI/Popups/OfflineRewardPopup.json", offline_popup())
    patch_demo_main()


if __name__ == "__main__":
    main()
