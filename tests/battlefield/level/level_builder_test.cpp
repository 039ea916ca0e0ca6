// Level building on the fixture pair L 5 x 9 and B 4 x 11: what a normal build places, where, and the levels that
// cannot be built.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlefield/flow/battle_system.h"
#include "battlefield/flow/defend_play_controller.h"
#include "combat/mesh/combine_mesh.h"
#include "combat/unit/character.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/gm.h"
#include "core/framework/quillfray_events.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/content/scene_loader.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/pool/pools.h"
#include "engine/ui/rect.h"
#include "engine/ui/view.h"
#include "tests/battlefield/battle_stage.h"

namespace {

using battle_stage::Stage;

// Counts the build-over events and keeps the entity of the last one. Create it before loading a
// level, as the event is raised inside LoadLevel. The handler captures this, so the object must
// stay where it was created.
struct Built {
    int times = 0;
    std::shared_ptr<LevelEntity> entity;
    EventManager::OnEventHandler handler = EventManager::OnEventHandler::FromClosure(
        [this](const EventDesc<>&, const EventArgs& a) {
            ++times;
            entity = EventDictionary::event_LevelBuilderOver.GetArg1(a);
        });
    Built() { EventManager::Instance().AddListener(EventDictionary::event_LevelBuilderOver, handler); }
};

void ExpectNear(qf::Vector3 a, qf::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(LevelBuilderTest, ANormalLevelPlacesEveryPartWhereTheLayoutsSay) {
    qf::ScopedLogCapture log;
    Stage stage;
    // Three kinds in the formation; their number decides how many units of each kind are warmed up
    // in the pool, checked at the end.
    SoldierDataManager::Instance().SetFormationSoldiers({DrawItem::Infantry, DrawItem::Archer, DrawItem::Catapult});
    auto& referee = qf::Object::Create("Referee").AddComponent<BattleSystem>();
    qf::RunFrames(1);
    Built built;
    int bases = 0;
    // The handler tests the character for null before asking whether it is a base, since the
    // reference in the event may be empty.
    auto onCreate = EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs& a) {
        Character* c = QuillfrayEvents::event_CreateUnit.GetArg1(a).tryGet();
        if (c && CharacterUtils::IsBase(*c)) ++bases;
    });
    EventManager::Instance().AddListener(QuillfrayEvents::event_CreateUnit, onCreate);

    ASSERT_TRUE(stage.loader->LoadLevel(1));
    ASSERT_EQ(built.times, 1);
    EXPECT_EQ(stage.builder->combatAIMode->combatMode, CombatMode::Normal);
    qf::Object* root = stage.builder->object().Find("Level1");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(built.entity->level.tryGet(), root);

    // The drawing areas: flat boxes on the drawing layer, the enemy's without a collider outside GM mode.
    qf::Object* area0 = root->Find("DrawArea0");
    qf::Object* area1 = root->Find("DrawArea1");
    ASSERT_TRUE(area0 && area1);
    EXPECT_EQ(area0->layer(), Stage::kDrawAreaLayer);
    EXPECT_EQ(area1->layer(), Stage::kDrawAreaLayer);
    auto* box = area0->Get<qf::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The layout of 5 rows by 9 columns becomes 9 along x and 5 along z, and the centre is half of
    // each. This puts the area's origin at its corner.
    ExpectNear(box->size(), {9, 0, 5}, "area size");
    ExpectNear(box->center(), {4.5f, 0, 2.5f}, "area centre");
    EXPECT_EQ(area1->Get<qf::BoxCollider>(), nullptr);
    EXPECT_EQ(area0->Get<DrawArea>()->group, 0);
    EXPECT_EQ(area1->Get<DrawArea>()->group, 1);
    // A ray from above still hits the flat area.
    qf::RunFrames(1);
    qf::RayHit hit;
    // The mask lets the ray meet the drawing layer alone, so no other collider can produce the
    // hit.
    EXPECT_TRUE(qf::Physics::CastRay(qf::Ray{{4, 10, 2}, {0, -1, 0}}, hit, 100, 1u << Stage::kDrawAreaLayer,
                                     qf::QueryTriggers::Skip));

    // The gauges: "Line" covers the area on the lying canvas, "Ink" is scaled to the area's depth.
    ASSERT_EQ(built.entity->inkProgressors.size(), 2u);
    qf::Object& view0 = built.entity->inkProgressors.at(0)->object();
    auto* line = view0.Find("Line")->Get<qf::UIRect>();
    // On the lying canvas the second coordinate runs along world z, so 2.5 is the middle of the 5
    // deep area. The size is the area's 9 by 5 plus 1 in each direction.
    ExpectNear(line->anchoredPosition3D(), {4.5f, 2.5f, 0}, "line position");
    EXPECT_NEAR(line->sizeDelta().x, 10, 1e-4f);
    EXPECT_NEAR(line->sizeDelta().y, 6, 1e-4f);
    ExpectNear(view0.Find("Line/Ink")->localScale(), {6.0f / 21, 6.0f / 21, 6.0f / 21}, "ink scale");
    auto* enemyLine = built.entity->inkProgressors.at(1)->object().Find("Line")->Get<qf::UIRect>();
    // The sum follows the field's depth: 5 for the player's area, 4 for the obstacle block, a gap
    // of 1 on both sides of the block, then half of the enemy's area, 13.5 in all.
    ExpectNear(enemyLine->anchoredPosition3D(), {4.5f, 2.5f + 5 + 4 + 2, 0}, "enemy line position");
    // Still hidden right after the build; 0.15 s later the delay of 0.1 s is over.
    EXPECT_FALSE(qf::UIView::FindAll("GameWorld", "InkView")[0]->IsVisible());
    qf::RunSeconds(0.15);
    EXPECT_TRUE(qf::UIView::FindAll("GameWorld", "InkView")[0]->IsVisible()) << "shown 0.1 s after the build";

    // Arena, border, bases.
    qf::Object* arena = root->Find("Arena1(Clone)");
    ASSERT_NE(arena, nullptr);
    // z 8 is the middle of the whole depth of 16, made up of 5 + 1 + 4 + 1 + 5. The border below
    // is scaled to the same 16.
    ExpectNear(arena->position(), {5, 0, 8}, "arena");
    qf::Object* border = stage.builder->object().Find("Border1(Clone)");
    ASSERT_NE(border, nullptr);
    ExpectNear(border->localScale(), {11, 20, 16}, "border");
    // Both must have been announced by now, during LoadLevel and the few frames since; the counter
    // is fed by the create event alone.
    EXPECT_EQ(bases, 2) << "both bases announced at once";
    EXPECT_EQ(referee.playerUnitCount + referee.enemyUnitCount, 0) << "bases are never counted";

    // The obstacle block: the ordinary blocks merged under "ObstacleArea".
    qf::Object* obstacles = stage.builder->object().Find("ObstacleArea");
    ASSERT_NE(obstacles, nullptr);
    EXPECT_EQ(obstacles->childCount(), 4);
    // A single merge root for the four blocks, so they are combined together and not one by one.
    EXPECT_EQ(obstacles->GetAll<CombineMeshesRoot>().size(), 1u);
    // z 6 is the player's depth of 5 plus the gap of 1. The first block then sits 1 further along
    // x and z.
    ExpectNear(obstacles->position(), {0, 0, 6}, "block corner");
    ExpectNear(obstacles->GetChild(0).position(), {1, 0, 7}, "first block");
    EXPECT_EQ(stage.builder->object().Find("SpecialObstacleArea")->childCount(), 0);

    // The unit pool: 20 / 3 per kind, spread over 100 frames.
    qf::RunFrames(101);
    // 20 / 3 is an integer division, hence 6 of each kind and 18 in total. The 101 frames above
    // let the spread warm-up run to its end.
    auto& pool = qf::Pools::Named("SoldierPool");
    for (const char* path : {"Units/MeleeSoldier", "Units/Archer", "Units/Catapult"})
        EXPECT_EQ(pool.count(*qf::Resources::Load<qf::Template>(path)), 6) << path;
    // The capture has been open since the start of the test, so an error from any step counts, and
    // the last logged text is printed to help find it.
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 0u) << (log->texts().empty() ? "" : log->texts().back());
}

TEST(LevelBuilderTest, GmModeGivesTheEnemyAreaACollider) {
    Stage stage;
    // Must be set before the level loads, because the build decides whether the enemy's area gets
    // a collider.
    GM::Instance().Enabled = true;
    ASSERT_TRUE(stage.loader->LoadLevel(1));
    qf::Object* area1 = stage.builder->object().Find("Level1/DrawArea1");
    ASSERT_NE(area1, nullptr);
    auto* box = area1->Get<qf::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // 11 is the distance from the player's area to the enemy's: 5 deep, plus the block of 4 with a
    // gap of 1 on each side.
    ExpectNear(box->center(), {4.5f, 0, 2.5f + 11}, "enemy area centre");
}

TEST(LevelBuilderTest, TrapsAndEmptyFilesMergeNothingAndAnEmptyFormationWarmsNoPool) {
    // Two obstacle files: one with a single trap of barrierType 2, and one with no entries.
    // Neither has an ordinary block to merge.
    for (const std::string& items : {std::string(R"({"barrierType":"2","x":1,"y":0,"z":1,"yRotation":0})"),
                                    std::string()}) {
        Stage stage(items);
        SoldierDataManager::Instance().SetFormationSoldiers({});
        ASSERT_TRUE(stage.loader->LoadLevel(1)) << items;
        qf::Object* obstacles = stage.builder->object().Find("ObstacleArea");
        EXPECT_EQ(obstacles->childCount(), 0);
        EXPECT_TRUE(obstacles->GetAll<CombineMeshesRoot>().empty());
        // The trap goes under its own parent, so it is found there and not among the merged
        // obstacles.
        EXPECT_EQ(stage.builder->object().Find("SpecialObstacleArea")->childCount(), items.empty() ? 0 : 1);
        qf::RunFrames(3);
        auto& pool = qf::Pools::Named("SoldierPool");
        EXPECT_EQ(pool.count(*qf::Resources::Load<qf::Template>("Units/MeleeSoldier")), 0);
    }
}

TEST(LevelBuilderTest, ASecondNavLoadRemovesTheFirst) {
    qf::ScopedLogCapture log;
    Stage stage;
    ASSERT_TRUE(stage.nav->LoadNavMeshForLevel());
    // Kept by value to compare with the instance after the second load, which must be a different
    // one.
    const auto first = stage.nav->instance();
    ASSERT_TRUE(stage.nav->LoadNavMeshForLevel());
    EXPECT_NE(stage.nav->instance(), first);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Warning), 0u) << "no active set replaced";
    qf::Destroy(*stage.nav);
    qf::RunFrames(1);
    // Destroying the loader removes just the set it still holds, so a first set left behind would
    // show up here as remaining data.
    EXPECT_FALSE(qf::Navigation::hasData());
}

// A level that cannot be built places nothing, announces nothing and sends the player back to the main scene.
TEST(LevelBuilderTest, ALevelThatCannotBeBuiltLeavesTheBattle) {
    // Each case spoils one input: items is the obstacle content, edit is a JSON fragment handed to
    // the stage, and arena replaces the chosen arena when it is not empty.
    struct Case {
        const char* what;
        std::string items;
        std::string edit;
        std::string arena;
    };
    const Case cases[] = {
        {"no obstacle file", battle_stage::Blocks(), R"({"obstacleID":"77"})", ""},
        {"no enemy file", battle_stage::Blocks(), R"({"lineID":"77"})", ""},
        {"barrierType abc", R"({"barrierType":"abc","x":1,"y":0,"z":1,"yRotation":0})", "", ""},
        {"model 3", battle_stage::Blocks(), R"({"GameLevelModel":3})", ""},
        {"boss model", battle_stage::Blocks(), R"({"GameLevelModel":2})", ""},
        {"unknown arena", battle_stage::Blocks(), "", "9999"},
    };
    for (const Case& c : cases) {
        qf::ScopedLogCapture log;
        Stage stage(c.items, c.edit);
        if (!c.arena.empty()) PrefsDataManager::Instance().Arena.Set(c.arena);
        bool demoLoaded = false;
        // Stands in for the main scene and only notes that it was loaded. The closure refers to a
        // local of this loop pass, so it is unregistered before the pass ends.
        qf::Scenes::Register("DemoMain", [&] { demoLoaded = true; });
        Built built;
        int starts = 0;
        auto onStart = EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs&) { ++starts; });
        // Registered before the controller exists, so a start event sent at any point of the
        // failed load would be counted.
        EventManager::Instance().AddListener(EventDictionary::event_GameSceneStart, onStart);
        qf::Object& controller = qf::Object::Create("Controller");
        controller.AddComponent<qf::SceneLoader>();
        auto& play = controller.AddComponent<DefendPlayController>();
        // Assigned before the first frame runs, so the controller has its loader when it begins to
        // work.
        play.levelLoader = qf::Ref<LevelLoader>(stage.loader);
        // The load, its failure and the return to the main scene all have to happen within these
        // two frames.
        qf::RunFrames(2);
        size_t lines = 0;
        for (const auto& t : log->texts())
            if (t.rfind("level 1 cannot be built: ", 0) == 0) ++lines;
        // Only the beginning of the message is compared, so the reason after the colon may differ
        // per case, but it must be logged exactly once.
        EXPECT_EQ(lines, 1u) << c.what;
        EXPECT_EQ(built.times, 0) << c.what;
        EXPECT_EQ(starts, 0) << c.what;
        EXPECT_TRUE(demoLoaded) << c.what;
        qf::Scenes::Unregister("DemoMain");
    }
}

}  // namespace
