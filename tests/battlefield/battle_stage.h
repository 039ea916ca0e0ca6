/*
 * Gives a test a battle level that is ready to load. A temporary resources folder is put together
 * from links and a private copy of the data gets the small layouts; only then are the world and
 * the config tables started and the scene objects wired to one another. The singletons,
 * BuilderTools and the resources root belong to the whole process, so a stage sets them up afresh
 * and clears or restores them at its end, and two stages must not be alive at once.
 */
#pragma once
// A battle scene built in code around the real level builders: the combat fixtures' units, the real level
// resources, a world-space canvas with the two ink views, a grid, both canvases and the "Level" object with the
// loader and both builders. Layouts are the small fixture pair L (5 rows x 9 columns) and B (4 x 11), written into a
// copy of the fixture data as layout "5" and used by level 1.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/draw/draw_area.h"
#include "battlefield/draw/draw_canvas.h"
#include "battlefield/flow/register.h"
#include "battlefield/grid/builder_tools.h"
#include "battlefield/grid/grid_system.h"
#include "battlefield/level/level_builder.h"
#include "battlefield/level/level_entity.h"
#include "battlefield/level/level_loader.h"
#include "battlefield/level/nav_mesh_loader.h"
#include "battlefield/level/hero_builder.h"
#include "combat/unit/register.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/singleton_registry.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/json.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "engine/physics/physics_settings.h"
#include "engine/world_modules.h"
#include "support/data_copy.h"

namespace battle_stage {

// Goes two steps up from the fixtures folder, so the macro must have no trailing slash:
// "/a/tests/fixtures" gives "/a", but "/a/tests/fixtures/" would give "/a/tests".
inline std::filesystem::path Source() { return std::filesystem::path(QF_TEST_FIXTURES).parent_path().parent_path(); }

// A resources root assembled from links: the combat fixtures (units, trees, physics), the real level resources and
// the battle fixtures (unit mapping, the level canvas, a trap stand-in).
class LinkedRoot {
public:
    LinkedRoot() {
        static int counter = 0;
        namespace fs = std::filesystem;
        // The counter keeps several roots in one process apart, the process id those of test
        // programs running side by side. A folder left by an earlier process with the same id is
        // removed next.
        root_ = fs::temp_directory_path() / ("qf_battle_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(root_);
        const fs::path combat = fs::path(QF_TEST_FIXTURES) / "combat";
        const fs::path battle = fs::path(QF_TEST_FIXTURES) / "battle";
        const fs::path assets = Source() / "assets";
        fs::create_directories(root_);
        for (const char* d : {"AI", "Anim", "Bullets", "Effects", "Engine", "Units", "Field"})
            fs::create_directory_symlink(combat / d, root_ / d);
        for (const char* d : {"Meshes", "Materials", "Textures"}) fs::create_directory_symlink(assets / d, root_ / d);
        // A real folder and not a link, because it gathers files from two sources. The folders
        // linked whole are the source folders themselves, so writing into one would change the
        // fixtures or assets.
        fs::create_directories(root_ / "Levels" / "Obstacles");
        for (const char* d : {"Arena", "Border", "LevelNavMesh", "Meshes"})
            fs::create_directory_symlink(assets / "Levels" / d, root_ / "Levels" / d);
        fs::create_symlink(assets / "Levels" / "LevelRoot.json", root_ / "Levels" / "LevelRoot.json");
        for (const auto& e : fs::directory_iterator(assets / "Levels" / "Obstacles"))
            fs::create_symlink(e.path(), root_ / "Levels" / "Obstacles" / e.path().filename());
        // Fixture obstacles only fill gaps: a real one of the same name is already linked and
        // wins, and create_symlink would throw on the taken name.
        for (const auto& e : fs::directory_iterator(battle / "Levels" / "Obstacles"))
            if (!fs::exists(root_ / "Levels" / "Obstacles" / e.path().filename()))
                fs::create_symlink(e.path(), root_ / "Levels" / "Obstacles" / e.path().filename());
        // The fixture arena rows name their blocks "Block1" and "Block2".
        for (int i = 1; i <= 2; ++i)
            fs::create_symlink(assets / "Levels" / "Obstacles" / ("Obstacle" + std::to_string(i) + ".json"),
                               root_ / "Levels" / "Obstacles" / ("Block" + std::to_string(i) + ".json"));
        fs::create_directory_symlink(battle / "Configs", root_ / "Configs");
        fs::create_directory_symlink(battle / "UI", root_ / "UI");
    }
    // remove_all deletes the links and not what they point to, and the error_code form keeps a
    // failed removal from throwing out of the destructor.
    ~LinkedRoot() { std::filesystem::remove_all(root_, ec_); }
    std::string Root() const { return root_.string(); }

private:
    std::filesystem::path root_;
    std::error_code ec_;
};

// L: 5 rows x 9 columns, two strokes; B: 4 rows x 11 columns with `items`.
inline std::string EnemyLayout() {
    return R"({"id":"5","row":5,"column":9,"lineItems":[
        {"id":"a","pointItems":[{"x":1,"y":0,"z":1},{"x":2,"y":0,"z":1},{"x":3,"y":0,"z":1},{"x":4,"y":0,"z":1}]},
        {"id":"b","pointItems":[{"x":1,"y":0,"z":3},{"x":3,"y":0,"z":3},{"x":5,"y":0,"z":3}]}]})";
}
// `items` goes in as it stands, so it has to be a comma-separated run of objects without outer
// brackets; an empty string gives an empty list.
inline std::string ObstacleLayout(const std::string& items) {
    return R"({"id":"5","row":4,"column":11,"barrierItems":[)" + items + "]}";
}
inline std::string Blocks() {
    return R"({"barrierType":"1","x":1,"y":0,"z":1,"yRotation":0},{"barrierType":"1","x":3,"y":0,"z":1,"yRotation":0},
              {"barrierType":"1","x":5,"y":0,"z":2,"yRotation":90},{"barrierType":"1","x":7,"y":0,"z":1,"yRotation":0})";
}

class Stage {
public:
    static constexpr int kDrawAreaLayer = 21;

    explicit Stage(const std::string& obstacleItems = Blocks(), const std::string& levelEdit = "")
        : previousRoot_(qf::Resources::root()) {
        ForgetAllSingletons();
        BuilderTools::Clear();
        data.Write("Levels/LevelData/EnemyData/5.json", EnemyLayout());
        data.Write("Levels/LevelData/ObstacleData/5.json", ObstacleLayout(obstacleItems));
        EditLevelOne(levelEdit);
        qf::Resources::SetRoot(root_.Root());
        // The folder is switched after the layouts and the level row are written and before
        // ConfigData is initialised, so the config is set up with the edited copy in place.
        folder_ = std::make_unique<qf::ScopedDataFolder>(data.Root());
        world_ = std::make_unique<qf::TestWorld>();
        qf::InstallWorldModules();
        qf::Resources::Load<qf::PhysicsSettings>("Engine/Physics");
        RegisterCombatComponents();
        RegisterBattleSceneComponents();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        PrefsDataManager::Instance().Initialize();

        qf::Object& gridObject = qf::Object::Create("Grid");
        grid = &gridObject.AddComponent<GridSystem>();
        grid->width = 16;
        grid->height = 30;
        qf::Object& group = qf::Object::Create("DrawCanvasGroup");
        canvasGroup = &group.AddComponent<DrawCanvasGroup>();
        for (int side = 0; side < 2; ++side) {
            qf::Object& c = qf::Object::Create(std::to_string(side), group);
            canvases[side] = &c.AddComponent<DrawCanvas>();
            canvases[side]->group = side;
        }
        qf::Instantiate(*qf::Resources::Load<qf::Template>("UI/LevelCanvas")).SetName("LevelCanvas");
        qf::Object& level = qf::Object::Create("Level");
        loader = &level.AddComponent<LevelLoader>();
        nav = &level.AddComponent<NavMeshLoader>();
        builder = &level.AddComponent<LevelBuilder>();
        boss = &level.AddComponent<BossLevelBuilder>();
        hero = &level.AddComponent<HeroBuilder>();
        // The casts give both pointers one type, which the braced list needs. The two builders
        // share one grid, one canvas group and one hero builder.
        for (BaseLevelBuilder* b : {static_cast<BaseLevelBuilder*>(builder), static_cast<BaseLevelBuilder*>(boss)}) {
            // The mask has one bit per layer, so layer 21 becomes 1 << 21, or 0x200000, and not
            // the number 21.
            b->canvasLayer = qf::LayerMask(1u << kDrawAreaLayer);
            b->gridSystem = qf::Ref<GridSystem>(grid);
            b->drawCanvasGroup = qf::Ref<DrawCanvasGroup>(canvasGroup);
            b->heroBuider = qf::Ref<HeroBuilder>(hero);
        }
        loader->navMeshLoader = qf::Ref<NavMeshLoader>(nav);
        loader->world = {qf::Ref<BaseLevelBuilder>(builder), qf::Ref<BaseLevelBuilder>(boss)};
        // Has to follow the wiring, or components would start with their references still unset.
        qf::RunFrames(1);  // the grid and the builders start
    }
    // The world goes first, while the singletons and linked resources its objects may still use
    // exist. The old root is put back before the members are destroyed, since LinkedRoot then
    // deletes its folder.
    ~Stage() {
        world_.reset();
        BuilderTools::Clear();
        ForgetAllSingletons();
        qf::Resources::SetRoot(previousRoot_);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    DataCopy data;
    // These pointers own nothing: the objects live in the test world and are gone once the stage
    // resets it.
    GridSystem* grid = nullptr;
    DrawCanvasGroup* canvasGroup = nullptr;
    DrawCanvas* canvases[2] = {nullptr, nullptr};
    LevelLoader* loader = nullptr;
    NavMeshLoader* nav = nullptr;
    LevelBuilder* builder = nullptr;
    BossLevelBuilder* boss = nullptr;
    HeroBuilder* hero = nullptr;

private:
    // Level 1 uses the fixture layouts; `edit` is a JSON object merged into its row.
    void EditLevelOne(const std::string& edit) {
        const std::string rel = "Configs/关卡表.json";
        std::ifstream in(data.Path(rel), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        qf::Json table = qf::ParseJson(text);
        table["1"]["obstacleID"] = "5";
        table["1"]["lineID"] = "5";
        // Merged after the two IDs are set, so an edit can replace them: {"lineID": "7"} leaves
        // obstacleID at "5" and turns lineID into "7".
        if (!edit.empty()) table["1"].update(qf::ParseJson(edit));
        data.Write(rel, qf::DumpJson(table));
    }

    std::string previousRoot_;
    LinkedRoot root_;
    qf::ScopedMemoryStore store_;
    // Held by pointer, so that the folder switch and the world are made in the constructor body,
    // after the data is written. Members are destroyed in reverse order, so the switch ends before
    // the `data` copy it points to goes away.
    std::unique_ptr<qf::ScopedDataFolder> folder_;
    std::unique_ptr<qf::TestWorld> world_;
};

}  // namespace battle_stage
