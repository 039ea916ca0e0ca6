#pragma once
// Plays the enemy side of a normal level: replays the strokes of the level's enemy-line file on the enemy canvas,
// one point per frame, as a finger would, from event_EnemyStartDraw on; after event_BattleOver it places nothing.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/config/config_records.h"
#include "core/config/draw_item.h"
#include "core/config/layout_records.h"
#include "core/framework/event_bus.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"

class DrawCanvas;
class LinesEffect;
class GridSystem;
namespace qf {
class LineDrawer;
}

class EnemyDrawer : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "EnemyDrawer";
    static constexpr bool kCopyable = false;

    qf::Ref<DrawCanvas> drawCanvas;
    qf::Ref<LinesEffect> lineEffect;
    qf::Ref<GridSystem> grid;
    bool autoDrawer = true;
    float 画线间隔 = 0.4f;
    int32_t level = 4;
    std::shared_ptr<const LineInfo> drawArea;
    std::vector<LineItem> linePositions;
    qf::Vector3 excursion;
    qf::Ref<qf::LineDrawer> lineRenderer;
    LevelData levelData;
    qf::Vector3 lastPos;
    bool isFirst = true;
    std::vector<DrawItem> drawItems;
    int32_t num = 0;

    template <class V>
    void Describe(V& v) {
        v("drawCanvas", drawCanvas);
        v("lineEffect", lineEffect);
        v("grid", grid);
        v("autoDrawer", autoDrawer);
        v("画线间隔", 画线间隔);
    }

    void OnStartDraw(const EventDesc<>& descriptor, const EventArgs& arguments);
    void OnBattleOver(const EventDesc<>& descriptor, const EventArgs& arguments);
    void StartDraw();
    qf::Routine Draw();
    qf::Routine Tracewick(LineItem line);
    void DrawPoint(qf::Vector3 pos);
    // Sets the canvas's template to the kind of the next line. False (error log) when there is no kind to choose
    // from: an empty kind list or a soldier list without an id.
    bool RandomSoldierPrefab();

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
    bool noKind_ = false;
};
