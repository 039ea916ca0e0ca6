#pragma once
// The level builders' common part: drawing areas, their ink gauges and the home bases. A builder first checks
// that everything the level names can be loaded (Prepare), so a level that cannot be built places nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "combat/ai/combat_ai_mode.h"
#include "core/config/config_records.h"
#include "core/config/layout_records.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/layer_mask.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"

class GridSystem;
class DrawCanvasGroup;
class HeroBuilder;
class LevelEntity;
class LevelInfo;
namespace qf {
class Object;
class Template;
class UIView;
}  // namespace qf

class BaseLevelBuilder : public qf::Component {
public:
    static constexpr std::string_view kInkViewCategory = "GameWorld";
    static constexpr std::string_view kInkViewName = "InkView";
    static constexpr bool kCopyable = false;

    qf::LayerMask canvasLayer;
    qf::Ref<GridSystem> gridSystem;
    qf::Ref<DrawCanvasGroup> drawCanvasGroup;
    LevelData currentLevelData;
    std::shared_ptr<const LineInfo> drawAreaInfo;
    std::shared_ptr<const BarrierInfo> obstacleInfo;
    std::shared_ptr<LevelEntity> levelEntity;
    qf::Ref<HeroBuilder> heroBuider;
    qf::Ref<CombatAIMode> combatAIMode;

    template <class V>
    void Describe(V& v) {
        v("canvasLayer", canvasLayer);
        v("gridSystem", gridSystem);
        v("drawCanvasGroup", drawCanvasGroup);
        v("heroBuider", heroBuider);
    }

    // Builds the level (the row must have passed Prepare).
    virtual void BuildLevel(const LevelData& levelData) = 0;
    // Reads the row's layouts and checks every table row, template and view the build will need. The reason it
    // cannot be built, or none.
    virtual std::optional<std::string> Prepare(const LevelData& levelData);

    void BuildDrawArea(int32_t group, qf::Object& level);
    void BuildDrawAreaUI(int32_t group, qf::Vector3 boxSize, qf::Vector3 boxCenter);
    qf::Routine ShowAreaUI(qf::Ref<qf::UIView> view);
    void InstantiateBase(int32_t groupId, qf::Vector3 position);

    // The current arena's row; null when the stored arena has none.
    static const ArenaData* CurrentArena();
    // The home base template of the arena: its baseSkin as a unit kind; null when it names none.
    static std::shared_ptr<const qf::Template> BaseTemplate(const ArenaData& arena);

protected:
    void OnStart() override;
    // The row whose layouts Prepare read; BuildLevel reads them again only for another row.
    bool PreparedFor(const LevelData& levelData) const;

private:
    std::optional<std::string> preparedId_;
};
