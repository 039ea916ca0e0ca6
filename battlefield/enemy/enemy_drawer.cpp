/*
 * Replays a level's strokes as paced coroutines: the start event loads the lines and launches
 * Draw, which hands them one at a time to Tracewick, which feeds their points to DrawPoint. The
 * unit kind is set on the canvas before a line's first point and holds for that line. isFirst,
 * lastPos and lineRenderer carry a stroke from point to point. Draw cycles through the lines until
 * the canvas is gone, the ink is out with no automatic refill, or no unit kind can be chosen.
 */
#include "battlefield/enemy/enemy_drawer.h"

#include <string>

#include "battlefield/draw/draw_canvas.h"
#include "battlefield/grid/builder_tools.h"
#include "battlefield/grid/grid_system.h"
#include "battlefield/input/lines_effect.h"
#include "core/config/character_mapping.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/scene_data_holder.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/render/drawers.h"

void EnemyDrawer::OnStart() {
    auto& bus = EventManager::Instance();
    bus.AddListener(EventDictionary::event_EnemyStartDraw, EventManager::OnEventHandler(this, &EnemyDrawer::OnStartDraw));
    bus.AddListener(EventDictionary::event_BattleOver, EventManager::OnEventHandler(this, &EnemyDrawer::OnBattleOver));
    subscribed_ = true;
    level = SceneDataHolder::GetInt("Level", 1);
    levelData = ConfigData::Instance().GetLevelData(PrefsDataManager::Instance().Level);
}

void EnemyDrawer::OnDestroyed() {
    if (!subscribed_) return;
    auto& bus = EventManager::Instance();
    bus.RemoveListener(EventDictionary::event_EnemyStartDraw,
                       EventManager::OnEventHandler(this, &EnemyDrawer::OnStartDraw));
    bus.RemoveListener(EventDictionary::event_BattleOver,
                       EventManager::OnEventHandler(this, &EnemyDrawer::OnBattleOver));
}

void EnemyDrawer::OnStartDraw(const EventDesc<>&, const EventArgs&) { StartDraw(); }

// Only the flag changes: Draw keeps running, and DrawPoint returns early for each further point.
void EnemyDrawer::OnBattleOver(const EventDesc<>&, const EventArgs&) { autoDrawer = false; }

void EnemyDrawer::StartDraw() {
    drawArea = ConfigData::Instance().GetEnemyData(ConfigData::Instance().GetLevelData(level));
    // A missing enemy-line file draws nothing (its read has logged the fault).
    linePositions = drawArea ? drawArea->lineItems : std::vector<LineItem>{};
    // The file's points are relative to this grid cell; DrawPoint adds the offset to each of them.
    excursion = grid->GetWorldPosition(BuilderTools::drawArea2Zero.x, BuilderTools::drawArea2Zero.y);
    StartRoutine(Draw(), "Draw");
}

qf::Routine EnemyDrawer::Draw() {
    if (linePositions.empty()) co_return;
    // The local copy keeps the index valid if StartDraw replaces linePositions while this routine
    // is suspended. With three lines, i runs 0, 1, 2, 0 and so on.
    const std::vector<LineItem> lines = linePositions;
    for (size_t i = 0;; i = (i + 1) % lines.size()) {
        // Looked up anew on each pass, since the canvas may have been destroyed during the wait.
        DrawCanvas* canvas = drawCanvas.tryGet();
        if (!canvas) co_return;
        if (canvas->GetInkPoolValue() > 0) {
            if (canvas->CanAlwaysDraw() || canvas->CanAutoDraw()) {
                co_await Tracewick(lines[i]);
                if (noKind_) co_return;
            }
            // Waited even when nothing was drawn, so that no pass with ink left loops without
            // suspending. The index moves on as well, so a line whose turn finds drawing not
            // allowed waits for the next round.
            co_await qf::WaitSeconds(画线间隔);
        } else if (canvas->GetCanAutoFillInk()) {
            co_await qf::WaitSeconds(画线间隔);
        } else {
            co_return;
        }
    }
}

// The line is taken by value so that the coroutine frame owns its points across the per-frame
// waits.
qf::Routine EnemyDrawer::Tracewick(LineItem line) {
    if (!RandomSoldierPrefab()) {
        // The routine returns no value to Draw, so the failure travels through this flag.
        noKind_ = true;
        co_return;
    }
    for (const PointItem& point : line.pointItems) {
        DrawPoint({static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)});
        co_await qf::EndOfFrame{};
    }
    isFirst = true;
    // The stroke ends as a finger's does: the next line begins with a unit at its first point, the queued row spawns.
    if (DrawCanvas* canvas = drawCanvas.tryGet()) {
        canvas->isFirst = true;
        if (canvas->generateModel == DrawCanvas::GenerateModel::OnceGenerate) canvas->GenerateLineAll();
    }
    if (qf::LineDrawer* trail = lineRenderer.tryGet())
        if (LinesEffect* effect = lineEffect.tryGet()) effect->OverLine(*trail);
    // Dropping the reference makes the next line's first point create a trail of its own.
    lineRenderer = {};
}

void EnemyDrawer::DrawPoint(qf::Vector3 pos) {
    DrawCanvas* canvas = drawCanvas.tryGet();
    // A point skipped here leaves lastPos untouched, so the next accepted point reports the whole
    // gap: with points at x 0, 1, 2, 3 and no ink at 1 and 2, the point at 3 passes a distance of
    // 3.
    if (!canvas || !canvas->HasInk() || !autoDrawer) return;
    const qf::Vector3 p = excursion + pos;
    if (isFirst) {
        isFirst = false;
        // The first point of a line is measured from itself, giving distance 0 instead of the jump
        // from the previous line's end.
        lastPos = p;
    }
    canvas->CheckAndGenerateOne(p, (p - lastPos).magnitude());
    lastPos = p;
    if (qf::LineDrawer* trail = lineRenderer.tryGet()) {
        std::vector<qf::Vector3> points = trail->positions();
        points.push_back(p);
        trail->SetPositions(std::move(points));
    } else if (LinesEffect* effect = lineEffect.tryGet()) {
        if (qf::LineDrawer* created = effect->CreateLine()) {
            created->SetPositions({p});
            lineRenderer = qf::Ref<qf::LineDrawer>(created);
        }
    }
}

// For enemyProduce 1 or 2 the kind is a random pick from all or from the unlocked soldiers. For
// other values the ids in soldierID are taken in turn, empty pieces skipped: "a,,b" gives a, b, a.
bool EnemyDrawer::RandomSoldierPrefab() {
    DrawItem kind{};
    const int32_t produce = levelData.enemyProduce;
    if (produce == 1 || produce == 2) {
        drawItems = produce == 1 ? SoldierDataManager::Instance().GetAllSoldiers()
                                 : SoldierDataManager::Instance().GetUnlockSoldiers();
        if (drawItems.empty()) {
            qf::Log::Error("EnemyDrawer: no soldier kind to draw for enemyProduce " + std::to_string(produce));
            return false;
        }
        kind = drawItems[static_cast<size_t>(qf::Random::Range(0, static_cast<int32_t>(drawItems.size())))];
    } else {
        std::vector<std::string> ids;
        for (std::string& id : qf::Split(levelData.soldierID, ','))
            if (!id.empty()) ids.push_back(std::move(id));
        if (ids.empty()) {
            qf::Log::Error("EnemyDrawer: soldierID of level " + std::to_string(levelData.level) + " names no soldier");
            return false;
        }
        // num outlives the call, so it is checked against the present id list before it is used as
        // an index.
        if (num < 0 || static_cast<size_t>(num) >= ids.size()) num = 0;
        kind = ItemMapper::GetEnumName<DrawItem>(ids[static_cast<size_t>(num)]);
        num = static_cast<size_t>(num) + 1 >= ids.size() ? 0 : num + 1;
    }
    if (DrawCanvas* canvas = drawCanvas.tryGet()) canvas->prefab = CharacterMapping::GetCharacterPrefab(kind);
    return true;
}
