/*
 * Scrolls a content rect behind a view and keeps a long list down to the cells near that view. The
 * scroll area measures the content in the view's local space, asks Overshoot how far a move would
 * leave the edges, applies the corrected move through MoveContentBy and reports it through Notify.
 * Drags also feed a velocity, which the update spends once the drag has ended. The list reads the
 * same bounds to pick its cells and reuses them through pools; Reload must run first, as it builds
 * the offsets that Refresh searches.
 */
#include "engine/ui/scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/content/template.h"
#include "engine/frame/time.h"
#include "engine/ui/graphic.h"

namespace qf {

namespace {
// Takes the box around all four converted corners, so a rotated or mirrored rect still gives a
// non-negative size.
Rect BoundsIn(const UIRect& r, const Object& space) {
    auto c = r.WorldCorners();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& p : c) {
        Vector3 l = space.InverseTransformPoint(p);
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x);
        y1 = std::max(y1, l.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Shortens an overshoot so that it grows ever more slowly and stays below the view size. An
// overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float Rubber(float overshoot, float viewSize) {
    if (!(viewSize > 0)) return 0;
    return (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overshoot);
}
}  // namespace

// ---- scroll area ----

void UIScrollArea::OnCreate() {
    EnsureRect(object());
}

UIRect* UIScrollArea::View() const {
    if (UIRect* v = viewport.tryGet()) return v;
    return object().Get<UIRect>();
}

Rect UIScrollArea::ViewBounds() const {
    UIRect* v = View();
    return v ? v->rect() : Rect{};
}

Rect UIScrollArea::ContentBounds() const {
    UIRect* c = content.tryGet();
    UIRect* v = View();
    if (!c || !v) return {};
    return BoundsIn(*c, v->object());
}

// 0 is the left or bottom edge and 1 the right or top. With a view from 0 to 200 and content 1000
// tall, a content bottom at -800 gives 800 / 800 = 1. The result is not clamped, so overshoot
// reads below 0 or above 1.
Vector2 UIScrollArea::normalizedPosition() const {
    Rect c = ContentBounds(), v = ViewBounds();
    Vector2 n;
    if (c.width - v.width > 1e-4f) n.x = (v.xMin() - c.xMin()) / (c.width - v.width);
    if (c.height - v.height > 1e-4f) n.y = (v.yMin() - c.yMin()) / (c.height - v.height);
    return n;
}

// The offset is in the view's local space, but a local position is in the parent's space, so it
// goes through world space to stay right when the two differ in scale or rotation.
void UIScrollArea::MoveContentBy(Vector2 d) {
    UIRect* c = content.tryGet();
    UIRect* v = View();
    if (!c || !v || (d.x == 0 && d.y == 0)) return;
    Vector3 world = v->object().TransformVector({d.x, d.y, 0});
    Object& co = c->object();
    Vector3 local = co.parent() ? co.parent()->InverseTransformVector(world) : world;
    co.SetLocalPosition(co.localPosition() + local);
}

void UIScrollArea::Notify() {
    Vector2 n = normalizedPosition();
    if (n == lastReported_) return;
    // Stored before the call, so a listener that moves the content again is compared with the
    // value it was just given.
    lastReported_ = n;
    changed.Invoke(n);
}

void UIScrollArea::SetNormalizedPosition(Vector2 p) {
    if (!p.IsFinite()) {
        if (!warnedNonFinite_) {
            warnedNonFinite_ = true;
            Log::Warning("scroll area \"" + object().name() + "\": a non-finite position was ignored");
        }
        return;
    }
    Rect c = ContentBounds(), v = ViewBounds();
    Vector2 d;
    if (c.width - v.width > 1e-4f) d.x = (v.xMin() - p.x * (c.width - v.width)) - c.xMin();
    // Solves normalizedPosition for the content's bottom edge. With a view from 0 to 200, content
    // 1000 tall with its bottom at -800, and 0.5 asked for, the new bottom is -400 and the move is
    // +400.
    if (c.height - v.height > 1e-4f) d.y = (v.yMin() - p.y * (c.height - v.height)) - c.yMin();
    velocity_ = {};
    MoveContentBy(d);
    Notify();
}

void UIScrollArea::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void UIScrollArea::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

// Gives the signed distance by which the content, shifted by the extra offset, is out of place;
// subtracting it puts the content back. In a view from 0 to 200, taller content whose bottom would
// be at 30 gives 30. Content that fits is held to the left and top edges, so it counts as
// displaced anywhere else.
Vector2 UIScrollArea::Overshoot(Vector2 extra) const {
    Rect c = ContentBounds(), v = ViewBounds();
    c.x += extra.x;
    c.y += extra.y;
    Vector2 o;
    if (horizontal) {
        if (c.width <= v.width)
            o.x = c.xMin() - v.xMin();
        else if (c.xMin() > v.xMin())
            o.x = c.xMin() - v.xMin();
        else if (c.xMax() < v.xMax())
            o.x = c.xMax() - v.xMax();
    }
    if (vertical) {
        if (c.height <= v.height)
            o.y = c.yMax() - v.yMax();  // short content sits at the top
        else if (c.yMax() < v.yMax())
            o.y = c.yMax() - v.yMax();
        else if (c.yMin() > v.yMin())
            o.y = c.yMin() - v.yMin();
    }
    return o;
}

void UIScrollArea::OnPointerDown(PointerEventData&) {
    velocity_ = {};
}

void UIScrollArea::OnBeginDrag(PointerEventData& e) {
    UIRect* v = View();
    if (!v || !content.alive()) return;
    dragging_ = true;
    velocity_ = {};
    Vector2 l;
    v->ScreenToLocal(e.position, l);
    dragStartPointer_ = l;
    Rect c = ContentBounds();
    dragStartContent_ = {c.x, c.y};
}

void UIScrollArea::OnDrag(PointerEventData& e) {
    UIRect* v = View();
    if (!dragging_ || !v) return;
    Vector2 l;
    if (!v->ScreenToLocal(e.position, l)) return;
    Vector2 delta = l - dragStartPointer_;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Rect c = ContentBounds();
    // Computed from the drag's start rather than from the last event, so the elastic shortening is
    // not applied on top of itself with each event.
    Vector2 target = dragStartContent_ + delta;
    Vector2 move{target.x - c.x, target.y - c.y};
    Vector2 over = Overshoot(move);
    if (movement == UIScrollMovement::Clamped) {
        move -= over;
    } else if (movement == UIScrollMovement::Elastic) {
        Rect vb = ViewBounds();
        // Swaps the raw overshoot for its shortened form: 100 past the edge of a 200 wide view
        // becomes about 43, so the move loses about 57.
        if (over.x != 0) move.x -= over.x - Rubber(over.x, vb.width);
        if (over.y != 0) move.y -= over.y - Rubber(over.y, vb.height);
    }
    Vector2 before{c.x, c.y};
    MoveContentBy(move);
    float dt = Time::unscaledDelta();
    if (dt > 0) {
        Rect after = ContentBounds();
        Vector2 inst = (Vector2{after.x, after.y} - before) / dt;
        // Blends toward the latest speed to even out jitter. A step of 0.02 seconds takes a fifth
        // of the new value, and 0.1 seconds or more takes it whole.
        velocity_ = Vector2::Lerp(velocity_, inst, std::min(1.0f, dt * 10));
    }
    Notify();
}

void UIScrollArea::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void UIScrollArea::OnUpdate() {
    if (dragging_ || !content.alive()) return;
    float dt = Time::unscaledDelta();
    if (!(dt > 0)) return;
    Vector2 over = Overshoot();
    Vector2 move;
    for (int axis = 0; axis < 2; ++axis) {
        float& o = axis == 0 ? over.x : over.y;
        float& vel = axis == 0 ? velocity_.x : velocity_.y;
        float& m = axis == 0 ? move.x : move.y;
        if (movement != UIScrollMovement::Unrestricted && o != 0) {
            // Elastic content closes a share of the gap each frame: with elasticity 0.1 and a step
            // of 0.02 seconds, a fifth of it. The last half unit is closed at once, since shares
            // alone would never finish.
            if (movement == UIScrollMovement::Clamped || !(elasticity > 0) || std::fabs(o) < 0.5f)
                m = -o;
            else
                m = -o * std::min(1.0f, dt / elasticity);
            vel = 0;
        } else if (inertia && vel != 0) {
            // The rate is the share of speed left after one second, so the decay does not depend
            // on the frame rate. With rate 0.25, half a second halves the speed.
            vel *= std::pow(decelerationRate, dt);
            if (std::fabs(vel) < 1) vel = 0;
            m = vel * dt;
        } else {
            vel = 0;
        }
    }
    if (move.x == 0 && move.y == 0) return;
    MoveContentBy(move);
    // The inertia step above may have run past an edge, so clamped content is put back before
    // listeners hear of it.
    if (movement == UIScrollMovement::Clamped) MoveContentBy(-Overshoot());
    Notify();
}

// ---- virtualised list ----

void UIScrollList::OnCreate() {
    EnsureRect(object());
    if (!scrollArea.alive()) scrollArea = Ref<UIScrollArea>(object().Get<UIScrollArea>());
}

Object& UIScrollList::TakeCell(const Template& t) {
    // Pools are keyed by the template's address, so cells are shared only between calls that pass
    // the same object.
    const void* key = &t;
    auto& pool = pool_[key];
    while (!pool.empty()) {
        Ref<Object> r = pool.back();
        pool.pop_back();
        // Pooled cells may have been destroyed meanwhile; those are dropped and the next one is
        // tried.
        if (Object* o = r.tryGet(); o && !o->pendingDestroy()) {
            o->SetActive(true);
            return *o;
        }
    }
    UIScrollArea* s = scroll();
    UIRect* c = s ? s->content.tryGet() : nullptr;
    Object& o = Instantiate(t, c ? &c->object() : &object(), false);
    keyOf_[(static_cast<uint64_t>(o.handleIndex()) << 32) | o.handleGeneration()] = key;
    return o;
}

Object& UIScrollList::TakeCell(const Object& original) {
    const void* key = &original;
    auto& pool = pool_[key];
    while (!pool.empty()) {
        Ref<Object> r = pool.back();
        pool.pop_back();
        if (Object* o = r.tryGet(); o && !o->pendingDestroy()) {
            o->SetActive(true);
            return *o;
        }
    }
    UIScrollArea* s = scroll();
    UIRect* c = s ? s->content.tryGet() : nullptr;
    Object& o = Instantiate(original, c ? &c->object() : &object(), false);
    // Makes the copy active even when the original is kept inactive.
    o.SetActive(true);
    keyOf_[(static_cast<uint64_t>(o.handleIndex()) << 32) | o.handleGeneration()] = key;
    return o;
}

void UIScrollList::Recycle(int index) {
    auto it = active_.find(index);
    if (it == active_.end()) return;
    if (Object* o = it->second.tryGet()) {
        o->SetActive(false);
        // The handle's index and generation together name the cell, so a later object that reuses
        // the index is not taken for it.
        auto k = keyOf_.find((static_cast<uint64_t>(o->handleIndex()) << 32) | o->handleGeneration());
        pool_[k != keyOf_.end() ? k->second : nullptr].push_back(it->second);
    }
    active_.erase(it);
}

void UIScrollList::Reload(float scrollFactor) {
    while (!active_.empty()) Recycle(active_.begin()->first);
    int n = source_.count ? source_.count() : 0;
    if (n < 0) n = 0;
    offsets_.assign(static_cast<size_t>(n), 0);
    sizes_.assign(static_cast<size_t>(n), 0);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        float s = source_.cellSize ? source_.cellSize(i) : 0;
        // Sizes must not be negative, because the search in Refresh needs cell ends that never
        // decrease. Sizes 50, 80 and 50 give offsets 0, 50 and 130 and a total of 180.
        if (!std::isfinite(s) || s < 0) s = 0;
        offsets_[static_cast<size_t>(i)] = total;
        sizes_[static_cast<size_t>(i)] = s;
        total += s;
    }
    UIScrollArea* s = scroll();
    if (UIRect* c = s ? s->content.tryGet() : nullptr) {
        c->SetSizeAlongAnchors(1, total);
        s->StopMovement();
        // The factor counts from the top while the normalized position counts from the bottom,
        // hence the reversal. A non-finite factor skips the repositioning.
        if (std::isfinite(scrollFactor)) s->SetVerticalNormalizedPosition(1 - Mathf::Clamp01(scrollFactor));
    }
    // No real range equals this, so Refresh cannot take its early return.
    first_ = last_ = -1;
    Refresh();
}

void UIScrollList::OnUpdate() {
    Refresh();
}

void UIScrollList::Refresh() {
    UIScrollArea* s = scroll();
    UIRect* c = s ? s->content.tryGet() : nullptr;
    if (!c || offsets_.empty()) return;
    Rect cb = s->ContentBounds(), vb = s->ViewBounds();
    float top = cb.yMax() - vb.yMax();  // how far the content is scrolled up past the view's top
    float bottom = top + vb.height;
    int n = static_cast<int>(offsets_.size());
    // First cell ending below the view's top, last cell starting above its bottom.
    int first = 0;
    {
        int lo = 0, hi = n;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (offsets_[static_cast<size_t>(mid)] + sizes_[static_cast<size_t>(mid)] <= top)
                lo = mid + 1;
            else
                hi = mid;
        }
        first = lo;
    }
    int last = first;
    while (last + 1 < n && offsets_[static_cast<size_t>(last + 1)] < bottom) ++last;
    // One spare cell on each side. With cells of 50, the view's top at 120 and its bottom at 320,
    // cells 2 to 6 are visible and 1 to 7 are kept. Scrolled past the end, the range settles on
    // the last cell.
    first = std::max(0, first - 1);
    last = std::min(n - 1, last + 1);
    if (first == first_ && last == last_) return;
    first_ = first;
    last_ = last;
    // Gathered first because Recycle erases from active_, which would break the loop. Recycling
    // before new cells are requested lets cellAt reuse them in the same pass.
    std::vector<int> gone;
    for (auto& [i, r] : active_)
        if (i < first || i > last || !r.alive()) gone.push_back(i);
    for (int i : gone) Recycle(i);
    Rect content = c->rect();
    for (int i = first; i <= last; ++i) {
        if (active_.count(i)) continue;
        if (!source_.cellAt) break;
        Object& cell = source_.cellAt(i);
        if (cell.parent() != &c->object()) cell.SetParent(&c->object(), false);
        UIRect& r = EnsureRect(cell);
        float h = sizes_[static_cast<size_t>(i)];
        r.SetSizeAlongAnchors(1, h);
        Vector3 lp = cell.localPosition();
        // Places the pivot so that the cell's top edge lies at its offset below the content's top.
        // With the top at 0, offset 50, height 80 and pivot 0.5, y is -90 and the top edge is at
        // -50.
        lp.y = content.yMax() - offsets_[static_cast<size_t>(i)] - (1 - r.pivot().y) * h;
        cell.SetLocalPosition(lp);
        active_[i] = Ref<Object>(&cell);
    }
}

}  // namespace qf
