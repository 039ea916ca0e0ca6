#pragma once
// The battle canvas of one side: stroke samples become unit positions spaced by the selected unit's size, each unit
// is paid from the side's ink pool, taken from "SoldierPool", given its side, tag and first command, dropped onto the
// field and announced with event_CreateUnit once it has landed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "battlefield/draw/base_draw_canvas.h"
#include "battlefield/ink/fill_ink_strategy.h"
#include "battlefield/ink/ink_pool.h"
#include "combat/unit/character.h"
#include "core/framework/event_bus.h"
#include "engine/base/enum_info.h"
#include "engine/tween/tween.h"

class DrawCanvas : public BaseDrawCanvas<Character> {
public:
    static constexpr std::string_view kTypeName = "DrawCanvas";

    enum class GenerateModel : int32_t { NormalGenerate = 0, OnceGenerate = 1 };

    int32_t group = 0;
    // The side's ink, created with the canvas and handed out as a shared reference.
    std::shared_ptr<class InkPool> inkPool = std::make_shared<class InkPool>();
    std::shared_ptr<const qf::Template> effect_Fall;
    qf::Ref<IFillInkStrategy> m_FillInkStrategy;
    GenerateModel generateModel = GenerateModel::OnceGenerate;

    float _space = 1.6f;
    qf::Vector3 _high{0, 1, 0};
    float dis = 0;
    qf::Vector3 lastGeneratePos;
    bool isFirst = true;
    std::vector<qf::Vector3> soldierPoss;
    // Every queued position spawned so far (a debug record).
    std::vector<qf::Vector3> point;
    std::vector<float> _accumuSpace;
    std::vector<qf::Vector3> drawPoss;

    template <class V>
    void Describe(V& v) {
        BaseDrawCanvas<Character>::Describe(v);
        v("group", group);
        v("effect_Fall", effect_Fall);
        v("m_FillInkStrategy", m_FillInkStrategy);
        v("generateModel", generateModel);
    }

    DrawCanvas() = default;
    // A copy owns a pool of its own with the original's values (no callbacks).
    DrawCanvas(const DrawCanvas& o);

    // Every canvas that exists, in creation order.
    static const std::vector<qf::Ref<DrawCanvas>>& RunningCanvases();

    const std::shared_ptr<class InkPool>& InkPool() const { return inkPool; }

    // ---- strokes ----
    // One stroke sample; distance is the caller's distance from its previous sample.
    void CheckAndGenerateOne(qf::Vector3 position, float distance);
    // Spawns the queued positions in order, paid; those that cannot be paid are dropped.
    void GenerateLineAll();

    // ---- ink forwards ----
    bool HasInk() const;
    bool GetCanAutoFillInk() const;
    bool CanAutoDraw() const;
    bool CanAlwaysDraw() const;
    bool CanHideUI() const;
    float GetInkPoolValue() const;
    float GetInkPoolMax() const;
    bool GetCapacityIsCapacityMax() const;
    void SetInkPoolMax(int32_t value);
    void FillUp();
    int SetConsumeInkEvent(std::function<void()> callback);
    int SetPunchInkEvent(std::function<void()> callback);

    // ---- present, called by nothing ----
    void UniformGenerateOne(qf::Vector3 position);
    void SetLastGeneratePos(qf::Vector3 position);
    void SetGenerateSoldierSpace(float space);
    void SetInkPoolValue(int32_t value);
    void ExcuteFillInk();
    int32_t CanProduceNum() const;
    float ProduceSpace();

    // ---- overrides ----
    void SetLastBoundsPos(qf::Vector3 pos) override;
    Character* GenerateStandbyCharacterByPos(qf::Vector3 position) override;
    bool ConsumeInk(qf::Vector3 position) override;
    void OnGenerated(Character& unit) override;

    // The spacing from a unit template: the larger horizontal size of its model's bounds, 2.5 when that is 0.
    static float SpaceOf(const qf::Template& unitTemplate);

    // Units still dropping in (announced when they land).
    int dropInCount() const { return static_cast<int>(dropIns_.size()); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void OnUnitSpace(const EventDesc<>& desc, const EventArgs& args);
    void Place(qf::Vector3 position);
    void SweepDropIns();

    struct DropIn {
        qf::Ref<Character> unit;
        qf::Tween sequence;
    };
    std::vector<DropIn> dropIns_;
    bool subscribed_ = false;
};
QF_ENUM_NAMES(DrawCanvas::GenerateModel, "GenerateModel", {DrawCanvas::GenerateModel::NormalGenerate, "NormalGenerate"},
              {DrawCanvas::GenerateModel::OnceGenerate, "OnceGenerate"});
