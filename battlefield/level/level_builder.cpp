/*
 * Turns a level row into placed objects in two passes: a check that loads the templates by path
 * without instantiating them, then a build that loads them again and instantiates them. The build
 * relies on what the check established: the two layouts held as members and an arena row it
 * dereferences untested. Within the build the grid comes first, because later positions are asked
 * of it, and the bases wait until the arena model stands, because their points sit on it. The
 * broadcast comes last, so listeners get a level that is already placed. The boss variant refuses
 * in the check and throws in the build.
 */
#include "battlefield/level/level_builder.h"

#include "battlefield/grid/builder_tools.h"
#include "battlefield/grid/grid_system.h"
#include "battlefield/grid/obstacle_type.h"
#include "battlefield/level/hero_builder.h"
#include "battlefield/level/level_entity.h"
#include "combat/mesh/combine_mesh.h"
#include "core/config/character_mapping.h"
#include "core/config/config_data.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/gm.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/object/object.h"
#include "engine/pool/pools.h"

namespace {

constexpr std::string_view kLevelRoot = "Levels/LevelRoot";
constexpr std::string_view kBorder = "Levels/Border/Border1";

std::shared_ptr<const qf::Template> LoadTemplate(const std::string& path) {
    return qf::Resources::Load<qf::Template>(path);
}

// The base points the arena model's LevelInfo lists (0 without one).
size_t BasePointCount(const qf::Template& arena) {
    const qf::Json& root = arena.root();
    if (!root.contains("components")) return 0;
    for (const qf::Json& c : root["components"]) {
        if (c.value("type", "") != "LevelInfo" || !c.contains("fields")) continue;
        const qf::Json& f = c["fields"];
        // The first LevelInfo with fields decides: if its basePositions is absent or not an array
        // the answer is 0, and later components are not looked at.
        return f.contains("basePositions") && f["basePositions"].is_array() ? f["basePositions"].size() : 0;
    }
    return 0;
}

std::string ArenaPath(const ArenaData& arena) { return "Levels/Arena/" + arena.name; }
std::string ObstaclePath(const std::string& model) { return "Levels/Obstacles/" + model; }

}  // namespace

std::optional<std::string> LevelBuilder::ObstacleModelName(const std::optional<std::string>& barrierType,
                                                          const ArenaData& arena) {
    int32_t kind = 0;
    // An absent text and one that does not parse end the same way, in an empty result that Prepare
    // reports as a reason and BuildObstacleArea turns into an exception.
    if (!barrierType || !qf::TryParseInt32(*barrierType, kind)) return std::nullopt;
    if (kind == 1) return arena.obstacle;
    return qf::EnumInfo<ObstacleType>::Name(static_cast<ObstacleType>(kind));
}

std::optional<std::string> LevelBuilder::Prepare(const LevelData& levelData) {
    // Has to run first: it reads the layouts, and the code below dereferences both the current
    // arena and obstacleInfo without a null test.
    if (auto why = BaseLevelBuilder::Prepare(levelData)) return why;
    const ArenaData& arena = *CurrentArena();
    if (!LoadTemplate(std::string(kLevelRoot))) return "no template \"" + std::string(kLevelRoot) + "\"";
    if (!LoadTemplate(std::string(kBorder))) return "no template \"" + std::string(kBorder) + "\"";
    auto arenaTemplate = LoadTemplate(ArenaPath(arena));
    if (!arenaTemplate) return "no arena template \"" + ArenaPath(arena) + "\"";
    // A base point's index is its side, so a list of one entry would give side 0 a base and side 1
    // none.
    if (BasePointCount(*arenaTemplate) < 2) return "the arena \"" + arena.name + "\" has no base point per side";
    for (const BarrierItem& item : obstacleInfo->barrierItems) {
        const std::optional<std::string> model = ObstacleModelName(item.barrierType, arena);
        if (!model) return "barrierType \"" + item.barrierType.value_or("") + "\" is not an integer";
        if (!LoadTemplate(ObstaclePath(*model))) return "no obstacle template \"" + ObstaclePath(*model) + "\"";
    }
    for (DrawItem kind : SoldierDataManager::Instance().GetFormationSoldiers()) {
        // The lookup signals an unknown kind by throwing, which is turned into a reason here so
        // that the check itself reports instead of raising.
        try {
            CharacterMapping::GetCharacterPrefab(kind);
        } catch (const qf::KeyNotFoundError&) {
            return "no template for the unit kind " + qf::EnumName(kind);
        }
    }
    return std::nullopt;
}

void LevelBuilder::BuildLevel(const LevelData& row) {
    combatAIMode->combatMode = CombatMode::Normal;
    levelEntity = std::make_shared<LevelEntity>();
    if (!PreparedFor(row)) {
        // BuildLevel has no return value, so a refusal leaves as an exception. By now the combat
        // mode and levelEntity have been replaced, but no object has been instantiated.
        if (auto why = Prepare(row)) throw qf::InvalidOperationError("level cannot be built: " + *why);
    }
    currentLevelData = row;
    BuilderTools::InitGrid(*gridSystem, drawAreaInfo, obstacleInfo);
    const GridSystem& grid = *gridSystem;
    const ArenaData& arena = *CurrentArena();

    qf::Object& root = qf::Instantiate(*LoadTemplate(std::string(kLevelRoot)), object().position(),
                                       qf::Quaternion::identity(), &object());
    root.SetName("Level" + std::to_string(row.level));
    levelEntity->level = qf::Ref<qf::Object>(&root);

    BuildDrawArea(0, root);
    BuildDrawArea(1, root);

    const qf::Vector3 arenaAt = grid.GetWorldPosition(BuilderTools::obstacleCenter.x, BuilderTools::obstacleCenter.y);
    qf::Object& arenaObject =
        qf::Instantiate(*LoadTemplate(ArenaPath(arena)), arenaAt, qf::Quaternion::identity(), &root);
    // Dereferenced below without a test. Prepare vouches for it, having counted at least two base
    // points in a LevelInfo on the template's root.
    LevelInfo* levelInfo = arenaObject.Get<LevelInfo>();

    qf::Object& border = qf::Instantiate(*LoadTemplate(std::string(kBorder)), object().position(),
                                         qf::Quaternion::identity(), &object());
    // The world position of the total extent serves directly as a scale: a result of (12, 0, 30)
    // makes the border 12 by 30 with the fixed height factor 20.
    const qf::Vector3 w = grid.GetWorldPosition(BuilderTools::total.x, BuilderTools::total.y);
    border.SetLocalScale({w.x, 20, w.z});

    CreateBase(*levelInfo);
    if (!GM::Instance().Enabled && heroBuider.alive()) heroBuider->CreateHero(*levelInfo, CombatMode::Normal);
    BuildObstacleArea(row);
    PregeneratedItem();
    EventDictionary::event_LevelBuilderOver.Broadcast(levelEntity);
}

void LevelBuilder::CreateBase(LevelInfo& levelInfo) {
    for (size_t i = 0; i < levelInfo.basePositions.size(); ++i) {
        qf::Object* point = levelInfo.basePositions[i].tryGet();
        // Skipping a dead reference does not renumber the rest: with the first point gone, the
        // second still builds the base of side 1.
        if (!point) continue;
        InstantiateBase(static_cast<int32_t>(i), point->position());
    }
}

void LevelBuilder::BuildObstacleArea(const LevelData&) {
    const GridSystem& grid = *gridSystem;
    // Both obstacle parents share this origin, column 0 of the row after drawAreaInfo->row: a
    // value of 8 asks the grid for (0, 9). The item offsets below are added to it.
    const qf::Vector3 at = object().position() + grid.GetWorldPosition(0, qf::CheckedAdd(drawAreaInfo->row, 1));
    qf::Object& area = qf::Object::Create("ObstacleArea", object());
    area.SetPosition(at);
    const ArenaData& arena = *CurrentArena();
    qf::Object& special = qf::Object::Create("SpecialObstacleArea", object());
    special.SetPosition(at);
    for (const BarrierItem& item : obstacleInfo->barrierItems) {
        const std::optional<std::string> model = ObstacleModelName(item.barrierType, arena);
        auto t = model ? LoadTemplate(ObstaclePath(*model)) : nullptr;
        if (!t) throw qf::KeyNotFoundError("no obstacle template for barrierType " + item.barrierType.value_or(""));
        // The text is present and parses at this point, since otherwise model would be empty and
        // the throw above taken. Kind 1 goes under the parent that gets combined, other kinds
        // under the one that does not.
        const bool ordinary = qf::ParseInt32(*item.barrierType) == 1;
        const qf::Vector3 offset{static_cast<float>(item.x), static_cast<float>(item.y), static_cast<float>(item.z)};
        qf::Instantiate(*t, area.position() + offset, qf::Quaternion::Euler(0, item.yRotation, 0),
                        ordinary ? &area : &special);
    }
    // Runs after the loop because the combiner needs the finished set of children. An empty area
    // gets no combiner.
    if (area.childCount() > 0) area.AddComponent<CombineMeshesRoot>().Combining();
}

void LevelBuilder::PregeneratedItem() {
    qf::Pool& pool = qf::Pools::Named("SoldierPool");
    const std::vector<DrawItem> kinds = SoldierDataManager::Instance().GetFormationSoldiers();
    for (DrawItem kind : kinds) {
        qf::TemplatePoolOptions options;
        options.templ = CharacterMapping::GetCharacterPrefab(kind);
        if (!options.templ) continue;
        // Integer division shares out the total: 20 over 3 kinds is 6 each, 18 in all, and more
        // than 20 kinds preload none. A kind skipped above still counts in the divisor, which
        // cannot be 0 inside this loop.
        options.preloadAmount = kPreloadTotal / static_cast<int>(kinds.size());
        options.preloadFrames = kPreloadFrames;
        pool.AddTemplate(options);
    }
}

std::optional<std::string> BossLevelBuilder::Prepare(const LevelData&) {
    return std::string("boss levels are not built in this version");
}

void BossLevelBuilder::BuildLevel(const LevelData&) {
    // The mode changes before the throw, so a caller that catches the error finds Boss set.
    // LevelLoader does not get this far, as Prepare refuses first.
    if (combatAIMode.alive()) combatAIMode->combatMode = CombatMode::Boss;
    throw qf::InvalidOperationError("boss levels are not built in this version");
}
