#!/usr/bin/env python3
"""Generates the shipped game data under data/ (tables, layout files, ad table).

Run from anywhere: python3 scripts/gen_data.py
The output is deterministic; regenerate and commit after changing a number here.
Only the standard library is used.
"""

import csv
import io
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# ---------------------------------------------------------------------------
# Enum values (names are the code's own, ids follow the item-id scheme)
# ---------------------------------------------------------------------------
DRAW_ITEMS = ["Infantry", "Archer", "Calvary", "Catapult", "BasePurple1", "BaseOrange1", "TempBoss", "Brannoc",
              "Suicide", "IronFist", "Rocket", "Pirate", "Berserker", "FireDragon", "BaseGreen1", "TempBoss0"]
HEROES = ["Brannoc", "Ostrel", "Tavish", "Merrowin", "Ysolde"]
FRAGMENTS = ["InfantryFragment", "ArcherFragment", "CalvaryFragment", "CatapultFragment", "SuicideFragment",
             "IronFistFragment", "RocketFragment", "PirateFragment", "BerserkerFragment", "FireDragonFragment",
             "BrannocFragment", "OstrelFragment", "TavishFragment", "MerrowinFragment", "YsoldeFragment"]
BOX_TYPES = ["Normal", "High", "HeroNormal", "HeroHigh", "SoldierNormal", "SoldierHigh"]

GOLD, DIAMOND, EXP_ITEM = "1", "3", "4"


def draw_id(name):
    return str(10000 + DRAW_ITEMS.index(name))


def hero_id(name):
    return str(20000 + HEROES.index(name))


def frag_id(unit_name):
    return str(30000 + FRAGMENTS.index(unit_name + "Fragment"))


def box_id(name):
    return str(40000 + BOX_TYPES.index(name))


# ---------------------------------------------------------------------------
# Game design constants
# ---------------------------------------------------------------------------
LEVELS = 100          # boss level every tenth
STAGES = 10
UNIT_MAX_LEVEL = 30   # soldiers and heroes
MAX_STAR = 5
ENEMY_AREA = (10, 16)     # rows, columns of each side's drawing area (all enemy files)
OBSTACLE_BLOCK = (8, 16)  # rows, columns of every obstacle block
LAYOUTS = 26

STAT_GROWTH = 1.08        # attack and hit points per unit level
STAR_PROMOTION = [0, 10, 25, 45, 70]          # percent at stars 1..5
STAR_FRAGMENTS = [10, 20, 40, 80, 160]        # fragments to rise from stars 1..5 (quality 0)

# Soldiers in card order: Infantry first, Archer second (the tutorial relies on both).
# name, display, job type, quality, attackRange, hurtRange, attackSpeed, movingSpeed, alertRange,
# att, hp, ink, skill, unlock fragments, description
SOLDIERS = [
    ("Infantry", "步兵", 1, 0, 1.2, 0.0, 1.0, 3.0, 6.0, 10, 100, 5, 0, 2,
     "手持盾剑的基础兵种，廉价可靠，适合大量绘制。"),
    ("Archer", "弓箭手", 2, 0, 6.0, 0.0, 0.8, 2.8, 8.0, 12, 60, 6, 0, 20,
     "在后排远程射击，血量较低，需要前排保护。"),
    ("Calvary", "骑兵", 1, 1, 1.5, 0.0, 1.0, 5.0, 7.0, 16, 180, 8, 101, 30,
     "移动迅速的突击兵种，冲锋时造成额外伤害。"),
    ("Catapult", "投石车", 2, 1, 9.0, 2.0, 0.4, 2.0, 10.0, 36, 100, 12, 0, 40,
     "超远射程的攻城器械，石块可砸伤一片敌人。"),
    ("Suicide", "爆破兵", 3, 1, 1.0, 3.0, 1.0, 4.5, 6.0, 80, 58, 10, 0, 50,
     "冲入敌阵后自爆，对周围敌人造成大量伤害。"),
    ("IronFist", "铁拳", 1, 2, 1.3, 0.0, 0.7, 2.5, 6.0, 26, 400, 14, 102, 60,
     "皮糙肉厚的前排，重拳可以击晕敌人。"),
    ("Rocket", "火箭兵", 2, 2, 8.0, 2.0, 0.5, 2.5, 9.0, 56, 120, 15, 0, 80,
     "发射火箭弹，对成群的敌人威力巨大。"),
    ("Pirate", "海盗", 3, 2, 5.0, 0.0, 0.9, 3.2, 7.0, 30, 260, 12, 103, 100,
     "甩出钩索把远处的敌人拉到身边。"),
    ("Berserker", "狂战士", 1, 3, 1.4, 0.0, 1.3, 3.8, 6.0, 48, 325, 16, 104, 120,
     "血量越低越凶猛，狂暴后攻速大增。"),
    ("FireDragon", "火龙", 2, 4, 6.5, 3.0, 0.6, 3.5, 9.0, 75, 350, 25, 105, 160,
     "喷吐烈焰灼烧前方一片区域的传说生物。"),
]
QUALITY_COST = [1.0, 1.5, 2.0, 3.0, 4.0]      # gold and fragment multipliers by quality
SOLDIER_NAMES = [s[0] for s in SOLDIERS]

# Bosses (rows in the soldier table with enable 0: ranges and speeds only)
BOSSES = [
    ("TempBoss", "巨石魔像", 1, 4, 2.5, 3.0, 0.6, 2.2, 10.0, 60, 2600, 111, "践踏地面震伤周围的士兵。"),
    ("TempBoss0", "暗影术士", 2, 4, 7.0, 3.0, 0.5, 2.0, 12.0, 45, 2000, 112, "召唤暗影冲击远处的敌人。"),
]

# Heroes in pager order: name, quality, attackRange, hurtRange, attackSpeed, movingSpeed, alertRange,
# att, hp, active skill, passive skill, unlock fragments, description
HEROES_DATA = [
    ("Brannoc", 2, 1.5, 1, 1.0, 3.5, 8.0, 40, 800, 201, 301, 20, "身经百战的剑士，旋风斩横扫身边的敌人。"),
    ("Ostrel", 3, 7.0, 1, 0.9, 3.0, 10.0, 55, 520, 202, 302, 40, "百步穿杨的游侠，箭雨覆盖大片区域。"),
    ("Tavish", 3, 1.8, 2, 0.8, 2.8, 8.0, 45, 1200, 203, 303, 60, "手持巨锤的守护者，震地锤击晕敌人。"),
    ("Merrowin", 3, 6.0, 2, 0.7, 3.0, 10.0, 60, 600, 204, 304, 80, "操纵寒冰的法师，冰霜新星冻结敌人。"),
    ("Ysolde", 4, 5.0, 2, 1.0, 3.2, 10.0, 70, 900, 205, 305, 100, "圣光的化身，审判之光重创敌阵。"),
]

# Skills: skill id -> (name, icon, CD, effect values per level, description, type)
SOLDIER_SKILLS = {
    101: ("冲锋", "skill_icon_101", 10.0, [0.5], "冲锋撞击敌人，造成{0}点伤害", 1),
    102: ("重拳", "skill_icon_102", 6.0, [0.4], "重拳击晕敌人，造成{0}点伤害", 1),
    103: ("钩索", "skill_icon_103", 12.0, [0.2], "钩住远处的敌人拉到身前，造成{0}点伤害", 1),
    104: ("狂暴", "skill_icon_104", 15.0, [0.6], "进入狂暴，每次攻击造成{0}点伤害", 1),
    105: ("烈焰吐息", "skill_icon_105", 9.0, [0.8], "向前方喷吐烈焰，造成{0}点伤害", 1),
    111: ("践踏", "skill_icon_111", 8.0, [0.5], "践踏地面，对周围敌人造成{0}点伤害", 1),
    112: ("暗影冲击", "skill_icon_112", 10.0, [0.6], "释放暗影冲击，造成{0}点伤害", 1),
}
HERO_ACTIVE = {
    201: ("旋风斩", 12.0, "旋转挥剑，对周围敌人造成{0}点伤害"),
    202: ("箭雨", 14.0, "向目标区域射出箭雨，造成{0}点伤害"),
    203: ("震地锤", 13.0, "重锤砸地，击晕并造成{0}点伤害"),
    204: ("冰霜新星", 15.0, "释放冰霜新星，冻结并造成{0}点伤害"),
    205: ("审判之光", 18.0, "召唤圣光审判敌人，造成{0}点伤害"),
}
HERO_PASSIVE = {
    301: ("坚韧", 30.0, "战斗意志坚定，攻击力提升至{0}"),
    302: ("鹰眼", 30.0, "锁定弱点，攻击力提升至{0}"),
    303: ("铁壁", 30.0, "固若金汤，攻击力提升至{0}"),
    304: ("奥术涌动", 30.0, "奥术充盈，攻击力提升至{0}"),
    305: ("神佑", 30.0, "受到神明庇佑，攻击力提升至{0}"),
}
ACTIVE_VALUES = [0.5, 0.7, 0.9, 1.2, 1.5]
PASSIVE_VALUES = [0.05, 0.08, 0.12, 0.18, 0.25]

# Arenas: id, scene name, ordinary block model, base skin, opening stage
ARENAS = [
    ("1000", "Arena1", "Obstacle1", "BasePurple1", 1, "草原营地", "arena_grassland"),
    ("1001", "Arena2", "Obstacle2", "BaseOrange1", 3, "沙漠要塞", "arena_desert"),
    ("1002", "Arena3", "Obstacle3", "BaseGreen1", 6, "雪山关隘", "arena_snow"),
    ("1003", "Arena4", "Obstacle4", "BasePurple1", 9, "熔岩深渊", "arena_lava"),
]

# Stage reached after winning the given level (the gates are derived from these targets)
STAGE_TARGET_LEVELS = [4, 10, 18, 27, 37, 48, 60, 73, 87]


def write_json(rel, obj):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write("\n")


def level_exp(n):
    base = 10 + 2 * ((n - 1) // 10)
    return base * 2 if n % 10 == 0 else base


def level_gold(n):
    g = 80 + 20 * n
    return g * 2 if n % 10 == 0 else g


def enemy_level(n):
    return min(STAGES, 1 + (n - 1) // 10)


def stage_ink(s):
    return 100 + 10 * (s - 1)


def stage_enemy_ink(s):
    return 60 + 12 * (s - 1)


def soldier_ink(base, lvl):
    return float(base + (lvl - 1) // 10)


def stat(base, lvl):
    return int(round(base * STAT_GROWTH ** (lvl - 1)))


def soldier_gold(quality, lvl):
    return int(round(50 * QUALITY_COST[quality] * 1.15 ** (lvl - 1) / 10.0)) * 10


def hero_gold(quality, lvl):
    return int(round(120 * QUALITY_COST[quality] * 1.15 ** (lvl - 1) / 10.0)) * 10


# ---------------------------------------------------------------------------
# Tables
# ---------------------------------------------------------------------------

def comprehensive():
    values = [
        ("每日激励广告次数", 5), ("激励广告CD", 300), ("激励广告重置时间", 86400),
        ("胜利广告奖励翻倍", 3), ("失败广告奖励翻倍", 2), ("失败奖励半分比", 30),
        ("普通结算按钮出现延时", 3), ("普通宝箱激活积分", 10), ("高级宝箱激活积分", 30),
        ("普通宝箱_大厅CD", 1800), ("高级宝箱_大厅CD", 7200), ("精选广告物品个数", 2),
        ("精选钻石物品个数", 4), ("精选刷新冷却时间", 21600), ("商店普通抽取广告冷却时间", 600),
        ("商店普通抽取每日免费抽取次数", 5), ("商店普通抽取次数重置时间", 86400),
        ("商店高级抽取广告冷却时间", 14400), ("商店高级抽取广告单次加速时间", 1800),
        ("商店金币广告兑换次数重置时间", 86400), ("离线收益饱和时间上限", 28800),
        ("商店系统解锁关卡", 6), ("精选初始时间", 0), ("英雄系统解锁关卡", 4),
    ]
    return {str(i + 1): {"configID": name, "value": v} for i, (name, v) in enumerate(values)}


def unlock_tables():
    unlock, cond = {}, {}
    units = [(draw_id(s[0]), s[0], s[13]) for s in SOLDIERS] + [(hero_id(h[0]), h[0], h[11]) for h in HEROES_DATA]
    for i, (uid, name, need) in enumerate(units):
        key = str(100 + i + 1)
        cid = "C" + uid
        unlock[key] = {"unlockID": key, "item_ID": uid, "Condition": cid}
        cond[cid] = {"conditionID": cid, "level": 1, "value": need, "type": "fragment_" + name}
    return unlock, cond


def items():
    rows = {}

    def add(iid, name, info, etype, ename, atlas, icon):
        rows[iid] = {"itemID": iid, "name": name, "info": info, "enumType": etype, "enumName": ename,
                     "iconAtlas": atlas, "iconName": icon}

    # DrawItem rows come first: the battle HUD labels cards by the first row carrying the kind's name.
    soldier_names = {s[0]: s[1] for s in SOLDIERS}
    other = {"BasePurple1": "紫色基地", "BaseOrange1": "橙色基地", "BaseGreen1": "绿色基地",
             "TempBoss": "巨石魔像", "TempBoss0": "暗影术士", "Brannoc": "Brannoc"}
    for name in DRAW_ITEMS:
        disp = soldier_names.get(name, other.get(name))
        kind = "士兵" if name in soldier_names else ("基地" if name.startswith("Base") else
                                                   ("首领" if name.startswith("TempBoss") else "英雄"))
        add(draw_id(name), disp, kind, "DrawItem", name, "Card", "card_" + name.lower())
    for h in HEROES_DATA:
        add(hero_id(h[0]), h[0], "英雄", "HeroItem", h[0], "HeroView", "hero_icon_" + h[0])
    for f in FRAGMENTS:
        unit = f[:-len("Fragment")]
        disp = soldier_names.get(unit, unit) + "碎片"
        add(frag_id(unit), disp, "集齐后可解锁或升星", "Fragment", f, "Item", "fragment_" + unit.lower())
    add(GOLD, "金币", "升级士兵和英雄的货币", "CurrencyId", "Gold", "Public", "public_gold")
    add(DIAMOND, "钻石", "珍贵的货币", "CurrencyId", "Diamond", "Public", "public_diamond")
    add(EXP_ITEM, "关卡经验", "通关获得，累积后提升等级", "Exp", "StageExp", "Public", "public_exp")
    box_names = {"Normal": "普通宝箱", "High": "高级宝箱", "HeroNormal": "普通英雄宝箱",
                 "HeroHigh": "高级英雄宝箱", "SoldierNormal": "普通士兵宝箱", "SoldierHigh": "高级士兵宝箱"}
    for b in BOX_TYPES:
        add(box_id(b), box_names[b], "宝箱", "MainBoxType", b, "Box", "box_" + b.lower())
    for a in ARENAS:
        add(a[0], a[5], "竞技场", "Arena", a[1], "Arena", a[6])
    return rows


def ink_table():
    rows = {}
    for k in range(1, 21):
        rows[str(k)] = {"level": k, "inkCapacity": stage_ink(min(k, STAGES)) + 10 * max(0, k - STAGES),
                        "goldCost": 500 + 250 * (k - 1), "enemyInk": stage_enemy_ink(min(k, STAGES))}
    return rows


class Rewards:
    def __init__(self):
        self.rows = {}

    def add(self, key, item, num, rtype=1):
        key = str(key)
        assert key not in self.rows, key
        self.rows[key] = {"id": key, "rewardID": int(key), "rewardType": rtype, "item_ID": item,
                          "rewardNum": str(num)}
        return key


POOL_SIZES = [1, 3, 5, 10, 20]


def pool_frag(unit, size_index):
    """Key of the draw reward 'fragments of unit', amount POOL_SIZES[size_index]."""
    return str(56000 + FRAGMENTS.index(unit + "Fragment") * 10 + size_index)


GOLD_POOL = [0, 200, 500, 1000, 2000, 5000]
DIAMOND_POOL = [5, 10, 20, 50]


def pool_gold(i):
    return str(57000 + i)


def pool_diamond(i):
    return str(57100 + i)


BOSS_HERO_FRAGMENTS = {10: ("Ostrel", 20), 20: ("Ostrel", 20), 30: ("Tavish", 30), 40: ("Tavish", 30),
                       50: ("Merrowin", 40), 60: ("Merrowin", 40), 70: ("Ysolde", 50), 80: ("Ysolde", 50),
                       90: ("Brannoc", 30), 100: ("Ysolde", 50)}
# the soldier whose fragments the even normal levels of each decade give (unlocked by the decade's end)
DECADE_FOCUS = ["Catapult", "Suicide", "IronFist", "Rocket", "Pirate", "Berserker", "FireDragon",
                "Infantry", "Archer", "Calvary"]


def fragment_reward(n):
    """(unit item id, amount) granted by level n besides its gold, or None."""
    if n in (2, 3):
        return draw_id("Archer"), 10        # the Archer unlocks after level 3 (tutorial)
    if n in (4, 5):
        return hero_id("Brannoc"), 10       # Brannoc unlocks once the hero tab opens
    if n % 10 == 0:
        h, a = BOSS_HERO_FRAGMENTS[n]
        return hero_id(h), a
    if n % 2 == 1:
        return None
    decade = (n - 1) // 10
    focus = DECADE_FOCUS[decade]
    need = next(s[13] for s in SOLDIERS if s[0] == focus)
    if decade == 0:
        return draw_id(focus), need // 2    # levels 6 and 8
    if decade >= 7:
        return draw_id(focus), 20           # star fragments for the veterans
    return draw_id(focus), need // 4        # four even levels per decade


def build_rewards():
    r = Rewards()
    # The daily ad gift must be the first row of type 2.
    r.add(50000, DIAMOND, 20, rtype=2)
    for n in range(1, LEVELS + 1):
        r.add(51000 + n, GOLD, level_gold(n))
    for n in range(1, LEVELS + 1):
        fr = fragment_reward(n)
        if fr:
            unit, amount = fr
            fid = frag_of_unit(unit)
            r.add(52000 + n, fid, amount)
    for n in range(10, LEVELS + 1, 10):
        r.add(53000 + n, DIAMOND, 20 + 2 * n // 10 * 5)
    for s in range(1, STAGES + 1):
        r.add(54000 + s, GOLD, 500 * s)
        r.add(54100 + s, DIAMOND, 30 + 10 * s)
    for unit in FRAGMENTS:
        u = unit[:-len("Fragment")]
        for i, amount in enumerate(POOL_SIZES):
            r.add(pool_frag(u, i), frag_id(u), amount, rtype=3)
    for i, g in enumerate(GOLD_POOL):
        r.add(pool_gold(i), GOLD, g, rtype=3)
    for i, d in enumerate(DIAMOND_POOL):
        r.add(pool_diamond(i), DIAMOND, d, rtype=3)
    r.add(57200, box_id("Normal"), 1, rtype=3)
    r.add(57201, box_id("High"), 1, rtype=3)
    # the tutorial's free soldier draw: enough Calvary fragments to unlock it, a start on the Catapult
    r.add(58001, frag_id("Calvary"), 30, rtype=3)
    r.add(58002, frag_id("Catapult"), 10, rtype=3)
    return r


def frag_of_unit(unit_item_id):
    v = int(unit_item_id)
    if v >= 20000:
        return frag_id(HEROES[v - 20000])
    return frag_id(DRAW_ITEMS[v - 10000])


def soldier_table():
    rows = {}
    for s in SOLDIERS:
        (name, disp, jt, q, ar, hr, aspd, mspd, alert, _att, _hp, _ink, skill, _need, desc) = s
        rows[draw_id(name)] = {"soliderID": draw_id(name), "soliderName": disp, "displacement": 1, "type": jt,
                               "attackRange": ar, "hurtRange": hr, "attackSpeed": aspd, "movingSpeed": mspd,
                               "alertRange": alert, "quality": q, "skillID": skill, "describe": desc, "enable": 1}
    for b in BOSSES:
        (name, disp, jt, q, ar, hr, aspd, mspd, alert, _att, _hp, skill, desc) = b
        rows[draw_id(name)] = {"soliderID": draw_id(name), "soliderName": disp, "displacement": 3, "type": jt,
                               "attackRange": ar, "hurtRange": hr, "attackSpeed": aspd, "movingSpeed": mspd,
                               "alertRange": alert, "quality": q, "skillID": skill, "describe": desc, "enable": 0}
    return rows


def upcost_table():
    rows = {}
    for s in SOLDIERS:
        name, q, att, hp, ink = s[0], s[3], s[9], s[10], s[11]
        for lvl in range(1, UNIT_MAX_LEVEL + 1):
            key = "%s_%d" % (draw_id(name), lvl)
            rows[key] = {"id": key, "level": lvl, "att": stat(att, lvl), "hp": stat(hp, lvl),
                         "goldCost": soldier_gold(q, lvl), "inkCost": soldier_ink(ink, lvl),
                         "item_id": draw_id(name)}
    return rows


def hero_up_table():
    rows = {}
    for h in HEROES_DATA:
        name, q, att, hp = h[0], h[1], h[7], h[8]
        for lvl in range(1, UNIT_MAX_LEVEL + 1):
            key = "%s_%d" % (hero_id(name), lvl)
            rows[key] = {"id": key, "level": lvl, "att": stat(att, lvl), "hp": stat(hp, lvl),
                         "goldCost": hero_gold(q, lvl), "item_id": hero_id(name)}
    return rows


def boss_table():
    rows = {}
    for b in BOSSES:
        name, att, hp = b[0], b[9], b[10]
        for lvl in range(1, STAGES + 1):
            key = "%s_%d" % (draw_id(name), lvl)
            rows[key] = {"id": key, "level": lvl, "att": int(round(att * 1.10 ** (lvl - 1))),
                         "hp": int(round(hp * 1.15 ** (lvl - 1))), "item_id": draw_id(name)}
    return rows


def enemy_kinds(n):
    thresholds = [(1, 1), (3, 2), (7, 3), (13, 4), (21, 5), (31, 6), (41, 7), (51, 8), (61, 9), (71, 10)]
    count = max(c for start, c in thresholds if n >= start)
    return SOLDIER_NAMES[:count]


def stage_gates():
    """stageEXP per stage, so that stage s+1 is reached by winning STAGE_TARGET_LEVELS[s-1]."""
    gates = []
    prev_total = 0
    for target in STAGE_TARGET_LEVELS:
        total = sum(level_exp(n) for n in range(1, target + 1))
        gates.append(total - prev_total - 1)  # a stage-up needs strictly more than the gate
        prev_total = total - 1
    # the last stage: the gate continues the curve (stages are capped in code)
    gates.append(int(gates[-1] * 1.2))
    for a, b in zip(gates, gates[1:]):
        assert b > a, gates
    return gates


def stage_of_level_after_win(n, gates):
    """Stage the player holds after winning levels 1..n."""
    exp, stage = 0, 1
    for k in range(1, n + 1):
        exp += level_exp(k)
        while stage < STAGES and exp > gates[stage - 1]:
            exp -= gates[stage - 1]
            stage += 1
    return stage


def unit_strength(att, hp):
    return math.sqrt(att * hp)


def strength_per_ink(soldier, lvl):
    return unit_strength(stat(soldier[9], lvl), stat(soldier[10], lvl)) / soldier_ink(soldier[11], lvl)


def player_model(gates):
    """Army strength of a model player when entering each level.

    The model player wins every level, fields its four strongest soldiers, spends all gold on the
    lowest-levelled of its four newest soldiers, unlocks soldiers as soon as level rewards (and the
    tutorial draw) give their fragments, and uses no heroes, stars, breakthroughs or store draws: those
    are the player's margin over the model.
    """
    by_name = {s[0]: s for s in SOLDIERS}
    need = {s[0]: s[13] for s in SOLDIERS}
    unlocked = ["Infantry"]
    levels = {"Infantry": 1}
    frags = {}
    gold = 0
    strength = {}
    for n in range(1, LEVELS + 1):
        stage = stage_of_level_after_win(n - 1, gates)
        best = sorted((strength_per_ink(by_name[k], levels[k]) for k in unlocked), reverse=True)[:4]
        strength[n] = max(strength.get(n - 1, 0.0), stage_ink(stage) * sum(best) / len(best))
        # win: rewards, stage rewards, fragments, unlocks, upgrades
        gold += level_gold(n)
        new_stage = stage_of_level_after_win(n, gates)
        for st in range(stage, new_stage):
            gold += 500 * st
        fr = fragment_reward(n)
        gains = []
        if fr and int(fr[0]) < 20000:
            gains.append((DRAW_ITEMS[int(fr[0]) - 10000], fr[1]))
        if n == 7:   # the tutorial's free soldier draw
            gains += [("Calvary", 30), ("Catapult", 10)]
        for k, a in gains:
            frags[k] = frags.get(k, 0) + a
            if k not in unlocked and frags[k] >= need[k]:
                frags[k] -= need[k]
                unlocked.append(k)
                levels[k] = 1
        while True:
            formation = [k for k in unlocked[-4:] if levels[k] < UNIT_MAX_LEVEL]
            if not formation:
                break
            k = min(formation, key=lambda x: (levels[x], unlocked.index(x)))
            cost = soldier_gold(by_name[k][3], levels[k])
            if cost > gold:
                break
            gold -= cost
            levels[k] += 1
    return strength


def enemy_share(n):
    """Enemy army strength as a share of the model player's: easy first levels, even later."""
    if n <= 30:
        return 0.45 + 0.55 * (n - 1) / 29.0
    return min(1.1, 1.0 + 0.002 * (n - 30))


def enemy_army_per_mod(n):
    """Enemy army strength at enemyMod 100 for normal level n."""
    el = enemy_level(n)
    kinds = level_kinds(n)
    by_name = {s[0]: s for s in SOLDIERS}
    return stage_enemy_ink(el) * sum(strength_per_ink(by_name[k], el) for k in kinds) / len(kinds)


def level_kinds(n):
    kinds = enemy_kinds(n)
    return kinds[-4:] if len(kinds) > 4 else kinds


def boss_strength(name, lvl):
    b = next(b for b in BOSSES if b[0] == name)
    return unit_strength(b[9] * 1.10 ** (lvl - 1), b[10] * 1.15 ** (lvl - 1))


def level_table(gates):
    rows = {}
    model = player_model(gates)
    boss_ref = None
    for n in range(1, LEVELS + 1):
        boss = n % 10 == 0
        el = enemy_level(n)
        kinds = level_kinds(n)
        if boss:
            boss_name = "TempBoss" if (n // 10) % 2 == 1 else "TempBoss0"
            # the first boss at 160 %; later bosses keep pace with the model player (plus the share's rise)
            if boss_ref is None:
                boss_ref = model[n] / (1.6 * boss_strength(boss_name, el))
            mod = int(round(100.0 * model[n] * enemy_share(n) / enemy_share(10) / (boss_ref * boss_strength(boss_name, el))))
            produce, soldier_ids, hero = 3, draw_id("Infantry"), "0"
        else:
            mod = max(40, int(round(100.0 * enemy_share(n) * model[n] / enemy_army_per_mod(n))))
            if n > 70 and n % 4 == 1:
                produce = 1
            elif n > 20 and n % 7 == 0:
                produce = 2
            else:
                produce = 3
            soldier_ids = ",".join(draw_id(k) for k in kinds)
            if n < 15 or n % 3 != 0:
                hero = "0"
            elif n < 40:
                hero = hero_id(HEROES[(n // 3) % 2])
            elif n < 70:
                hero = "2"
            else:
                hero = "1"
        reward_keys = [str(51000 + n)]
        if fragment_reward(n):
            reward_keys.append(str(52000 + n))
        if boss:
            reward_keys.append(str(53000 + n))
        if n <= LAYOUTS:
            line_id, obstacle_id = str(n), str(n)
        else:
            line_id = str(13 + (n % 14))
            obstacle_id = "0" if n % 3 == 0 else str(10 + (n % 17))
        if boss:
            reward_box = int(box_id("High"))
        elif n % 10 == 5:
            reward_box = int(box_id("Normal"))
        else:
            reward_box = 0
        key = str(n)
        rows[key] = {
            "id": key, "level": n, "GameLevelModel": 2 if boss else 1, "enemyLevel": el, "enemyMod": mod,
            "enemyProduce": produce, "soldierID": soldier_ids, "heroID": hero,
            "baseHP": 1000 + 40 * (n - 1), "lineProduce": 1,
            "lineNum": len(enemy_layout(int(line_id))["lineItems"]) if line_id != "0" else 0, "lineID": line_id,
            "obstacleID": obstacle_id, "rewardID": ",".join(reward_keys), "stageEXP": level_exp(n),
            "boxPoint": 2 + (n - 1) // 20 if not boss else 0,
            "bossID": (draw_id("TempBoss") if (n // 10) % 2 == 1 else draw_id("TempBoss0")) if boss else "",
            "rewardBox": reward_box,
        }
    return rows


def arena_table():
    rows = {}
    for i, a in enumerate(ARENAS):
        rows[a[0]] = {"id": a[0], "name": a[1], "item_Id": a[0], "obstacle": a[2], "navMesh": "NavMesh",
                      "baseSkin": a[3], "levelNo": i + 1, "stageID": str(a[4])}
    return rows


def pool(entries):
    return "|".join("%s,%d" % (k, w) for k, w in entries)


STAGE_BANDS = [(1, 3), (4, 6), (7, STAGES)]


def soldiers_of_band(b):
    return SOLDIER_NAMES[: [4, 7, 10][b]]


def heroes_of_band(b):
    return HEROES[: [3, 4, 5][b]]


def lucky_row(did, band, high):
    lo, hi = STAGE_BANDS[band]
    soldiers = soldiers_of_band(band)
    heroes = heroes_of_band(band)
    big = 1 if high else 0
    hero_g = pool((pool_frag(h, 0 + big), 10) for h in heroes)
    hero_r = pool([(pool_frag(h, 1 + big), 30 - 4 * i) for i, h in enumerate(heroes)] +
                  [(pool_frag(h, 2 + big), 8) for h in heroes[:2]])
    sold_g = pool((pool_frag(s, 0 + big), 10) for s in soldiers)
    sold_r = pool([(pool_frag(s, 1 + big), 40 - 3 * i) for i, s in enumerate(soldiers)] +
                  [(pool_frag(s, 2 + big), 10) for s in soldiers[-3:]])
    equip_g = pool([(pool_gold(1 + big), 70), (pool_diamond(0), 30)])
    equip_r = pool([(pool_gold(0), 20), (pool_gold(2 + big), 50), (pool_gold(3 + big), 20),
                    (pool_diamond(1 + big), 10)])
    return {"id": str(did), "stageID": "%d,%d" % (lo, hi), "heroGuarantee": hero_g, "heroRandom": hero_r,
            "heroCircle": 3 if high else 1, "soldierGuarantee": sold_g, "soldierRandom": sold_r,
            "soldierCircle": 5 if high else 2, "equipGuarantee": equip_g, "equipRandom": equip_r,
            "equipCircle": 2 if high else 1}


def lucky_tables():
    normal = {str(1 + b): lucky_row(1 + b, b, False) for b in range(len(STAGE_BANDS))}
    high = {str(11 + b): lucky_row(11 + b, b, True) for b in range(len(STAGE_BANDS))}
    guide_row = lucky_row(31, 0, False)
    guide_row["stageID"] = "1,%d" % STAGES
    guide_row["soldierRandom"] = pool([("58001", 100), ("58002", 100)])
    guide = {"31": guide_row}
    main = {}
    did = 21
    for b, (lo, hi) in enumerate(STAGE_BANDS):
        soldiers = soldiers_of_band(b)
        heroes = heroes_of_band(b)
        for box_type in (1, 2):
            big = box_type - 1
            guarantee = pool([(pool_gold(1 + big), 60), (pool_frag(soldiers[0], 1 + big), 40)])
            rand = pool([(pool_gold(0), 10), (pool_gold(2 + big), 40), (pool_diamond(0 + big), 15)] +
                        [(pool_frag(s, 1 + big), 12) for s in soldiers[1:]] +
                        [(pool_frag(h, 0 + big), 6) for h in heroes])
            main[str(did)] = {"id": str(did), "stageID": "%d,%d" % (lo, hi), "itemGuarantee": guarantee,
                              "itemRandom": rand, "heroCircle": 3 if box_type == 1 else 5, "type": box_type}
            did += 1
    return guide, normal, high, main


def stage_table(gates):
    rows = {}
    for s in range(1, STAGES + 1):
        rows[str(s)] = {"id": str(s), "stageID": s, "stageEXP": gates[s - 1],
                        "rewardID": "%d,%d" % (54000 + s, 54100 + s), "inkCapacity": stage_ink(s),
                        "enemyInk": stage_enemy_ink(s), "diamond": 1 + s // 3, "gold": 60 * s}
    return rows


def premium_table():
    rows = {}
    oid = 1
    for b, (lo, hi) in enumerate(STAGE_BANDS):
        soldiers = soldiers_of_band(b)
        heroes = heroes_of_band(b)
        scale = b + 1
        offers = [
            # ad offers
            (GOLD, 300 * scale, 1, 0, 0),
            (frag_id(soldiers[-1]), 5, 1, 0, 0),
            (DIAMOND, 5 * scale, 1, 0, 0),
            # diamond offers
            (GOLD, 2000 * scale, 2, 20 * scale, 150),
            (frag_id(soldiers[-2]), 10, 2, 30, 0),
            (frag_id(heroes[-1]), 10, 2, 60, 200),
            (frag_id(heroes[0]), 15, 2, 50, 0),
            (frag_id(soldiers[-1]), 20, 2, 80, 150),
        ]
        for item, num, buy_type, price, discount in offers:
            rows[str(oid)] = {"id": str(oid), "item_ID": item, "rewardNum": num, "buyType": buy_type,
                              "buyPrice": price, "discount": discount, "stageID": "%d,%d" % (lo, hi),
                              "enable": True}
            oid += 1
    return rows


def exchange_table():
    offers = [(1, 500, 1, 0, 3), (2, 2000, 2, 20, 5), (3, 6000, 2, 50, 3), (4, 15000, 2, 100, 0)]
    return {str(i): {"id": str(i), "item_ID": GOLD, "rewardNum": num, "buyType": bt, "cost": cost, "buyTime": bt_}
            for i, num, bt, cost, bt_ in offers}


def breakthrough_table():
    rows = {}
    gates = [(10, 1800, 1.0), (20, 3600, 2.5)]
    units = [(draw_id(s[0]), s[9], s[10]) for s in SOLDIERS] + [(hero_id(h[0]), h[7], h[8]) for h in HEROES_DATA]
    for uid, att, hp in units:
        for lvl, secs, factor in gates:
            key = "%s_%d" % (uid, lvl)
            rows[key] = {"id": key, "level": lvl, "target": uid, "ADTime": secs, "ADWatch": 1,
                         "hpPromotion": int(round(hp * 0.5 * factor)), "attPromotion": int(round(att * 0.5 * factor))}
    return rows


def skill_tables():
    skills, effects = {}, {}

    def add(sid, lvl, stype, cd, value, desc, name, icon, remark):
        key = "%d%02d" % (sid, lvl)
        eid = "E" + key
        skills[key] = {"id": key, "skillID": sid, "skillType": stype, "skillLevel": lvl, "CD": cd, "effectID": eid,
                       "description": desc, "remark": remark, "skillIcon": icon, "skillName": name}
        effects[eid] = {"effectID": eid, "effectType": stype, "value": value,
                        "description": "%s %d级" % (name, lvl)}
        return key

    for sid, (name, icon, cd, values, desc, stype) in SOLDIER_SKILLS.items():
        for lvl, v in enumerate(values, start=1):
            add(sid, lvl, stype, cd, v, desc, name, icon, "士兵技能，冷却触发")
    for sid, (name, cd, desc) in HERO_ACTIVE.items():
        for lvl, v in enumerate(ACTIVE_VALUES, start=1):
            add(sid, lvl, 1, cd, v, desc, name, "skill_icon_%d" % sid, "英雄主动技能")
    for sid, (name, cd, desc) in HERO_PASSIVE.items():
        for lvl, v in enumerate(PASSIVE_VALUES, start=1):
            add(sid, lvl, 2, cd, v, desc, name, "skill_icon_%d" % sid, "英雄被动技能")
    return skills, effects


def star_table():
    rows = {}
    for s in SOLDIERS:
        uid, q = draw_id(s[0]), s[3]
        for star in range(1, MAX_STAR + 1):
            key = "%s_%d" % (uid, star)
            rows[key] = {"id": key, "starLevel": star, "target": uid,
                         "fragment": int(STAR_FRAGMENTS[star - 1] * QUALITY_COST[q]),
                         "hpPromotion": STAR_PROMOTION[star - 1], "attPromotion": STAR_PROMOTION[star - 1],
                         "passiveSkill": "", "activeSkill1": "", "activeSkill2": "", "activeSkill3": ""}
    for h in HEROES_DATA:
        uid, q, active, passive = hero_id(h[0]), h[1], h[9], h[10]
        for star in range(1, MAX_STAR + 1):
            key = "%s_%d" % (uid, star)
            rows[key] = {"id": key, "starLevel": star, "target": uid,
                         "fragment": int(STAR_FRAGMENTS[star - 1] * QUALITY_COST[q]),
                         "hpPromotion": STAR_PROMOTION[star - 1], "attPromotion": STAR_PROMOTION[star - 1],
                         "passiveSkill": "%d%02d" % (passive, star), "activeSkill1": "%d%02d" % (active, star),
                         "activeSkill2": "", "activeSkill3": ""}
    return rows


def trap_table():
    return {
        "1": {"id": "1", "trapName": "锯子", "hurt": 30.0, "attackSpeed": 1.0, "periodTime": 2.0, "flyAngle": 0.0,
              "distanceSmall": 0, "distanceBig": 0},
        "2": {"id": "2", "trapName": "跳台", "hurt": 0.0, "attackSpeed": 0.5, "periodTime": 3.0, "flyAngle": 60.0,
              "distanceSmall": 3, "distanceBig": 6},
        "3": {"id": "3", "trapName": "抓手", "hurt": 10.0, "attackSpeed": 0.3, "periodTime": 4.0, "flyAngle": 0.0,
              "distanceSmall": 2, "distanceBig": 5},
    }


def hero_table():
    rows = {}
    for h in HEROES_DATA:
        (name, q, ar, hr, aspd, mspd, alert, _a, _h, active, passive, _need, desc) = h
        rows[hero_id(name)] = {"heroID": hero_id(name), "heroName": name, "attackRange": ar, "hurtRange": hr,
                               "attackSpeed": aspd, "movingSpeed": mspd, "alertRange": alert, "quality": q,
                               "skillID": active, "passiveSkill": passive, "describe": desc, "enable": 1}
    return rows


def fragment_mapper():
    rows = {}
    soldier_names = {s[0]: s[1] for s in SOLDIERS}
    for s in SOLDIERS:
        uid = draw_id(s[0])
        rows[uid] = {"soliderID": uid, "fragmentID": frag_id(s[0]), "soliderName": soldier_names[s[0]]}
    for h in HEROES_DATA:
        uid = hero_id(h[0])
        rows[uid] = {"soliderID": uid, "fragmentID": frag_id(h[0]), "soliderName": h[0]}
    return rows


# ---------------------------------------------------------------------------
# Layout files
# ---------------------------------------------------------------------------

def r2(v):
    return round(v * 2) / 2.0


def obstacle_layout(k):
    """Obstacle block k (1..26): more, and more dangerous, obstacles as k grows."""
    rows, cols = OBSTACLE_BLOCK
    rng = random.Random(1000 + k)
    items = []

    def add(t, x, z, rot=0.0):
        x = min(max(x, 0.0), float(cols))
        z = min(max(z, 0.0), float(rows))
        items.append({"barrierType": str(t), "x": float(x), "y": 0.0, "z": float(z), "yRotation": float(rot)})

    shape = k % 5
    walls = 1 + min(3, k // 6)
    for w in range(walls):
        z = 1.5 + w * (rows - 3.0) / max(1, walls - 1) if walls > 1 else rows / 2.0
        gap = rng.randint(2, cols - 4)
        gap_width = max(2, 5 - k // 8)
        for x in range(1, cols, 2):
            if gap <= x < gap + gap_width:
                continue
            if shape == 0:      # straight wall with a gap
                add(1, x + 0.5, z)
            elif shape == 1:    # zigzag
                add(1, x + 0.5, z + (0.75 if (x // 2) % 2 else -0.75), 45.0 if (x // 2) % 2 else -45.0)
            elif shape == 2:    # diagonal
                add(1, x + 0.5, z + (x - cols / 2.0) * 0.15, 20.0)
            elif shape == 3:    # pillars
                if x % 4 == 1:
                    add(1, x + 0.5, z)
            else:               # two offset rows
                add(1, x + 0.5, z - 0.5 if x % 4 == 1 else z + 0.5, 90.0)
    if k == 1:
        items = items[:4]   # the first battle: a light block, the bases are the lesson
    # traps from block 5 on: saws, then spring boards, then hooks
    traps = []
    if k >= 5:
        traps.append(2)
    if k >= 9:
        traps.append(3)
    if k >= 13:
        traps.append(4)
    count = min(len(traps) + k // 7, 5)
    for i in range(count):
        t = traps[i % len(traps)] if traps else 2
        # keep traps clear of the blocks and of each other (1.5 cells), best of a few tries
        best = None
        for _ in range(40):
            x, z = r2(rng.uniform(2.0, cols - 2.0)), r2(rng.uniform(1.0, rows - 1.0))
            clearance = min([math.hypot(x - it["x"], z - it["z"]) for it in items] or [99.0])
            if best is None or clearance > best[0]:
                best = (clearance, x, z)
            if clearance >= 1.5:
                break
        add(t, best[1], best[2], float(rng.choice([0, 90, 180, 270])))
    return {"id": str(k), "row": rows, "column": cols, "barrierItems": items}


def stroke(points):
    return [{"x": float(round(x, 2)), "y": 0.0, "z": float(round(z, 2))} for x, z in points]


def sample_line(x0, z0, x1, z1, step=0.5):
    length = math.hypot(x1 - x0, z1 - z0)
    n = max(1, int(length / step))
    return [(x0 + (x1 - x0) * i / n, z0 + (z1 - z0) * i / n) for i in range(n + 1)]


def sample_arc(cx, cz, r, a0, a1, step=0.5):
    length = abs(a1 - a0) * r
    n = max(2, int(length / step))
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cz + r * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def enemy_layout(k):
    """Enemy strokes k (1..26): more and longer strokes as k grows; one area size for all files."""
    rows, cols = ENEMY_AREA
    rng = random.Random(2000 + k)
    count = 2 + k // 3
    half = min(cols / 2.0 - 1, 2.0 + k * 0.25)   # half length of a stroke
    lines = []
    for i in range(count):
        kind = (i + k) % 4
        cx = rng.uniform(half + 0.5, cols - half - 0.5)
        cz = rng.uniform(1.5, rows - 1.5)
        if kind == 0:       # horizontal front line
            pts = sample_line(cx - half, cz, cx + half, cz)
        elif kind == 1:     # slanted line
            dz = min(cz - 0.5, rows - 0.5 - cz, 2.0)
            pts = sample_line(cx - half, cz - dz, cx + half, cz + dz)
        elif kind == 2:     # V formation
            depth = min(cz - 0.5, 2.0)
            pts = sample_line(cx - half, cz, cx, cz - depth) + sample_line(cx, cz - depth, cx + half, cz)[1:]
        else:               # arc
            r = min(half, cz - 0.5, rows - 0.5 - cz, 3.5)
            r = max(r, 1.0)
            pts = sample_arc(cx, cz, r, math.pi, 2 * math.pi) if cz - r >= 0 else sample_arc(cx, cz, r, 0, math.pi)
        pts = [(min(max(x, 0.0), float(cols)), min(max(z, 0.0), float(rows))) for x, z in pts]
        lines.append({"id": str(i + 1), "pointItems": stroke(pts)})
    return {"id": str(k), "row": rows, "column": cols, "lineItems": lines}


# ---------------------------------------------------------------------------
# Ad table
# ---------------------------------------------------------------------------
PLACEMENTS = [
    ("1", "金币广告激励", "每日广告礼包", "商店-每日广告礼包"),
    ("2", "结算胜利翻倍", "胜利奖励翻倍", "结算界面-胜利"),
    ("3", "结算失败翻倍", "失败奖励翻倍", "结算界面-失败"),
    ("4", "防御力", "攻击力升级", "主界面-属性升级"),
    ("5", "攻击力", "防御力升级", "主界面-属性升级"),
    ("6", "墨水", "墨水升级", "主界面-属性升级"),
    ("7", "宝箱加速", "宝箱立即开启", "主界面-宝箱"),
    ("8", "普通英雄抽奖", "普通英雄抽取", "商店-抽取"),
    ("9", "高级英雄抽奖", "高级英雄抽取", "商店-抽取"),
    ("10", "普通士兵抽奖", "普通士兵抽取", "商店-抽取"),
    ("11", "高级士兵抽奖", "高级士兵抽取", "商店-抽取"),
    ("12", "精选看广告获得", "精选广告物品", "商店-精选"),
    ("13", "挂机双倍领取", "离线收益翻倍", "主界面-离线收益"),
    ("14", "看广告兑换金币", "广告兑换金币", "商店-兑换金币"),
    ("15", "溢出提示开启宝箱", "溢出宝箱开启", "主界面-宝箱溢出提示"),
    ("16", "突破加速", "突破立即完成", "士兵详情/英雄界面-突破"),
]


def ad_csv():
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["rit_scene", "title", "name", "position"])
    for row in PLACEMENTS:
        w.writerow(row)
    return out.getvalue()


# ---------------------------------------------------------------------------

def main():
    gates = stage_gates()
    unlock, cond = unlock_tables()
    guide, normal, high, main_draw = lucky_tables()
    skills, effects = skill_tables()
    rewards = build_rewards()
    levels = level_table(gates)
    tables = [
        ("综合配置表", comprehensive()), ("解锁表", unlock), ("解锁条件表", cond), ("实体物件表", items()),
        ("墨水量表", ink_table()), ("奖励表", rewards.rows), ("士兵表", soldier_table()),
        ("升级消耗表", upcost_table()), ("关卡表", levels), ("地图表", arena_table()),
        ("新手引导抽取表", guide), ("普通抽取表", normal), ("高级抽取表", high), ("大厅抽取表", main_draw),
        ("等级表", stage_table(gates)), ("精选表", premium_table()), ("汇率表", exchange_table()),
        ("广告突破表", breakthrough_table()), ("技能表", skills), ("技能效果表", effects), ("升星表", star_table()),
        ("陷阱表", trap_table()), ("英雄表", hero_table()), ("英雄升级表", hero_up_table()), ("怪物表", boss_table()),
        ("碎片映射", fragment_mapper()),
    ]
    assert len(tables) == 26
    for name, rows in tables:
        write_json("Configs/%s.json" % name, rows)
    for k in range(1, LAYOUTS + 1):
        write_json("Levels/LevelData/ObstacleData/%d.json" % k, obstacle_layout(k))
        write_json("Levels/LevelData/EnemyData/%d.json" % k, enemy_layout(k))
    os.makedirs(os.path.join(ROOT, "Ad"), exist_ok=True)
    with open(os.path.join(ROOT, "Ad", "adInfo.csv"), "w", encoding="utf-8", newline="") as f:
        f.write(ad_csv())

    # curve report for designers (not written to the data folder)
    if os.environ.get("QF_CURVE"):
        model = player_model(gates)
        print("level stage enemyLevel enemyMod model-player share")
        for n in range(1, LEVELS + 1):
            row = levels[str(n)]
            print(n, stage_of_level_after_win(n - 1, gates), row["enemyLevel"], row["enemyMod"],
                  round(model[n], 1), round(enemy_share(n), 2))


if __name__ == "__main__":
    main()
