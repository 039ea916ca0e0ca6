/*
 * Builds a whole combat world in its constructor and takes it down in its destructor, so a test
 * declares one TemplateField and then spawns into it. Construction first swaps process-wide state
 * (singletons, resource root, data folder), then registers the component types, and only then
 * creates ground, nav mesh and bases, which rely on it. The static helpers take no field but work
 * on that shared state, so they are called while a TemplateField is alive.
 */
#pragma once
// A flat field on the shipped game: the real assets as resources, the shipped data tables, a ground on layer 19
// with a nav mesh baked from it, the two bases (player at z = -20, enemy at z = +20) and a spawner that takes units
// from "SoldierPool" as the draw canvases do.
#include <memory>
#include <string>

#include "battlefield/register.h"
#include "combat/ai/combat_ai_mode.h"
#include "combat/unit/character.h"
#include "combat/unit/register.h"
#include "combat/vfx/visual_effects.h"
#include "core/config/config_data.h"
#include "core/config/game_quillfray_config.h"
#include "core/config/item_mapper.h"
#include "core/framework/gm.h"
#include "core/framework/quillfray_events.h"
#include "core/framework/singleton_registry.h"
#include "engine/base/errors.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "engine/navigation/bake.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/pool/pools.h"
#include "engine/world_modules.h"

inline std::string ShippedAssets() { return std::string(QF_SOURCE_DIR) + "/assets"; }

class TemplateField {
public:
    // bases counts only together with ground: with ground false the constructor returns before it
    // looks at bases, and all three public pointers stay null.
    struct Options {
        bool ground = true;
        bool bases = true;
        float width = 30, length = 80;
    };
    // Delegates instead of giving the other constructor a default argument, because the member
    // defaults of a nested class cannot be used there before TemplateField is complete.
    TemplateField() : TemplateField(Options{}) {}
    explicit TemplateField(Options options) : previousRoot_(qf::Resources::root()) {
        ForgetAllSingletons();
        qf::Resources::SetRoot(ShippedAssets());
        data_ = std::make_unique<qf::ScopedDataFolder>(std::string(QF_SOURCE_DIR) + "/data");
        world_ = std::make_unique<qf::TestWorld>();
        qf::InstallWorldModules();
        RegisterCombatComponents();
        RegisterBattlefieldComponents();  // soldier templates carry their ink price
        qf::Resources::Load<qf::PhysicsSettings>("Engine/Physics");
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        QuillfrayConfig::Init(std::make_shared<GameQuillfrayConfig>());
        ConfigData::Instance().Initialize();
        if (!options.ground) return;
        ground = &qf::Object::Create("Ground");
        ground->SetLayer(qf::Layers::NameToLayer("Ground"));
        auto& box = ground->AddComponent<qf::BoxCollider>();
        box.SetSize({options.width, 1, options.length});
        // One unit high and centred at -0.5, the box spans y from -1 to 0, so its top is the y = 0
        // at which the bases are put.
        box.SetCenter({0, -0.5f, 0});
        qf::NavGeometry g = qf::CollectWalkableGeometry(*ground);
        nav_ = qf::Navigation::AddTileSet(qf::BakeNavMesh(g, qf::NavBakeSettings{}), "template field");
        if (!options.bases) return;
        // With the default length of 80 the bases stand at z = -80 / 2 + 5 = -35 and at 35, five
        // units in from the edges.
        playerBase = Spawn("Units/BasePurple1", 0, {0, 0, -options.length / 2 + 5});
        enemyBase = Spawn("Units/BaseOrange1", 1, {0, 0, options.length / 2 - 5});
    }
    ~TemplateField() {
        // The world goes first, while the singletons, the resource root and the nav tiles are
        // still in place; left to the member destructors it would go after them.
        world_.reset();
        if (nav_) qf::Navigation::Remove(nav_);
        ForgetAllSingletons();
        qf::Resources::SetRoot(previousRoot_);
    }
    TemplateField(const TemplateField&) = delete;
    TemplateField& operator=(const TemplateField&) = delete;

    static std::shared_ptr<const qf::Template> Load(const std::string& path) {
        auto t = qf::Resources::Load<qf::Template>(path);
        if (!t) throw qf::KeyNotFoundError("no template at " + path);
        return t;
    }

    // Side, model tag and facing, model scale 1, "Standby", a refresh with the side known, the side's look, then
    // the unit-created event: what a draw canvas does after taking a unit from "SoldierPool".
    static Character* Spawn(const std::string& templatePath, int32_t side, qf::Vector3 at) {
        auto t = Load(templatePath);
        qf::Quaternion facing = qf::Quaternion::Euler(0, side == 0 ? 0.0f : 180.0f, 0);
        qf::Object* o = qf::Pools::Named("SoldierPool").Take(t.get(), at, facing);
        // A null from the pool and an object without a Character end in the same throw, so callers
        // always get a non-null unit.
        auto* unit = o ? o->Get<Character>() : nullptr;
        if (!unit) throw qf::KeyNotFoundError("the template " + templatePath + " carries no unit");
        unit->group = side;
        if (qf::Object* m = unit->Model()) {
            m->SetTag(side == 0 ? "Player" : "Enemy");
            m->SetRotation(facing);
            m->SetLocalScale(qf::Vector3::one());
        }
        unit->GiveCommand(CharacterCommands::Standby);
        unit->RefreshData();
        ApplySideLook(*o);
        // Comes last so that listeners meet a unit whose side, look and data are already set.
        QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>(unit));
        return unit;
    }

    static CombatAIMode& AddAiMode(CombatMode mode) {
        auto& ai = qf::Object::Create("CombatAIMode").AddComponent<CombatAIMode>();
        ai.combatMode = mode;
        return ai;
    }

    qf::Object* ground = nullptr;
    Character* playerBase = nullptr;
    Character* enemyBase = nullptr;

private:
    std::string previousRoot_;
    qf::ScopedMemoryStore store_;
    std::unique_ptr<qf::ScopedDataFolder> data_;
    std::unique_ptr<qf::TestWorld> world_;
    qf::Navigation::DataHandle nav_ = 0;
};
