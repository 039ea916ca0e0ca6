#!/usr/bin/env python3
"""Writes the battle templates under assets/: the unit templates (soldiers, bases, bosses, heroes), their animation
controllers and clips, the bullets, the combat effects, the three traps, the unit trees and the physics layers.

Every unit shares one layout (root with the unit's parts, a model child with the animated body and the ragdoll); the
tables below say what each kind adds. The numbers written here are only the templates' defaults: the stat providers
replace them with the table rows when a unit is spawned.

    python3 scripts/make_unit_templates.py          # writes the files
    python3 scripts/make_unit_templates.py --check  # fails when a committed file differs from what the script makes
"""
import json
import os
import struct
import sys
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
OUT = {}  # path (without .json) -> document
FILES = {}  # path (with its extension) -> bytes

# ---------------------------------------------------------------- layers
DEFAULT, UNIT_ROOT, RELEASED_HERO, UNIT_MODEL, RAGDOLL, BULLET, TRAP_RANGE, SKILL_AREA, DEAD, GROUND, OBSTACLE = \
    0, 8, 9, 10, 12, 13, 14, 15, 16, 19, 20
LAYER_NAMES = {UNIT_ROOT: "UnitRoot", RELEASED_HERO: "ReleasedHero", UNIT_MODEL: "UnitModel", RAGDOLL: "Ragdoll",
               BULLET: "Bullet", TRAP_RANGE: "TrapRange", SKILL_AREA: "SkillArea", DEAD: "Dead", GROUND: "Ground",
               OBSTACLE: "Obstacle",
               # the battle scene's own: the drawing areas' ray target and the hero picking layer
               21: "DrawArea", 22: "Hero"}
MODELS = (1 << UNIT_MODEL) | (1 << RELEASED_HERO)  # what sensors, skill areas and explosions look for

# The pairs that touch; every other pair of the layers above (and the default layer) never collides.
TOUCHING = {
    DEFAULT: {DEFAULT, UNIT_ROOT, RAGDOLL, DEAD, GROUND, OBSTACLE},
    UNIT_ROOT: {DEFAULT, GROUND, OBSTACLE, UNIT_MODEL, RELEASED_HERO, TRAP_RANGE},
    UNIT_MODEL: {UNIT_ROOT, OBSTACLE, SKILL_AREA},
    RELEASED_HERO: {UNIT_ROOT, OBSTACLE, SKILL_AREA},
    RAGDOLL: {DEFAULT, GROUND, OBSTACLE},
    BULLET: {GROUND},
    TRAP_RANGE: {UNIT_ROOT},
    SKILL_AREA: {UNIT_MODEL, RELEASED_HERO},
    DEAD: {DEFAULT, GROUND, OBSTACLE},
    GROUND: {DEFAULT, UNIT_ROOT, RAGDOLL, BULLET, DEAD, OBSTACLE},
    OBSTACLE: {DEFAULT, UNIT_ROOT, UNIT_MODEL, RELEASED_HERO, RAGDOLL, DEAD, GROUND},
}


def layer_name(n):
    return LAYER_NAMES.get(n, str(n))


def physics():
    layers = sorted(TOUCHING)
    for a in layers:  # the table must be symmetric
        for b in TOUCHING[a]:
            assert a in TOUCHING[b], (a, b)
    ignored = [[layer_name(a), layer_name(b)] for i, a in enumerate(layers) for b in layers[i:]
               if b not in TOUCHING[a]]
    OUT["Engine/Physics"] = {"type": "PhysicsSettings", "fields": {
        "layers": {str(k): v for k, v in sorted(LAYER_NAMES.items())},
        "ignoredLayerPairs": ignored, "gravity": [0, -9.81, 0], "queriesHitTriggers": True}}


# ---------------------------------------------------------------- helpers
def ref(path, component=None):
    r = {"$ref": path}
    if component:
        r["component"] = component
    return r


def asset(path):
    return {"$asset": path}


def comp(type_, fields=None, enabled=True):
    c = {"type": type_}
    if fields:
        c["fields"] = {k: v for k, v in fields.items() if v is not None}
    if not enabled:
        c["enabled"] = False
    return c


# ---------------------------------------------------------------- animation
def clip(path, length, loop, events=()):
    doc = {"type": "AnimClip", "length": length, "loop": loop}
    if events:
        doc["events"] = [{"at": at, "name": n} for at, n in events]
    OUT[path] = doc


PARAMETERS = [{"name": "MoveSpeed", "kind": "float", "default": 0},
              {"name": "AttackSpeedMultiplier", "kind": "float", "default": 1},
              {"name": "MeleeAttack", "kind": "trigger"},
              {"name": "Skill1", "kind": "trigger"},
              {"name": "Dead", "kind": "flag"},
              {"name": "Win", "kind": "flag"}]


def animators():
    clip("Animators/Unit/Idle", 1, True)
    clip("Animators/Unit/Run", 0.8, True)
    # The muzzle first, then the hit or launch, then the end of the swing.
    clip("Animators/Unit/Attack", 1, False, [(0.3, "EffectOn"), (0.45, "AttackOn"), (1.0, "AttackOff")])
    clip("Animators/Unit/Skill1", 1.2, False,
         [(0.1, "SkillReading"), (0.4, "EffectOn"), (0.55, "SkillOn"), (1.0, "SkillOff")])
    clip("Animators/Unit/Dead", 1, False)
    clip("Animators/Unit/Win", 1, True)
    alive = {"param": "Dead", "is": False}
    OUT["Animators/Unit"] = {
        "type": "AnimGraph", "parameters": PARAMETERS, "default": "Idle",
        "states": [{"name": "Idle", "clip": "Animators/Unit/Idle"},
                   {"name": "Run", "clip": "Animators/Unit/Run"},
                   {"name": "Attack", "clip": "Animators/Unit/Attack", "speedParam": "AttackSpeedMultiplier",
                    "handlers": [{"type": "AttackAnimationBehaviour"}]},
                   {"name": "Skill1", "clip": "Animators/Unit/Skill1"},
                   {"name": "Dead", "clip": "Animators/Unit/Dead"},
                   {"name": "Win", "clip": "Animators/Unit/Win"}],
        "transitions": [
            {"from": "*", "to": "Dead", "when": [{"param": "Dead", "is": True}]},
            {"from": "*", "to": "Win", "when": [{"param": "Win", "is": True}, alive]},
            {"from": "*", "to": "Skill1", "when": [{"param": "Skill1"}, alive]},
            {"from": "*", "to": "Attack", "when": [{"param": "MeleeAttack"}, alive]},
            {"from": "Idle", "to": "Run", "when": [{"param": "MoveSpeed", "greater": 0.1}]},
            {"from": "Run", "to": "Idle", "when": [{"param": "MoveSpeed", "less": 0.1}]},
            {"from": "Attack", "to": "Idle", "exitTime": 1},
            {"from": "Skill1", "to": "Idle", "exitTime": 1},
            {"from": "Dead", "to": "Idle", "when": [{"param": "Dead", "is": False}]},
            {"from": "Win", "to": "Idle", "when": [{"param": "Win", "is": False}]}]}
    clip("Animators/Base/Idle", 1, True)
    OUT["Animators/Base"] = {"type": "AnimGraph", "parameters": PARAMETERS, "default": "Idle",
                             "states": [{"name": "Idle", "clip": "Animators/Base/Idle"}], "transitions": []}


# ---------------------------------------------------------------- trees
def set_state(state):
    return {"node": "Action", "task": "SetCharacterState",
            "params": {"character": {"agent": "Character"}, "state": state}}


def cond(task, negate=False, params=None):
    n = {"node": "Condition", "task": task}
    if negate:
        n["not"] = True
    if params:
        n["params"] = params
    return n


def seq(*children):
    return {"node": "Sequence", "children": list(children)}


def sel(*children):
    return {"node": "Selector", "children": list(children)}


def fight(move_state, find_more=None, fallback=None):
    """Keep or find a target; attack it in range, else move toward it; else the fallback."""
    find = cond("FindTargetInSensor") if find_more is None else sel(cond("FindTargetInSensor"), find_more)
    branches = [seq(cond("TargetInAttackRange"), cond("CharacterIsDead", True), set_state("AttackState")),
                seq(find, cond("CharacterIsDead", True),
                    sel(seq(cond("TargetInAttackRange"), set_state("AttackState")), set_state(move_state)))]
    if fallback:
        branches.append(set_state(fallback))
    return sel(*branches)


def trees():
    nearest = cond("FindNearestCharacter", params={"distance": 100, "layerMask": MODELS})
    # The boss levels' tree is the same graph under its own name.
    for name in ("SoldierNormal", "SoldierBoss"):
        OUT["AI/" + name] = {"type": "BehaviourTree", "root": sel(
            seq(cond("SelfIsDead"), set_state("DeadState")),
            seq(cond("BeHitFly"), set_state("BeSkillAttackEffectState")),
            {"node": "SwitchText", "var": "state", "cases": {
                "Standby": set_state("StandbyState"),
                "Win": set_state("WinState"),
                "Sleep": set_state("SleepState"),
                "MoveForward": fight("ChaseState", fallback="MarchState"),
                "Rushing": fight("RushingState", find_more=nearest, fallback="RushingState"),
                "": fight("ChaseState")},
             "default": fight("ChaseState")})}


# ---------------------------------------------------------------- effects
def effect(path, seconds, components=(), children=()):
    OUT[path] = {"type": "Template", "root": {
        "name": path.rsplit("/", 1)[-1],
        "components": list(components) + [comp("AutoDestroyByTime", {"time": seconds})],
        "children": list(children)}}


def particles(path, color, count):
    OUT[path] = {"type": "Template", "root": {"name": path.rsplit("/", 1)[-1], "components": [
        comp("ParticleEmitter", {"duration": 0.4, "loop": False, "startLifetime": 0.5, "startSpeed": 3,
                                 "startSize": 0.15, "startColor": color, "rate": 0,
                                 "bursts": [{"at": 0, "count": count}], "maxParticles": count})]}}


def effects():
    particles("Effects/Combat/HitSplit_Player", [0.3, 0.6, 1, 1], 8)
    particles("Effects/Combat/HitSplit_Enemy", [1, 0.35, 0.3, 1], 8)
    OUT["Effects/Combat/BloodSplit"] = {"type": "Template", "root": {"name": "BloodSplit", "rot": [90, 0, 0],
                                                                     "components": [comp("BloodSplit", {"atlasColumns": 1})]}}
    effect("Effects/Combat/Hit_Unit", 0.6)
    effect("Effects/Combat/Hit_Other", 0.6)
    effect("Effects/Combat/Explosion_Player", 1.5, [comp("ExplosiveVfx")])
    effect("Effects/Combat/Explosion_Enemy", 1.5, [comp("ExplosiveVfx")])
    effect("Effects/Combat/Muzzle", 0.4)
    for sid in SKILL_IDS:
        effect("Effects/Combat/Skill%d_Reading" % sid, 1.0)
        # the fire dragon's breath travels along its area; the others flash where the skill hits
        flame = [comp("UniformLinearMotion", {"speed": 8, "sizeCoefficient": 0.5})] if sid == 105 else []
        effect("Effects/Combat/Skill%d_Hit" % sid, 1.2, flame)
    OUT["Effects/paodan_effect"] = {"type": "Template", "root": {
        "name": "paodan_effect", "active": True, "components": [comp("AutoDestroyByTime", {"time": 2})],
        "children": [{"name": "flash"}, {"name": "smoke"}]}}


# ---------------------------------------------------------------- bullets
def bullet(name, path, velocity, tracked, explosive=False, mesh=None, trail=False):
    components = [
        comp("RigidBody", {"mass": 0.2, "drag": 0, "kinematic": True, "useGravity": True, "continuous": True}),
        comp("SphereCollider", {"isTrigger": True, "radius": 0.25}),
        comp("Flyable", {"_rb": ref("", "RigidBody"), "flightPathExpression": ref("", path),
                         "explosive": ref("", "Explosive") if explosive else None,
                         "trailEffects": [ref("Trail", "TrailDrawer")] if trail else None}),
        comp(path, {"defaultVelocity": velocity, "自动跟踪": tracked}),
        comp("Smash", enabled=False),
    ]
    if explosive:
        components.append(comp("Explosive", {
            # the blast's query leaves triggers out, so it finds units by their solid root capsules
            "hitTriggerLayer": 1 << GROUND, "affectLayer": 1 << UNIT_ROOT, "radius": 2, "forcePower": 30,
            "vfxPrefabPlayer": asset("Effects/Combat/Explosion_Player"),
            "vfxPrefabEnemy": asset("Effects/Combat/Explosion_Enemy")}))
    children = []
    if mesh:
        children.append({"name": "Look", "layer": BULLET, "components": [
            comp("MeshHolder", {"mesh": asset(mesh)}),
            comp("MeshDrawer", {"materials": [asset("Materials/PlayerSide")]})]})
    if trail:
        children.append({"name": "Trail", "layer": BULLET, "components": [comp("TrailDrawer", {"time": 0.3})]})
    OUT["Bullets/" + name] = {"type": "Template", "root": {"name": name, "layer": BULLET, "components": components,
                                                          "children": children}}


def bullets():
    for side in ("Player", "Enemy"):
        bullet("Arrow_" + side, "ParabolaExpression", 14, True, mesh="Meshes/Projectiles/Arrow", trail=True)
        bullet("Stone_" + side, "ParabolaExpression", 10, False, explosive=True, mesh="Meshes/Projectiles/Stone")
        bullet("Rocket_" + side, "WeaponFlightPathExpression", 9, False, explosive=True,
               mesh="Meshes/Projectiles/Arrow")
    # Volleys of the skills: tracked bolts, one template for both sides.
    bullet("ArrowRain", "ParabolaExpression", 16, True, mesh="Meshes/Projectiles/Arrow", trail=True)
    bullet("ShadowBolt", "ParabolaExpression", 12, True, mesh="Meshes/Projectiles/Stone", trail=True)


# ---------------------------------------------------------------- units
# range, attacks per second, speed, alert: the templates' defaults (the table rows win)
# Skills: (skill id, cool-down in seconds (the skill table's CD; the provider gives it again at start), kind, settings).
#   single: hits the target; area: hits every enemy model in a sphere (radius) or a box ahead (size);
#   period: an area hitting every `period` s for `allTime` s; volley: `amount` bolts at enemies of an area;
#   hook: the pirate's hook; repel: the victims are pushed back.
SOLDIERS = {
    "Infantry": dict(numbers=(1.2, 1.0, 3.0, 6)),
    "Archer": dict(numbers=(6, 0.8, 2.8, 8), ranged="Arrow"),
    "Calvary": dict(numbers=(1.5, 1.0, 5.0, 7), smasher="Arrow", smash=True,
                    skill=(101, 10, "single", dict(repel=True))),
    "Catapult": dict(numbers=(9, 0.4, 2.0, 10), ranged="Stone"),
    "Suicide": dict(numbers=(1.0, 1.0, 4.5, 6), death=["ExplodeExpression"],
                    skill=(0, 100, "area", dict(radius=3, kill_self=True, trigger="ProbabilityTriggerSkill"))),
    "IronFist": dict(numbers=(1.3, 0.7, 2.5, 6), smash=True, smash_defence=True,
                     skill=(102, 6, "single", dict(repel=True))),
    "Rocket": dict(numbers=(8, 0.5, 2.5, 9), ranged="Rocket"),
    "Pirate": dict(numbers=(5.0, 0.9, 3.2, 7), skill=(103, 12, "hook", dict(hookDis=20, skillTime=0.5))),
    "Berserker": dict(numbers=(1.4, 1.3, 3.8, 6), skill=(104, 15, "period", dict(radius=2, allTime=3, period=0.5))),
    "FireDragon": dict(numbers=(6.5, 0.6, 3.5, 9), skill=(105, 9, "area", dict(size=[3, 2, 6.5], flame=True))),
}
BASES = ("BasePurple1", "BaseOrange1", "BaseGreen1")
BOSSES = {"TempBoss": dict(numbers=(2.5, 0.6, 2.2, 10), smasher="Up",
                           skill=(111, 8, "area", dict(radius=3, repel=True))),
          "TempBoss0": dict(numbers=(7.0, 0.5, 2.0, 12), smasher="Up",
                            skill=(112, 10, "volley", dict(radius=7, amount=5, bolt="Bullets/ShadowBolt")))}
HEROES = {"Brannoc": ((1.5, 1.0, 3.5, 8), (201, 12, "area", dict(radius=2.5))),
          "Ostrel": ((7, 0.9, 3.0, 10), (202, 14, "volley", dict(radius=7, amount=6, bolt="Bullets/ArrowRain"))),
          "Tavish": ((1.8, 0.8, 2.8, 8), (203, 13, "area", dict(radius=3, repel=True))),
          "Merrowin": ((6, 0.7, 3.0, 10), (204, 15, "area", dict(radius=4))),
          "Ysolde": ((5, 1.0, 3.2, 10), (205, 18, "period", dict(radius=3.5, allTime=3, period=0.5)))}
SKILL_IDS = sorted({k["skill"][0] for k in list(SOLDIERS.values()) + list(BOSSES.values()) if "skill" in k} |
                   {h[1][0] for h in HEROES.values()})
STATES = ["StandbyState", "IdleState", "SleepState", "MarchState", "LineMarchState", "ChaseState", "AttackState",
          "RushingState", "BeSkillAttackEffectState", "DeadState", "WinState"]


def model(mesh, radius, height, scale, hero=False, base=False):
    """The model: the body trigger the sensors see, the animator, the ragdoll bones below it, the skinned look."""
    hips_y = 0.45 * height
    bones = {"name": "Hips", "pos": [0, hips_y, 0], "layer": RAGDOLL, "components": [
        comp("RigidBody", {"mass": 3, "kinematic": True, "useGravity": True}),
        comp("BoxCollider", {"size": [radius * 1.2, 0.45 * height, radius]})],
        "children": [{"name": "Head", "pos": [0, 0.4 * height, 0], "layer": RAGDOLL, "components": [
            comp("RigidBody", {"mass": 1, "kinematic": True, "useGravity": True}),
            comp("SphereCollider", {"radius": radius * 0.5})]}]}
    skin = {"name": "Skin", "layer": UNIT_MODEL, "scale": [scale, scale, scale], "components": [
        comp("SkinnedMeshDrawer", {"materials": [asset("Materials/PlayerSide")], "mesh": asset(mesh),
                                   "bones": [ref("Model/Body/Hips")], "rootBone": ref("Model/Body/Hips")})]}
    body = {"name": "Body", "layer": UNIT_MODEL, "components": [
        comp("Animator", {"controller": asset("Animators/Base" if base else "Animators/Unit")})],
        "children": [bones, skin]}
    children = [body, {"name": "Shadow", "layer": UNIT_MODEL, "pos": [0, 0.02, 0]}]
    if hero:
        children.append({"name": "HealthBar", "active": False, "pos": [0, height + 0.4, 0]})
    return {"name": "Model", "layer": UNIT_MODEL, "components": [
        comp("CharacterModelBridge", {"character": ref("", "Character"), "ragDoll": ref("Model", "RagDoll"),
                                      "shadow": ref("Model/Shadow")}),
        comp("RagDoll", {"animator": ref("Model/Body", "Animator"), "root": ref("Model"),
                         "bodyRoot": ref("Model/Body/Hips")}),
        comp("Smashable", {"character": ref("", "Character"), "ragDoll": ref("Model", "RagDoll")}),
        comp("FloatUiAnchor"),
        comp("QResilience", {"beSkillAttackEffectState": ref("", "BeSkillAttackEffectState")}),
        comp("CapsuleCollider", {"isTrigger": True, "radius": radius, "height": height,
                                 "center": [0, height / 2, 0]}),
    ], "children": children}


def skill_parts(skill, height):
    """The skill expression, its areas and extra children, and the skill manager that fires it."""
    sid, cd, kind, opt = skill
    effects = {"beReadingEffect": asset("Effects/Combat/Skill%d_Reading" % sid),
               "beHitEffect": asset("Effects/Combat/Skill%d_Hit" % sid)}
    common = dict(id=1, **effects)
    components, children, model_children = [], [], []
    if opt.get("repel"):
        common.update(canHitFly=True, beSkillAttackEffectExpression=ref("", "BeRepelledBySkillExpression"))
        components.append(comp("BeRepelledBySkillExpression", {"m_Distance": 3, "m_Time": 0.5}))

    def area(name, parent_children, path):
        shape = (comp("BoxCollider", {"isTrigger": True, "size": opt["size"],
                                      "center": [0, opt["size"][1] / 2, opt["size"][2] / 2]})
                 if "size" in opt else comp("SphereCollider", {"isTrigger": True, "radius": opt["radius"],
                                                                "center": [0, 1, 0]}))
        extra = [comp("StickWith", {"target": ref("")})] if kind == "period" else []
        parent_children.append({"name": name, "layer": SKILL_AREA,
                                "components": [shape, comp("SkillAttackRange")] + extra})
        return ref(path, "SkillAttackRange")

    if kind == "single":
        expr = comp("SkillAttackSingleExpression", common)
    elif kind == "area":
        if "size" in opt:  # ahead of the unit: the area turns with the model
            rng = area("SkillArea", model_children, "Model/SkillArea")
        else:
            rng = area("SkillArea", children, "SkillArea")
        fields = dict(common, skillAttackRange=rng)
        if opt.get("flame"):
            fields.update(haveSkillEffect=True, effectPos=ref("Model/SkillPoint"))
            model_children.append({"name": "SkillPoint", "pos": [0, 0.6 * height, 0.5]})
        if opt.get("kill_self"):
            fields.update(haveSkillDamageSelfExpression=True,
                          skillDamageSelfExpression=ref("", "SkillAttackDamageSelfDamageExpression"))
            components.append(comp("SkillAttackDamageSelfDamageExpression", {"isKillSelf": True}))
        expr = comp("SkillAttackRangeExpression", fields)
    elif kind == "period":
        rng = area("SkillArea", children, "SkillArea")
        expr = comp("SkillAttackRangePeriodDamageExpression", dict(
            common, skillAttackRange=rng, allTime=opt["allTime"], period=opt["period"],
            stickWith=ref("SkillArea", "StickWith")))
    elif kind == "volley":
        rng = area("SkillArea", children, "SkillArea")
        model_children.append({"name": "SkillPoint", "pos": [0, 0.8 * height, 0.4]})
        expr = comp("SkillLongRangeAttackFixedAmountExpression", dict(
            common, maxAmount=opt["amount"], skillAttackRange=rng, shootPrefab=asset(opt["bolt"]),
            shootPoint=ref("Model/SkillPoint"), settings={"randomize": 0.1, "maxShootAngleDegree": 50}))
    elif kind == "hook":
        model_children.append({"name": "HookStart", "pos": [0.3, 0.7 * height, 0.4], "children": [
            {"name": "Hook", "layer": UNIT_MODEL}]})
        children.append({"name": "MoveHook", "active": False, "layer": SKILL_AREA, "components": [
            comp("SphereCollider", {"isTrigger": True, "radius": 0.5}), comp("SkillAttackRange")]})
        expr = comp("PirateSkillExpression", dict(
            common, skillAttackRange=ref("MoveHook", "SkillAttackRange"),
            rangeSensor=ref("AttackSensor", "RangeSensor"), width=0.08, skillTime=opt["skillTime"],
            startPoint=ref("Model/HookStart"), hook=ref("Model/HookStart/Hook"), moveHook=ref("MoveHook"),
            anim=ref("Model/Body", "Animator"), hookDis=opt["hookDis"]))
    else:
        raise ValueError(kind)
    components.insert(0, expr)
    components.append(comp("SkillManager", {"character": ref("", "Character"), "skillConfigs": [{
        "skill": ref("", expr["type"]), "triggerSkill": opt.get("trigger", "CDTriggerSkill"),
        "triggerSkillParam": cd}], "autoSkill": True}))
    return components, children, model_children


def unit(name, *, adjuster, holder, numbers, mesh, radius=0.4, height=1.8, scale=1.0, blood=100, attack="melee",
         ranged=None, base=False, boss=False, hero=False, smasher=None, smash=False, smash_defence=False, death=(),
         skill=None, ink=False):
    reach, frequency, speed, alert = numbers
    skill_components, skill_children, skill_model_children = skill_parts(skill, height) if skill else ([], [], [])
    if skill and skill[2] == "area" and skill[0] == 0:
        attack = "skill"  # the Suicide only ever fires its blast
    components = [
        comp("RigidBody", {"mass": 1, "drag": 0, "kinematic": True, "useGravity": True, "freezeRotX": True,
                           "freezeRotZ": True}),
        comp("CapsuleCollider", {"radius": radius, "height": height, "center": [0, height / 2, 0]}),
        comp("NavAgent", {"radius": radius, "height": height, "speed": speed, "acceleration": 20,
                          "angularSpeed": 360, "movesObject": True, "turnsObject": True}),
        comp("NavObstacle", {"shape": 1, "radius": radius, "height": height, "carve": False}, enabled=False),
        comp("Character", {
            "model": ref("Model"), "blood": {"max": blood, "min": 0}, "stamina": {"min": 0 if base else -100000},
            "groundedChecker": ref("", "GroundedChecker"), "rigidbody": ref("", "RigidBody"),
            "combatContext": ref("", "CombatContext"), "thirdPersonController": ref("", "ThirdPersonController"),
            "valueAdjuster": ref("", adjuster), "characterModelBridge": ref("Model", "CharacterModelBridge"),
            "characterExpression": ref("", "CharacterExpression"),
            "beSkillAttackEffectState": ref("", "BeSkillAttackEffectState"),
            "behaviourTreeOwner": None if base else ref("", "TreeOwner")}),
        comp("GroundedChecker", {"groundLayer": 1 << GROUND}),
        comp("CombatContext", {"sensor": ref("Sensor", "RangeSensor"), "self": ref("", "Character")}),
        comp(adjuster),
        comp("DrawItemHolder", holder),
        comp("ThirdPersonController", {
            "model": ref("Model"), "animator": ref("Model/Body", "Animator"), "rigidBody": ref("", "RigidBody"),
            "maxSpeed": 0 if base else speed, "navMeshAgent": ref("", "NavAgent"),
            "navMeshObstacle": ref("", "NavObstacle"),
            "moveStrategy": ref("", "NotMove" if base else "NavMeshNoOpMove")}),
        comp("NotMove" if base else "NavMeshNoOpMove"),
        comp("MaterialChanger"),
        comp("CombineSkinnedMeshRoot"),
    ]
    if ink:  # drawn soldiers pay ink; bases, heroes and bosses cost nothing
        components.append(comp("InkConsumer"))
    manager = ref("", "SkillManager") if skill else None
    if attack == "melee":
        components.append(comp("MeleeAttack", {"damage": 10, "attackRange": ref("", "AttackRange"),
                                               "attackFrequency": frequency, "m_SkillManager": manager}))
    elif attack == "skill":
        components.append(comp("SkillAttack", {"damage": 10, "attackRange": ref("", "AttackRange"),
                                               "attackFrequency": frequency, "m_SkillManager": manager}))
    elif attack == "range":
        components.append(comp("RangeAttack", {
            "damage": 10, "attackRange": ref("", "AttackRange"), "attackFrequency": frequency,
            "shootPoint": ref("Model/ShootPoint"),
            "bulletPrefabs": [asset("Bullets/%s_Player" % ranged), asset("Bullets/%s_Enemy" % ranged)],
            "shootPointEffect": asset("Effects/Combat/Muzzle"), "cd": 1 / frequency,
            "settings": {"randomize": 0, "maxShootAngleDegree": 45}}))
    if attack:
        components.append(comp("AttackRange", {"_sensor": ref("AttackSensor", "RangeSensor")}))
    if smasher:
        components.append(comp("Smasher", {"controller": ref("", "ThirdPersonController"), "smashType": smasher}))
    if smash:
        components.append(comp("Smash", {"character": ref("", "Character"),
                                         "smashDefence": 50 if smash_defence else None}))
    components += skill_components
    # Expressions: hit particles when hurt, blood (and the kind's own steps) at death, the dead state's shrink.
    take_damage = ["CampTakeDamageEffectExpression"] if base else ["PlayParticleExpression"]
    deaths = list(death) + ([] if base else ["LeaveBloodExpression"])
    components.append(comp("CharacterExpression", {
        "takeDamageExpressions": [ref("", t) for t in take_damage],
        "deathExpressions": [ref("", t) for t in deaths]}))
    if base:
        components.append(comp("CampTakeDamageEffectExpression", {"param1": 0.3, "param2": 0.1, "param3": 10,
                                                                  "param4": 1}))
    else:
        components.append(comp("PlayParticleExpression", {
            "splitPrefabPlayer": asset("Effects/Combat/HitSplit_Player"),
            "splitPrefabEnemy": asset("Effects/Combat/HitSplit_Enemy")}))
        components.append(comp("LeaveBloodExpression", {"prefab": asset("Effects/Combat/BloodSplit"),
                                                        "bloodSize": 1.2 * scale}))
    for d in death:
        components.append(comp(d))
    components.append(comp("BodyShrinkExpressions"))
    for s in STATES:
        fields = None
        if s == "DeadState":
            fields = {"smashable": ref("Model", "Smashable"), "deadLayer": 1 << DEAD,
                      "deadExpression": ref("", "BodyShrinkExpressions")}
        elif s == "LineMarchState":
            fields = {"moveStrategy": ref("", "NavMeshNoOpMove"), "m_MaxDistance": 1.5}
        elif s == "BeSkillAttackEffectState":
            fields = {"qResilience": ref("Model", "QResilience")}
        elif s == "RushingState":
            fields = {"staminaCostPerSecond": 1, "rushSpeed": 1.5 * speed,
                      "thirdPersonController": ref("", "ThirdPersonController")}
        if s == "LineMarchState" and base:
            continue
        components.append(comp(s, fields))
    variables = [{"name": "state", "kind": "text", "text": ""}, {"name": "Boss", "kind": "flag", "flag": False}]
    components.append(comp("Blackboard", {"variables": variables}))
    if not base:
        components.append(comp("TreeOwner", {"tree": asset("AI/SoldierNormal")}))
    if base or boss:
        components.append(comp("LoseOnDead"))

    mdl = model(mesh, radius, height, scale, hero=hero, base=base)
    if attack == "range":
        mdl["children"].append({"name": "ShootPoint", "pos": [0, 0.8 * height, 0.6]})
    mdl["children"] += skill_model_children
    root = {"name": name, "layer": UNIT_ROOT, "components": components, "children": [
        mdl,
        # the sensors look again every 0.1 s, twice a tree tick: a crowd's queries stay cheap
        {"name": "Sensor", "components": [comp("RangeSensor", {"radius": alert, "layers": MODELS,
                                                               "pulseInterval": 0.1})]},
        {"name": "AttackSensor", "components": [comp("RangeSensor", {"radius": reach, "layers": MODELS,
                                                                     "pulseInterval": 0.1})]},
    ] + skill_children}
    if base:
        root["tag"] = "Base"
    OUT["Units/" + name] = {"type": "Template", "root": root}


def units():
    for kind, row in SOLDIERS.items():
        ranged = row.get("ranged")
        unit(kind, adjuster="ValueAdjuster", holder={"drawItem": kind, "heroItem": "None"}, numbers=row["numbers"],
             mesh="Meshes/Units/" + kind, attack="range" if ranged else "melee", ranged=ranged,
             smasher=row.get("smasher"), smash=row.get("smash", False),
             smash_defence=row.get("smash_defence", False), death=row.get("death", ()), skill=row.get("skill"),
             ink=True)
    for kind in BASES:
        unit(kind, adjuster="ValueAdjuster", holder={"drawItem": kind, "heroItem": "None"}, numbers=(0, 0, 0, 4),
             mesh="Meshes/Bases/" + kind, radius=1.5, height=4, blood=500, attack=None, base=True)
    for kind, row in BOSSES.items():
        unit(kind, adjuster="ValueAdjusterBoss", holder={"drawItem": kind, "heroItem": "None"},
             numbers=row["numbers"], mesh="Meshes/Units/" + kind, radius=0.8, height=3.6, scale=1.0, blood=2000,
             boss=True, smasher=row.get("smasher"), skill=row["skill"])
    for hero, (numbers, skill) in HEROES.items():
        unit("Hero_" + hero, adjuster="ValueAdjusterHero",
             holder={"drawItem": "Brannoc", "heroItem": hero, "isHero": True}, numbers=numbers,
             mesh="Meshes/Heroes/" + hero, radius=0.45, height=2.2, blood=300, hero=True, skill=skill)


# ---------------------------------------------------------------- traps
def trap_range(size, center):
    return {"name": "Range", "layer": TRAP_RANGE, "components": [
        comp("BoxCollider", {"isTrigger": True, "size": size, "center": center}),
        comp("SkillAttackRange")]}


def trap_look(mesh):
    return {"name": "Look", "layer": OBSTACLE, "components": [
        comp("MeshHolder", {"mesh": asset(mesh)}), comp("MeshDrawer", {"materials": [asset("Materials/EnemyBase")]})]}


def carving_base(size):
    """The trap's static base: it blocks the paths around it; its range does not."""
    return [comp("BoxCollider", {"size": size, "center": [0, size[1] / 2, 0]}),
            comp("NavObstacle", {"shape": 0, "size": size, "center": [0, size[1] / 2, 0], "carve": True})]


def traps():
    # The saw sweeps along x and cuts every unit root in reach every 2 s, by 30 % of the victim's maximum blood.
    OUT["Levels/Obstacles/锯子"] = {"type": "Template", "root": {
        "name": "锯子", "layer": OBSTACLE,
        "components": carving_base([1, 0.4, 1]) + [
            comp("SawObstacleSkill", {"skillAttackRange": ref("Blade/Range", "SkillAttackRange"), "damageNum": 30})],
        "children": [
            {"name": "Blade", "layer": OBSTACLE, "children": [trap_look("Meshes/Traps/Saw"),
                                                              trap_range([1.6, 1.2, 1.6], [0, 0.6, 0])]},
            {"name": "Driver", "components": [comp("SawRun", {
                "operateObj": ref("Blade"), "obstacleSkill": ref("", "SawObstacleSkill"), "rotationSpeed": 360,
                "movePeriod": 2, "min": -1, "max": 1, "canDamage": True, "damagePeriod": 2})]}]}}
    # The spring board throws what stands on it 3 to 6 units away, every 3 s; landings stay on the field.
    OUT["Levels/Obstacles/跳台"] = {"type": "Template", "root": {
        "name": "跳台", "layer": OBSTACLE,
        "components": carving_base([1.2, 0.2, 1.2]) + [
            comp("SpringBoardObstacleSkill", {"skillAttackRange": ref("Range", "SkillAttackRange"),
                                              "minX": -6, "maxX": 6, "rangeMinY": 2, "rangeMaxY": 3,
                                              "rangeMinXZ": 3, "rangeMaxXZ": 6, "runTime": 1})],
        "children": [
            {"name": "Plate", "layer": OBSTACLE, "children": [trap_look("Meshes/Traps/SpringBoard")]},
            trap_range([2, 1, 2], [0, 0.5, 0]),
            {"name": "Driver", "components": [comp("SpringBoardRun", {
                "operateObj": ref("Plate"), "obstacleSkill": ref("", "SpringBoardObstacleSkill"),
                "minScale": 0.3, "maxScale": 1, "upTime": 0.3, "downTime": 0.5, "upIntervalTime": 1.2,
                "downIntervalTime": 1.0})]}]}}
    # The hook pulls the first unit in reach to 2 units from itself; its arm's cycle is 4 s.
    OUT["Levels/Obstacles/抓手"] = {"type": "Template", "root": {
        "name": "抓手", "layer": OBSTACLE,
        "components": carving_base([0.8, 1, 0.8]) + [
            comp("HookObstacleSkill", {"skillAttackRange": ref("Range", "SkillAttackRange"), "dis": 2, "time": 0.5,
                                       "hookClawAnim": ref("", "HookClawAnim"),
                                       "springBoardRun": ref("Arm", "SpringBoardRun")}),
            comp("HookClawAnim", {"leftClaw": ref("Claws/Left"), "rightClaw": ref("Claws/Right"),
                                  "leftLocalStartAngle": [0, 0, 0], "leftLocalEndAngle": [0, 0, 35],
                                  "rightLocalStartAngle": [0, 0, 0], "rightLocalEndAngle": [0, 0, -35],
                                  "clawCloseTime": 0.2, "clawOpenTime": 0.4})],
        "children": [
            {"name": "Look", "layer": OBSTACLE, "children": [trap_look("Meshes/Traps/Hook")]},
            {"name": "Claws", "pos": [0, 1, 0], "children": [{"name": "Left"}, {"name": "Right"}]},
            trap_range([6, 1.5, 6], [0, 0.75, 0]),
            {"name": "Arm", "components": [comp("SpringBoardRun", {
                "operateObj": ref("Arm"), "obstacleSkill": ref("", "HookObstacleSkill"),
                "minScale": 0.5, "maxScale": 1, "upTime": 0.5, "downTime": 0.5, "upIntervalTime": 1.5,
                "downIntervalTime": 1.5})]}]}}


# ---------------------------------------------------------------- side materials
def png(width, height, pixel):
    """A small RGBA PNG; pixel(x, y) gives the four channel bytes."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def materials():
    # The units' skin: light with a darker band at the feet; the side colour tints it.
    FILES["Textures/UnitSkin.png"] = png(16, 16, lambda x, y: (200, 200, 200, 255) if y < 3 else (255, 255, 255, 255))
    for name, color in (("PlayerSide", [0.2, 0.55, 1, 1]), ("EnemySide", [1, 0.25, 0.2, 1]),
                        ("PlayerBase", [0.3, 0.6, 1, 1]), ("EnemyBase", [1, 0.35, 0.3, 1])):
        OUT["Materials/" + name] = {"type": "Material", "shader": "unit/side", "colors": {"_BaseColor": color},
                                    "textures": {"_MainTex": "Textures/UnitSkin.png"}}


# ---------------------------------------------------------------- configs
def configs():
    mapping = [{"type": k, "prefab": "Units/" + k} for k in
               ["Infantry", "Archer", "Calvary", "Catapult", "BasePurple1", "BaseOrange1", "TempBoss"]]
    # The first hero has no template of its own as a drawn unit: it is never spawned from a card.
    mapping.append({"type": "Brannoc", "prefab": "Units/Hero_Brannoc"})
    mapping += [{"type": k, "prefab": "Units/" + k} for k in
                ["Suicide", "IronFist", "Rocket", "Pirate", "Berserker", "FireDragon", "BaseGreen1", "TempBoss0"]]
    OUT["Configs/CharacterMapping"] = {"type": "CharacterMapping", "fields": {
        "prefabConfig": mapping,
        "heroPrefabConfig": [{"type": h, "prefab": "Units/Hero_" + h} for h in HEROES]}}
    OUT["Configs/AIConfig"] = {"type": "AIConfig", "fields": {"combatAiModeItems": [
        {"combatMode": 1, "soldierAI": asset("AI/SoldierNormal")},
        {"combatMode": 2, "soldierAI": asset("AI/SoldierBoss")}]}}


def render(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def main():
    physics()
    animators()
    trees()
    effects()
    bullets()
    units()
    traps()
    configs()
    materials()
    check = "--check" in sys.argv[1:]
    stale = []
    files = {path + ".json": render(doc).encode("utf-8") for path, doc in OUT.items()}
    files.update(FILES)
    for path, data in sorted(files.items()):
        full = os.path.join(ASSETS, path)
        if check:
            try:
                with open(full, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    if stale:
        print("out of date (run scripts/make_unit_templates.py):", ", ".join(stale))
        return 1
    if not check:
        print("wrote %d files under assets/" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
