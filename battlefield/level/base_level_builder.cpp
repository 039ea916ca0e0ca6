/*
 * Checks that a level can be built, then creates each side's draw area, fits its ink view to it
 * and places the home bases. Prepare must succeed first: it loads obstacleInfo and drawAreaInfo,
 * which BuildDrawArea dereferences without a test. BuildDrawArea passes its size and centre on to
 * BuildDrawAreaUI, so the collider and the visible frame share one geometry. InstantiateBase works
 * through the side's DrawCanvas by lending it another template.
 */
#include "battlefield/level/base_level_builder.h"

#include <exception>

#include "battlefield/draw/draw_area.h"
#include "battlefield/draw/draw_canvas.h"
#include "battlefield/grid/grid_system.h"
#include "battlefield/level/level_entity.h"
#include "core/config/character_mapping.h"
#include "core/config/config_data.h"
#include "core/config/draw_item.h"
#include "core/framework/gm.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/errors.h"
#include "engine/content/template.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/view.h"

namespace {

// Turns a mask into a single layer index, as an object sits on one layer: bits 3 and 5 give 3, an
// empty mask gives 0.
int LowestLayer(qf::LayerMask mask) {
    for (int i = 0; i < 32; ++i)
        if (mask.Contains(i)) return i;
    return 0;
}

}  // namespace

void BaseLevelBuilder::OnStart() {
    CombatAIMode* mode = object().Get<CombatAIMode>();
    // Reuses a mode already placed on the object and adds one only when there is none.
    if (!mode) mode = &object().AddComponent<CombatAIMode>();
    combatAIMode = qf::Ref<CombatAIMode>(mode);
}

const ArenaData* BaseLevelBuilder::CurrentArena() {
    // An unset arena is looked up as an empty id; callers test the result for null.
    return ConfigData::Instance().arenaDatas.Find(PrefsDataManager::Instance().Arena.Get().value_or(""));
}

// An unknown skin name and a kind without a prefab both give null, which lets Prepare report them
// as text; other exceptions pass through.
std::shared_ptr<const qf::Template> BaseLevelBuilder::BaseTemplate(const ArenaData& arena) {
    const std::optional<DrawItem> kind = qf::EnumInfo<DrawItem>::Parse(arena.baseSkin);
    if (!kind) return nullptr;
    try {
        return CharacterMapping::GetCharacterPrefab(*kind);
    } catch (const qf::KeyNotFoundError&) {
        return nullptr;
    }
}

bool BaseLevelBuilder::PreparedFor(const LevelData& levelData) const {
    return preparedId_ && *preparedId_ == levelData.id && obstacleInfo && drawAreaInfo;
}

std::optional<std::string> BaseLevelBuilder::Prepare(const LevelData& levelData) {
    // Reset first and set again only after the last check, so a failed Prepare leaves PreparedFor
    // false even for a level that was ready before.
    preparedId_.reset();
    if (!gridSystem.alive()) return "the builder has no grid";
    if (!drawCanvasGroup.alive() || drawCanvasGroup->Count() < 2 || !(*drawCanvasGroup)[0] || !(*drawCanvasGroup)[1])
        return "the builder has no canvas for each side";
    // The layouts are read once here: an id of "0" draws a file on every read.
    obstacleInfo = ConfigData::Instance().GetObstacleData(levelData);
    if (!obstacleInfo) return "no obstacle file for obstacleID \"" + levelData.obstacleID + "\"";
    drawAreaInfo = ConfigData::Instance().GetEnemyData(levelData);
    if (!drawAreaInfo) return "no enemy file for lineID \"" + levelData.lineID + "\"";
    const ArenaData* arena = CurrentArena();
    if (!arena) return "no arena row \"" + PrefsDataManager::Instance().Arena.Get().value_or("") + "\"";
    if (!BaseTemplate(*arena)) return "no home base template for baseSkin \"" + arena->baseSkin + "\"";
    // BuildDrawAreaUI indexes these views by side and throws if one is missing, so the count is
    // checked before anything is built.
    if (qf::UIView::FindAll(kInkViewCategory, kInkViewName).size() < 2)
        return "no \"" + std::string(kInkViewName) + "\" view for each side";
    preparedId_ = levelData.id;
    return std::nullopt;
}

void BaseLevelBuilder::BuildDrawArea(int32_t group, qf::Object& level) {
    qf::Object& area = qf::Object::Create("DrawArea" + std::to_string(group), level);
    area.SetPosition(qf::Vector3::zero());
    area.SetLayer(LowestLayer(canvasLayer));
    const GridSystem& grid = *gridSystem;
    const qf::Vector3 size = grid.GetWorldPosition(drawAreaInfo->column, drawAreaInfo->row);
    qf::Vector3 center;
    if (group == 0) {
        center = grid.GetWorldPosition(0, 0) + size / 2.0f;
    } else if (group == 1) {
        // The second area starts beyond the first area's rows, the obstacle rows and 2 more: 10
        // rows and 4 obstacle rows put its corner at row 16.
        center = grid.GetWorldPosition(0, qf::CheckedAdd(qf::CheckedAdd(drawAreaInfo->row, obstacleInfo->row), 2)) +
                 size / 2.0f;
    }
    // The area is flat: its box has the grid plane's height, and rays still hit it.
    if (group == 0 || GM::Instance().Enabled) {
        // InputController finds an area through its collider, so side 1, which gets a box only
        // while GM is enabled, otherwise cannot be drawn on by pointer.
        auto& box = area.AddComponent<qf::BoxCollider>();
        box.SetSize(size);
        box.SetCenter(center);
    }
    area.AddComponent<DrawArea>().group = group;
    BuildDrawAreaUI(group, size, center);
}

void BaseLevelBuilder::BuildDrawAreaUI(int32_t group, qf::Vector3 boxSize, qf::Vector3 boxCenter) {
    if (qf::Object* canvasObject = qf::Object::FindNamed("LevelCanvas"))
        if (auto* canvas = canvasObject->Get<qf::UICanvas>())
            if (qf::Camera* main = qf::Camera::Main()) canvas->worldCamera = qf::Ref<qf::Object>(&main->object());
    const std::vector<qf::UIView*> views = qf::UIView::FindAll(kInkViewCategory, kInkViewName);
    if (group < 0 || static_cast<size_t>(group) >= views.size())
        throw qf::ArgumentError("no " + std::string(kInkViewName) + " view for side " + std::to_string(group));
    qf::UIView& view = *views[static_cast<size_t>(group)];
    qf::Object* line = view.object().Find("Line");
    if (!line) throw qf::KeyNotFoundError("the ink view has no child \"Line\"");
    if (auto* rect = line->Get<qf::UIRect>()) {
        // The area lies in the world's x-z plane while the rect uses x-y, so z and y change
        // places.
        rect->SetAnchoredPosition3D({boxCenter.x, boxCenter.z, boxCenter.y});
        rect->SetSizeDelta({boxSize.x + 1, boxSize.z + 1});
    }
    // Passes a Ref because the view may be destroyed during the 0.1 s wait before it is shown.
    StartRoutine(ShowAreaUI(qf::Ref<qf::UIView>(&view)));
    if (qf::Object* ink = line->Find("Ink")) {
        // The icon scales with the frame's depth: a box 20 deep gives (20 + 1) / 21 = 1, one 41
        // deep gives 2.
        const float s = (boxSize.z + 1) / 21.0f;
        ink->SetLocalScale({s, s, s});
    }
    // The gauge is taken from the view's own object, not from its Line child.
    levelEntity->inkProgressors[group] = qf::Ref<qf::UIProgressBar>(view.object().Get<qf::UIProgressBar>());
}

qf::Routine BaseLevelBuilder::ShowAreaUI(qf::Ref<qf::UIView> view) {
    co_await qf::WaitSeconds(0.1f);
    if (qf::UIView* v = view.tryGet()) v->Show();
}

void BaseLevelBuilder::InstantiateBase(int32_t groupId, qf::Vector3 position) {
    DrawCanvas* canvas = (*drawCanvasGroup)[groupId];
    if (!canvas) throw qf::ArgumentError("no canvas for side " + std::to_string(groupId));
    // The canvas normally keeps its own template, so it is remembered and put back on both the
    // normal and the throwing path; otherwise later units from this canvas would use the base's
    // template.
    const std::shared_ptr<const qf::Template> remembered = canvas->prefab;
    const ArenaData* arena = CurrentArena();
    canvas->prefab = arena ? BaseTemplate(*arena) : nullptr;
    try {
        canvas->Generate(position);
    } catch (...) {
        canvas->prefab = remembered;
        // Rethrown after the restore, so the caller still learns that the base could not be
        // placed.
        throw;
    }
    canvas->prefab = remembered;
}
