#pragma once
// A flat test field for combat: the combat fixtures as resources, the fixture tables, a ground on layer 19 with a
// nav mesh baked from it, and a spawner that takes units from "SoldierPool" the way the draw canvases do. Shared by
// the combat tests and the benchmarks.
#include <memory>
#include <string>
#include <vector>

#include "combat/ai/combat_ai_mode.h"
#include "combat/unit/character.h"
#include "combat/unit/register.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/event_bus.h"
#include "core/framework/gm.h"
#include "core/framework/quillfray_events.h"
#include "core/framework/singleton_registry.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/log.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "engine/navigation/bake.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics_settings.h"
#include "engine/pool/pools.h"
#include "engine/world_modules.h"

inline std::string CombatFixtures() { return std::string(QF_TEST_FIXTURES) + "/combat"; }

class CombatField {
public:
    // `field`: also build the ground, its nav mesh and the two bases (player at z = -20, enemy at z = +20).
    explicit CombatField(bool field = true) : previousRoot_(qf::Resources::root()) {
        ForgetAllSingletons();
        qf::Resources::SetRoot(CombatFixtures());
        data_ = std::make_unique<qf::ScopedDataFolder>(std::string(QF_TEST_FIXTURES) + "/data");
        world_ = std::make_unique<qf::TestWorld>();
        qf::InstallWorldModules();
        RegisterCombatComponents();
        qf::Resources::Load<qf::PhysicsSettings>("Engine/Physics");
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        if (!field) return;
        auto ground = Load("Field/Ground");
        groundObject = &qf::Instantiate(*ground);
        qf::NavGeometry g = qf::CollectWalkableGeometry(*groundObject);
        nav_ = qf::Navigation::AddTileSet(qf::BakeNavMesh(g, qf::NavBakeSettings{}), "combat field");
        playerBase = Spawn("Units/Base", 0, {0, 0, -20});
        enemyBase = Spawn("Units/Base", 1, {0, 0, 20});
    }
    ~CombatField() {
        world_.reset();
        if (nav_) qf::Navigation::Remove(nav_);
        ForgetAllSingletons();
        qf::Resources::SetRoot(previousRoot_);
    }
    CombatField(const CombatField&) = delete;
    CombatField& operator=(const CombatField&) = delete;

    static std::shared_ptr<const qf::Template> Load(const std::string& path) {
        auto t = qf::Resources::Load<qf::Template>(path);
        if (!t) throw qf::KeyNotFoundError("no template at " + path);
        return t;
    }

    // Takes a unit from "SoldierPool" and sets it up as a spawner does: side, model tag and rotation (facing the
    // other side), model scale 1, "Standby", a refresh with the side known, then the unit-created event.
    static Character* Spawn(const std::string& templatePath, int32_t side, qf::Vector3 at) {
        auto t = Load(templatePath);
        qf::Quaternion facing = qf::Quaternion::Euler(0, side == 0 ? 0.0f : 180.0f, 0);
        qf::Object* o = qf::Pools::Named("SoldierPool").Take(t.get(), at, facing);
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
        QuillfrayEvents::event_CreateUnit.Broadcast(qf::Ref<Character>(unit));
        return unit;
    }

    // A battle-scene AI mode component.
    static CombatAIMode& AddAiMode(CombatMode mode) {
        auto& ai = qf::Object::Create("CombatAIMode").AddComponent<CombatAIMode>();
        ai.combatMode = mode;
        return ai;
    }

    qf::Object* groundObject = nullptr;
    Character* playerBase = nullptr;
    Character* enemyBase = nullptr;

private:
    std::string previousRoot_;
    qf::ScopedMemoryStore store_;
    std::unique_ptr<qf::ScopedDataFolder> data_;
    std::unique_ptr<qf::TestWorld> world_;
    qf::Navigation::DataHandle nav_ = 0;
};
