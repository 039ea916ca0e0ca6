// The shipped battle templates: every path the game reaches loads and makes a copy without an error, and every unit
// template keeps the layout the combat code relies on (parts wired, one attack behaviour, layers, controller).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/attack/range_attack.h"
#include "combat/expression/unit_expressions.h"
#include "combat/mesh/combine_mesh.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/trap/obstacle_traps.h"
#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "combat/vfx/visual_effects.h"
#include "core/config/character_mapping.h"
#include "core/config/config_manager.h"
#include "engine/ai/blackboard.h"
#include "engine/ai/sensor.h"
#include "engine/ai/tree_owner.h"
#include "engine/animation/anim_graph.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "template_field.h"

namespace {

// Each name serves twice: appended to "Units/" it is the template's path, and it must also be the
// name of a DrawItem value, since the tests parse it and compare it with the holder's kind.
const std::vector<std::string> kSoldiers = {"Infantry", "Archer",  "Calvary", "Catapult",  "Suicide",
                                            "IronFist", "Rocket",  "Pirate",  "Berserker", "FireDragon"};
const std::vector<std::string> kBases = {"BasePurple1", "BaseOrange1", "BaseGreen1"};
const std::vector<std::string> kBosses = {"TempBoss", "TempBoss0"};
// These are HeroItem names; the template path puts "Hero_" in front, as in "Units/Hero_Ostrel".
const std::vector<std::string> kHeroes = {"Brannoc", "Ostrel", "Tavish", "Merrowin", "Ysolde"};

// Gives 20 paths: ten soldiers, three bases, two bosses and five heroes. A kind added to one of
// the lists is picked up by both the loading test and the contract test.
std::vector<std::string> AllUnitPaths() {
    std::vector<std::string> out;
    for (const auto* list : {&kSoldiers, &kBases, &kBosses}) {
        for (const auto& k : *list) out.push_back("Units/" + k);
    }
    for (const auto& h : kHeroes) out.push_back("Units/Hero_" + h);
    return out;
}

int Layer(const char* name) { return qf::Layers::NameToLayer(name); }

// A mask, not a layer index: UnitModel is 10 and a released hero's model uses 9, so the value is
// 1024 + 512 = 1536.
uint32_t ModelLayers() { return (1u << Layer("UnitModel")) | (1u << 9); }

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

template <class T>
bool ListHas(const std::vector<qf::Ref<IExpression>>& list) {
    // The cast also accepts types derived from T. A reference whose object is gone yields null and
    // so counts as no match.
    return std::any_of(list.begin(), list.end(), [](const auto& r) { return dynamic_cast<T*>(r.tryGet()) != nullptr; });
}

// Every object of the hierarchy below `o` (itself included).
void Walk(qf::Object& o, std::vector<qf::Object*>& out) {
    out.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i) Walk(o.GetChild(i), out);
}

bool IsBelow(const qf::Object& child, const qf::Object& ancestor) {
    // Starts at the parent, so an object does not count as below itself.
    for (const qf::Object* p = child.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// The unit template contract, checked on a spawned copy.
void CheckUnit(const std::string& path, Character& unit) {
    SCOPED_TRACE(path);
    // "Units/Hero_Tavish" becomes "Hero_Tavish". The part after the slash alone decides which
    // branch of the contract applies, so a template's name and its category must agree.
    const std::string kind = path.substr(path.find('/') + 1);
    const bool base = Contains(kBases, kind);
    const bool boss = Contains(kBosses, kind);
    const bool hero = kind.rfind("Hero_", 0) == 0;
    qf::Object& root = unit.object();

    // Root: the unit's parts, all wired.
    EXPECT_EQ(root.layer(), Layer("UnitRoot"));
    // A failed ASSERT returns from this helper only: the rest of this unit's checks are skipped
    // and the calling loop goes on to the next unit. Parts that are dereferenced later are
    // therefore asserted, the others merely expected.
    ASSERT_NE(unit.Model(), nullptr);
    EXPECT_NE(unit.groundedChecker.tryGet(), nullptr);
    EXPECT_NE(unit.rigidbody.tryGet(), nullptr);
    EXPECT_NE(unit.combatContext.tryGet(), nullptr);
    EXPECT_NE(unit.thirdPersonController.tryGet(), nullptr);
    EXPECT_NE(unit.valueAdjuster.tryGet(), nullptr);
    EXPECT_NE(unit.characterModelBridge.tryGet(), nullptr);
    EXPECT_NE(unit.characterExpression.tryGet(), nullptr);
    EXPECT_NE(unit.beSkillAttackEffectState.tryGet(), nullptr);
    EXPECT_EQ(unit.blood.min, 0);
    if (!base) {
        // Stamina may sink far below zero. At the cost of 1 per second checked further down, going
        // from 0 to this floor takes 100000 seconds, so a rush does not run dry within a battle.
        EXPECT_EQ(unit.stamina.min, -100000.0f);
    }

    auto* body = root.Get<qf::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->kinematic());
    EXPECT_EQ(body->drag(), 0.0f);
    auto* capsule = root.Get<qf::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->isTrigger());
    EXPECT_NE(root.Get<qf::NavAgent>(), nullptr);
    EXPECT_NE(root.Get<qf::NavObstacle>(), nullptr);

    ThirdPersonController& controller = *unit.thirdPersonController;
    MoveStrategy* strategy = controller.moveStrategy.tryGet();
    ASSERT_NE(strategy, nullptr);
    if (base) {
        // A base is held in place twice over, by a strategy that does not move and by a top speed
        // of 0.
        EXPECT_NE(dynamic_cast<NotMove*>(strategy), nullptr);
        EXPECT_EQ(controller.maxSpeed, 0.0f);
    } else {
        EXPECT_NE(dynamic_cast<NavMeshNoOpMove*>(strategy), nullptr);
    }
    qf::RangeSensor* alert = unit.combatContext->sensor.tryGet();
    ASSERT_NE(alert, nullptr);
    // Compared as a whole mask: a missing layer 9 would hide released heroes from the sensor, and
    // an extra layer would fill its list with other colliders.
    EXPECT_EQ(static_cast<uint32_t>(alert->layers()), ModelLayers());

    ValueAdjusterBase* provider = unit.valueAdjuster.tryGet();
    if (boss) {
        EXPECT_NE(dynamic_cast<ValueAdjusterBoss*>(provider), nullptr);
    } else if (hero) {
        EXPECT_NE(dynamic_cast<ValueAdjusterHero*>(provider), nullptr);
    } else {
        // Soldiers and bases share this provider; only bosses and heroes have one of their own.
        EXPECT_NE(dynamic_cast<ValueAdjuster*>(provider), nullptr);
    }
    auto* holder = root.Get<DrawItemHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->isHero, hero);
    if (hero) {
        // Drops the five characters of "Hero_", so "Hero_Tavish" has to match the enum name
        // "Tavish".
        EXPECT_EQ(qf::EnumName(holder->heroItem), kind.substr(5));
    } else {
        EXPECT_EQ(holder->heroItem, HeroItem::None);
        // Holds for bases and bosses too, whose names are DrawItem values like the soldiers'.
        // Their heroItem must stay None, so that one holder does not name two kinds at once.
        EXPECT_EQ(qf::EnumName(holder->drawItem), kind);
    }

    for (const char* state : {"AttackState", "ChaseState", "DeadState", "IdleState", "SleepState", "StandbyState",
                              "WinState", "MarchState", "RushingState", "BeSkillAttackEffectState"}) {
        // Compares the type names of the root's own components, so a state sitting on a child
        // object does not count.
        bool found = false;
        for (int i = 0; i < root.componentCount(); ++i) found = found || root.GetComponentAt(i).typeName() == state;
        EXPECT_TRUE(found) << state;
    }
    auto* dead = root.Get<DeadState>();
    ASSERT_NE(dead, nullptr);
    // `deadLayer` is a bit mask, unlike the plain index that layer() returns: for layer 16 it is 1
    // << 16 = 65536. Storing the index itself would select other layers.
    EXPECT_EQ(dead->deadLayer, 1u << Layer("Dead"));
    EXPECT_NE(dynamic_cast<BodyShrinkExpressions*>(dead->deadExpression.tryGet()), nullptr);
    if (!base) {
        auto* rushing = root.Get<RushingState>();
        ASSERT_NE(rushing, nullptr);
        EXPECT_EQ(rushing->staminaCostPerSecond, 1.0f);
    }

    auto* board = root.Get<qf::Blackboard>();
    ASSERT_NE(board, nullptr);
    // Only the presence of the keys is checked. "state" is the entry through which a unit's
    // command is read.
    EXPECT_TRUE(board->Has("state"));
    EXPECT_TRUE(board->Has("Boss"));
    if (base) {
        EXPECT_EQ(unit.behaviourTreeOwner.tryGet(), nullptr);
        EXPECT_EQ(root.tag(), "Base");
        EXPECT_NE(root.Get<LoseOnDead>(), nullptr);
        EXPECT_NE(root.Get<CampTakeDamageEffectExpression>(), nullptr);
    } else {
        qf::TreeOwner* owner = unit.behaviourTreeOwner.tryGet();
        ASSERT_NE(owner, nullptr);
        // Depends on the caller having added the Normal AI mode before spawning the unit.
        EXPECT_EQ(owner->treeName(), "SoldierNormal");
        EXPECT_NE(root.tag(), "Base");
        // Compares two bools, so it works both ways: a boss must carry the component, and a
        // soldier or hero must not, or its death would count as a defeat.
        EXPECT_EQ(root.Get<LoseOnDead>() != nullptr, boss);
    }

    CharacterExpression& lists = *unit.characterExpression;
    if (base) {
        EXPECT_TRUE(ListHas<CampTakeDamageEffectExpression>(lists.takeDamageExpressions));
    } else {
        EXPECT_TRUE(ListHas<PlayParticleExpression>(lists.takeDamageExpressions));
        EXPECT_TRUE(ListHas<LeaveBloodExpression>(lists.deathExpressions));
        // Blood belongs to the death list alone; in the damage list it would be left at every hit.
        EXPECT_FALSE(ListHas<LeaveBloodExpression>(lists.takeDamageExpressions));
    }
    // Checked for each kind in both directions: Suicide must explode on death and no other unit
    // may.
    EXPECT_EQ(ListHas<ExplodeExpression>(lists.deathExpressions), kind == "Suicide");
    std::vector<qf::Object*> all;
    Walk(root, all);
    for (qf::Object* o : all) {
        EXPECT_EQ(o->Get<ItemPopExpression>(), nullptr) << o->name();
        // The model is the one object allowed to carry this component, so it is exempt from the
        // check.
        if (o != unit.Model()) {
            EXPECT_EQ(o->Get<ComponentShrinkExpressions>(), nullptr) << o->name();
        }
    }

    auto* changer = root.Get<MaterialChanger>();
    ASSERT_NE(changer, nullptr);
    // Read from a copy that has already run two frames, so it also shows that starting up leaves
    // no material overridden.
    EXPECT_TRUE(changer->overrides.empty());
    EXPECT_NE(root.Get<CombineSkinnedMeshRoot>(), nullptr);
    EXPECT_EQ(unit.groundedChecker->groundLayer, 1u << Layer("Ground"));

    // Model: a direct child with the body, the bridge, the animator above the ragdoll's bones.
    qf::Object& model = *unit.Model();
    EXPECT_EQ(model.parent(), &root);
    EXPECT_EQ(model.layer(), Layer("UnitModel"));
    auto* bodyCollider = model.Get<qf::CapsuleCollider>();
    ASSERT_NE(bodyCollider, nullptr) << "a hero is picked by its model's capsule";
    EXPECT_NE(model.Get<CharacterModelBridge>(), nullptr);
    EXPECT_NE(model.Get<Smashable>(), nullptr);
    EXPECT_NE(model.Get<FloatUiAnchor>(), nullptr);
    EXPECT_NE(unit.characterModelBridge->shadow.tryGet(), nullptr);
    auto* ragDoll = model.Get<RagDoll>();
    ASSERT_NE(ragDoll, nullptr);
    EXPECT_EQ(ragDoll->root.tryGet(), &model);
    qf::Object* hips = ragDoll->bodyRoot.tryGet();
    ASSERT_NE(hips, nullptr);
    qf::Animator* animator = controller.animator.tryGet();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(IsBelow(animator->object(), model));
    // Any rigid body other than the root's counts as a bone. That also forbids one on the model
    // object, since its layer is UnitModel and not Ragdoll. Bones have to sit below the animator
    // for the skeleton it drives and the ragdoll to be the same objects.
    int bones = 0;
    for (qf::Object* o : all) {
        if (!o->Get<qf::RigidBody>() || o == &root) continue;
        ++bones;
        EXPECT_EQ(o->layer(), Layer("Ragdoll")) << o->name();
        EXPECT_TRUE(IsBelow(*o, animator->object())) << o->name() << " is not below the animator";
    }
    // Without this a template that has no bones would pass, as the loop above would have checked
    // nothing.
    EXPECT_GT(bones, 0);
    bool skinned = false;
    for (qf::Object* o : all) skinned = skinned || o->Get<qf::SkinnedMeshDrawer>() != nullptr;
    EXPECT_TRUE(skinned) << "the art mesh";
    if (hero) {
        qf::Object* bar = model.Find("HealthBar");
        ASSERT_NE(bar, nullptr);
        // The bar must be present but switched off in a hero's template state.
        EXPECT_FALSE(bar->activeOwn());
    }

    // Controller: the six parameters, the attack clip with its events, the skill clip.
    ASSERT_NE(animator->graph(), nullptr);
    const qf::AnimGraph& graph = *animator->graph();
    std::set<std::string> params;
    for (const auto& p : graph.parameters()) params.insert(p.name);
    // Set equality catches a surplus parameter as well as a missing one.
    EXPECT_EQ(params, (std::set<std::string>{"MoveSpeed", "AttackSpeedMultiplier", "MeleeAttack", "Skill1", "Dead",
                                             "Win"}));
    if (!base) {
        int attack = graph.FindState("Attack");
        // A missing state gives a negative index, which the cast to size_t below would turn into a
        // huge one, so the test has to stop here.
        ASSERT_GE(attack, 0);
        const auto& state = graph.states()[static_cast<size_t>(attack)];
        ASSERT_NE(state.clip, nullptr);
        EXPECT_EQ(state.clip->name(), "Attack");
        // The speed parameter is an index into the graph's parameter list, and a negative value
        // means that none is bound. Without the binding the attack clip would not follow the
        // unit's attack speed.
        ASSERT_GE(state.speedParam, 0);
        EXPECT_EQ(graph.parameters()[static_cast<size_t>(state.speedParam)].name, "AttackSpeedMultiplier");
        ASSERT_EQ(state.handlers.size(), 1u);
        EXPECT_EQ(state.handlers[0].entry->name, "AttackAnimationBehaviour");
        std::vector<std::string> events;
        for (const auto& e : state.clip->events()) events.push_back(e.name);
        // Compared as a list, so the order counts too: the effect first, then the hit window
        // opening and closing.
        EXPECT_EQ(events, (std::vector<std::string>{"EffectOn", "AttackOn", "AttackOff"}));
        int skill = graph.FindState("Skill1");
        ASSERT_GE(skill, 0);
        events.clear();
        for (const auto& e : graph.states()[static_cast<size_t>(skill)].clip->events()) events.push_back(e.name);
        EXPECT_EQ(events, (std::vector<std::string>{"SkillReading", "EffectOn", "SkillOn", "SkillOff"}));
        EXPECT_GE(graph.FindState("Win"), 0);
        EXPECT_GE(graph.FindState("Dead"), 0);
    }

    // Attacks: one behaviour, melee or ranged; ranged ones carry a bullet per side, each with a smash.
    auto melee = root.GetAll<MeleeAttack>();
    auto ranged = root.GetAll<RangeAttack>();
    if (base) {
        EXPECT_TRUE(melee.empty() && ranged.empty());
    } else {
        // Either 1 + 0 or 0 + 1: a unit with both behaviours, or with two of one sort, fails.
        EXPECT_EQ(melee.size() + ranged.size(), 1u);
    }
    for (RangeAttack* r : ranged) {
        ASSERT_EQ(r->bulletPrefabs.size(), 2u);
        for (const auto& b : r->bulletPrefabs) {
            ASSERT_NE(b, nullptr);
            // The checks run on a copy, which is destroyed again at once so that no bullet is left
            // among the units still to be examined.
            qf::Object& copy = qf::Instantiate(*b);
            EXPECT_NE(copy.Get<Smash>(), nullptr) << b->path();
            EXPECT_EQ(copy.layer(), Layer("Bullet"));
            qf::Destroy(copy);
        }
    }
}

TEST(ShippedTemplates, EveryPathLoadsAndCopiesWithoutAnError) {
    qf::ScopedLogCapture log;
    TemplateField field;
    std::vector<std::string> paths = AllUnitPaths();
    // Three bullets for two sides give six paths, such as "Bullets/Arrow_Player"; with the 20
    // units and the 14 listed below, 40 templates are loaded.
    for (const char* side : {"_Player", "_Enemy"}) {
        for (const char* b : {"Arrow", "Stone", "Rocket"}) paths.push_back(std::string("Bullets/") + b + side);
    }
    for (const char* p :
         {"Bullets/ArrowRain", "Bullets/ShadowBolt", "Effects/paodan_effect", "Effects/Combat/HitSplit_Player",
          "Effects/Combat/HitSplit_Enemy", "Effects/Combat/BloodSplit", "Effects/Combat/Hit_Unit",
          "Effects/Combat/Hit_Other", "Effects/Combat/Explosion_Player", "Effects/Combat/Explosion_Enemy",
          "Effects/Combat/Muzzle", "Levels/Obstacles/锯子", "Levels/Obstacles/跳台", "Levels/Obstacles/抓手"})
        paths.push_back(p);
    for (const auto& p : paths) {
        SCOPED_TRACE(p);
        auto t = TemplateField::Load(p);
        // Held through a weak reference because a copy may remove itself during the three frames,
        // as a short effect can. tryGet then gives null and the destroy is skipped.
        qf::Ref<qf::Object> copy(&qf::Instantiate(*t, {0, 0, 0}, qf::Quaternion::identity()));
        qf::RunFrames(3, 1.0 / 60);
        if (qf::Object* o = copy.tryGet()) qf::Destroy(*o);
        // One more frame after the destroy, so that an error raised while the copy is torn down
        // still lands in the captured log.
        qf::RunFrames(1, 1.0 / 60);
    }
    EXPECT_NE(qf::Resources::Load<qf::AnimGraph>("Animators/Unit"), nullptr);
    EXPECT_NE(qf::Resources::Load<qf::AnimGraph>("Animators/Base"), nullptr);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

TEST(ShippedTemplates, EveryUnitKeepsTheUnitContractOnBothSides) {
    qf::ScopedLogCapture log;
    TemplateField field;
    TemplateField::AddAiMode(CombatMode::Normal);
    // The copies stay on the field, so each pair gets its own column: 20 paths at 1.2 apart run
    // from -12 to 10.8, with the two sides facing each other at z -8 and 8.
    float x = -12;
    for (const auto& path : AllUnitPaths()) {
        for (int side : {0, 1}) {
            Character* unit = TemplateField::Spawn(path, side, {x, 0, side == 0 ? -8.0f : 8.0f});
            // Two frames pass before the check, so parts that set themselves up in their first
            // frame are ready, and errors from that set-up reach the log.
            qf::RunFrames(2, 1.0 / 60);
            CheckUnit(path, *unit);
        }
        x += 1.2f;
    }
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

TEST(ShippedTemplates, TheMappingsReachEveryTemplate) {
    // Needs no ground, because the templates are only looked up and none is placed.
    TemplateField field(TemplateField::Options{.ground = false});
    auto kindOf = [](const std::string& k) { return *qf::EnumInfo<DrawItem>::Parse(k); };
    for (const auto* list : {&kSoldiers, &kBases, &kBosses}) {
        for (const auto& k : *list) {
            auto t = CharacterMapping::GetCharacterPrefab(kindOf(k));
            ASSERT_NE(t, nullptr) << k;
            EXPECT_EQ(t->path(), "Units/" + k);
        }
    }
    // The first hero is never drawn: its kind's entry is the hero's own template.
    EXPECT_EQ(CharacterMapping::GetCharacterPrefab(DrawItem::Brannoc)->path(), "Units/Hero_Brannoc");
    for (const auto& h : kHeroes) {
        auto t = CharacterMapping::GetCharacterPrefab(*qf::EnumInfo<HeroItem>::Parse(h));
        ASSERT_NE(t, nullptr) << h;
        EXPECT_EQ(t->path(), "Units/Hero_" + h);
    }

    auto ai = ConfigManager::AiConfig();
    ASSERT_NE(ai, nullptr);
    std::map<int, int> perMode;
    for (const auto& item : ai->combatAiModeItems) {
        ++perMode[static_cast<int>(item.combatMode)];
        ASSERT_NE(item.soldierAI, nullptr);
    }
    // Keys are combat modes and values are counts. A second entry for a mode would give 2 and an
    // entry for another mode a third key, so each mode has exactly one soldier AI to pick.
    EXPECT_EQ(perMode, (std::map<int, int>{{1, 1}, {2, 1}}));
}

}  // namespace

namespace {

// Records the trigger begins that reach its object.
class TouchLog : public qf::Component, public qf::ITriggerBegin {
public:
    std::vector<std::string> others;
    void OnTriggerBegin(const qf::TriggerContact& contact) override {
        // Keeps the name, not the object, so the record can still be read after the other object
        // is gone. Repeated contacts are listed again.
        if (qf::Object* o = contact.otherObject.tryGet()) others.push_back(o->name());
    }
};

bool Touched(const TouchLog& log, const std::string& name) {
    return std::find(log.others.begin(), log.others.end(), name) != log.others.end();
}

TEST(ShippedLayers, TheMatrixKeepsEachVolumeToWhatItIsFor) {
    TemplateField field(TemplateField::Options{.ground = false});
    // Layer 9 is written as a number here, just as in ModelLayers.
    const int root = Layer("UnitRoot"), model = Layer("UnitModel"), ragdoll = Layer("Ragdoll"),
              bullet = Layer("Bullet"), trap = Layer("TrapRange"), skill = Layer("SkillArea"), dead = Layer("Dead"),
              ground = Layer("Ground"), obstacle = Layer("Obstacle"), hero = 9;
    // The numbers are pinned as well as the names, because code may use a layer by its number, as
    // the literal 9 in ModelLayers does. Renumbering would leave such masks pointing at the wrong
    // layer.
    EXPECT_EQ(root, 8);
    EXPECT_EQ(model, 10);
    EXPECT_EQ(ragdoll, 12);
    EXPECT_EQ(bullet, 13);
    EXPECT_EQ(trap, 14);
    EXPECT_EQ(skill, 15);
    EXPECT_EQ(dead, 16);
    EXPECT_EQ(ground, 19);
    EXPECT_EQ(obstacle, 20);
    const std::vector<int> all = {0, root, hero, model, ragdoll, bullet, trap, skill, dead, ground, obstacle};
    // Collects the partners of one layer among the eleven in `all`, so a set compared below speaks
    // for these layers only. A new layer has to be added to `all` to be covered.
    auto touching = [&](int layer) {
        std::set<int> out;
        for (int other : all)
            if (qf::Physics::LayersCollide(layer, other)) out.insert(other);
        return out;
    };
    EXPECT_EQ(touching(trap), (std::set<int>{root})) << "trap ranges see unit roots only";
    EXPECT_EQ(touching(skill), (std::set<int>{model, hero})) << "skill areas see unit models only";
    EXPECT_EQ(touching(bullet), (std::set<int>{ground})) << "bullets touch the ground only";
    // Models do not collide with each other, as checked below, so this equality also means that a
    // hero's model does not collide with a unit's.
    EXPECT_EQ(touching(hero), touching(model)) << "a released hero's model acts as a unit model";
    EXPECT_TRUE(qf::Physics::LayersCollide(root, model)) << "a rushing root reaches the victim's model";
    EXPECT_TRUE(qf::Physics::LayersCollide(model, obstacle)) << "a flung model reaches layer 20";
    EXPECT_FALSE(qf::Physics::LayersCollide(model, model));
    EXPECT_FALSE(qf::Physics::LayersCollide(dead, root));
    EXPECT_FALSE(qf::Physics::LayersCollide(dead, model));
}

// The contacts behind smashing, with real units: a moving root's capsule reaches the victim model (where its
// Smashable sits), and a model driven into a block on layer 20 reaches the model itself.
TEST(ShippedLayers, ARootReachesAVictimModelAndAModelReachesABlock) {
    qf::Components::Register<TouchLog>();
    qf::ScopedLogCapture log;
    TemplateField field(TemplateField::Options{.bases = false});
    TemplateField::AddAiMode(CombatMode::Normal);
    Character& victim = *TemplateField::Spawn("Units/Infantry", 1, {0, 0, 0});
    Character& rider = *TemplateField::Spawn("Units/Calvary", 0, {0, 0, -4});
    // Both units sleep so that their own AI does not walk them about; the loops below set every
    // position.
    victim.GiveCommand(CharacterCommands::Sleep);
    rider.GiveCommand(CharacterCommands::Sleep);
    auto& onVictim = victim.Model()->AddComponent<TouchLog>();
    qf::RunFrames(2, 1.0 / 60);
    for (int i = 0; i < 30; ++i) {
        // Moves 0.15 per frame from z -4 to -4 + 29 * 0.15 = 0.35, passing the victim at 0. A
        // single jump to the end could skip the frames in which the two overlap.
        rider.object().SetPosition({0, 0, -4 + 0.15f * static_cast<float>(i)});
        qf::RunFrames(1, 1.0 / 60);
    }
    EXPECT_TRUE(Touched(onVictim, rider.object().name())) << "the rider's root never reached the victim's model";

    qf::Object& block = qf::Object::Create("Block");
    block.SetLayer(Layer("Obstacle"));
    block.AddComponent<qf::BoxCollider>().SetSize({1, 2, 1});
    block.SetPosition({6, 1, 0});
    for (int i = 0; i < 30; ++i) {
        // Only the model is moved, as when it is flung off its root. It travels from x 3 to 3 + 29
        // * 0.15 = 7.35 and so passes through the block at 6.
        victim.Model()->SetPosition({3 + 0.15f * static_cast<float>(i), 0, 0});
        qf::RunFrames(1, 1.0 / 60);
    }
    // The same log has been filling since the rider's approach, so it is the name "Block" that
    // tells this contact from the earlier ones.
    EXPECT_TRUE(Touched(onVictim, "Block")) << "the flung model never reached the block";
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

}  // namespace
