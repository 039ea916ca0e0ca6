#pragma once
// Scroll areas and the virtualised scroll list.
#include <functional>
#include <map>
#include <vector>

#include "engine/base/enum_info.h"
#include "engine/object/component.h"
#include "engine/ui/event.h"
#include "engine/ui/rect.h"
#include "engine/ui/router.h"

namespace qf {

class Template;

enum class UIScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// Moves `content` inside `viewport` (a clip) by drag, inertia or code. The normalised position is 0..1 per axis
// (vertical 1 is the top, 0 the bottom); content that fits the viewport reads 0.
class UIScrollArea : public Component, public IDragReceiver, public IPointerDownReceiver {
public:
    static constexpr std::string_view kTypeName = "UIScrollArea";
    Ref<UIRect> content;
    Ref<UIRect> viewport;
    bool horizontal = false, vertical = true;
    UIScrollMovement movement = UIScrollMovement::Elastic;
    bool inertia = true;
    // Share of the velocity kept after one second.
    float decelerationRate = 0.135f;
    // Seconds an elastic overshoot takes to settle.
    float elasticity = 0.1f;
    // Every change of the normalised position, by drag, inertia or code.
    UIEvent<Vector2> changed;

    Vector2 normalizedPosition() const;
    // Non-finite values are ignored (one warning per area).
    void SetNormalizedPosition(Vector2 p);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnCreate() override;
    void OnUpdate() override;

    template <class V>
    void Describe(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movement", movement);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("elasticity", elasticity);
        v("onChanged", changed.bindings);
    }

    // The content's bounds in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

private:
    UIRect* View() const;
    // How far the content lies outside the allowed range (zero when inside).
    Vector2 Overshoot(Vector2 extraOffset = {}) const;
    void MoveContentBy(Vector2 d);
    void Notify();
    Vector2 dragStartPointer_, dragStartContent_;
    Vector2 velocity_;
    Vector2 lastReported_{NAN, NAN};
    bool dragging_ = false;
    bool warnedNonFinite_ = false;
};

// A vertical list that keeps only the visible cells (plus one on each side) and recycles the rest.
class UIScrollList : public Component {
public:
    static constexpr std::string_view kTypeName = "UIScrollList";
    Ref<UIScrollArea> scrollArea;

    struct Source {
        std::function<int()> count;
        // A non-finite size counts as 0.
        std::function<float(int)> cellSize;
        // The cell object for a data index (usually from TakeCell, then filled).
        std::function<Object&(int)> cellAt;
    };
    void SetSource(Source source) { source_ = std::move(source); }

    // A recycled cell of that template, else a new copy under the content.
    Object& TakeCell(const Template& cellTemplate);
    Object& TakeCell(const Object& cellOriginal);
    // Rebuilds from the source; 0 shows the start of the list, 1 its end.
    void Reload(float scrollFactor = 0);
    // Active cells by data index (visible ones plus one on each side).
    const std::map<int, Ref<Object>>& activeCells() const { return active_; }
    int cellCount() const { return static_cast<int>(offsets_.size()); }
    UIScrollArea* scroll() const { return scrollArea.tryGet(); }

    void OnCreate() override;
    void OnUpdate() override;
    template <class V>
    void Describe(V& v) {
        v("scrollArea", scrollArea);
    }

private:
    void Refresh();
    void Recycle(int index);
    Source source_;
    std::vector<float> offsets_, sizes_;
    std::map<int, Ref<Object>> active_;
    std::map<const void*, std::vector<Ref<Object>>> pool_;
    std::map<uint64_t, const void*> keyOf_;  // cell object handle -> its template
    const void* taking_ = nullptr;
    int first_ = -1, last_ = -1;
};

}  // namespace qf

// Template fields take these names as well as the numbers.
QF_ENUM_NAMES(qf::UIScrollMovement, "UIScrollMovement", {qf::UIScrollMovement::Unrestricted, "Unrestricted"},
              {qf::UIScrollMovement::Elastic, "Elastic"}, {qf::UIScrollMovement::Clamped, "Clamped"});
