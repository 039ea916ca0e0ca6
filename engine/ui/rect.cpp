/*
 * Turns anchors, pivot and size delta into rectangles, and moves an object's local position when
 * its parent's rectangle changes. Sizes are computed on demand by walking up the parents, while
 * changes are pushed down to the children at once. lastRef_ holds the anchor reference the local
 * position was last matched to, so a re-placement adds the difference between the new reference
 * and that one. The canvas half fits root canvases to the screen and sorts the draw groups.
 */
#include "engine/ui/rect.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/app.h"
#include "engine/ui/registry.h"

namespace qf {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

UIRect& EnsureRect(Object& object) {
    if (auto* r = object.Get<UIRect>()) return *r;
    return object.AddComponent<UIRect>();
}

UIRect* UIRect::parentRect() const {
    Object* p = object().parent();
    return p ? p->Get<UIRect>() : nullptr;
}

// Recurses up the parents on each call. Anchors from 0 to 1 under a parent 200 wide with a size
// delta of -20 give 180; with equal anchors the size delta is the size.
Vector2 UIRect::size() const {
    Vector2 parentSize;
    if (UIRect* p = parentRect()) parentSize = p->size();
    return {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
}

Rect UIRect::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Blends the anchors by the pivot, then maps the result into the parent's rect: anchors 0 and 0.5,
// pivot 0.5 and a parent 200 wide about its centre give 0.25, so -100 + 50 = -50.
Vector2 UIRect::AnchorReference() const {
    UIRect* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    Vector2 a = Lerp2(anchorMin_, anchorMax_, pivot_);
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

void UIRect::Sync() const {
    Object& o = object();
    Object* parent = o.parent();
    // A root's null parent equals an unset lastParent_, so placed_ is what tells a first placement
    // apart.
    if (!placed_ || lastParent_.tryGet() != parent) {
        // First placement, or a new parent: take the reference afresh without moving.
        lastRef_ = AnchorReference();
        lastParent_ = Ref<Object>(parent);
        placed_ = true;
    }
    if (std::isfinite(pendingAnchored_.x) && std::isfinite(pendingAnchored_.y)) {
        Vector2 a = pendingAnchored_;
        // NaN means nothing is pending; resetting it here applies the value once, so later moves
        // of the object are not undone.
        const_cast<UIRect*>(this)->pendingAnchored_ = {NAN, NAN};
        Vector3 lp = o.localPosition();
        o.SetLocalPosition({lastRef_.x + a.x, lastRef_.y + a.y, lp.z});
    }
}

void UIRect::OnCreate() {
    Sync();
}

Vector2 UIRect::anchoredPosition() const {
    Sync();
    Vector3 lp = object().localPosition();
    Vector2 ref = AnchorReference();
    return {lp.x - ref.x, lp.y - ref.y};
}

Vector3 UIRect::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, object().localPosition().z};
}

void UIRect::SetAnchoredPosition(Vector2 p) {
    SetAnchoredPosition3D({p.x, p.y, object().localPosition().z});
}

void UIRect::SetAnchoredPosition3D(Vector3 p) {
    // Uses up a pending template position first, which would otherwise replace p at the next Sync.
    Sync();
    Vector2 ref = AnchorReference();
    lastRef_ = ref;
    object().SetLocalPosition({ref.x + p.x, ref.y + p.y, p.z});
}

void UIRect::SetAnchoredX(float x) {
    Vector2 a = anchoredPosition();
    SetAnchoredPosition({x, a.y});
}

void UIRect::SetAnchoredY(float y) {
    Vector2 a = anchoredPosition();
    SetAnchoredPosition({a.x, y});
}

void UIRect::Replace() {
    Object& o = object();
    Object* parent = o.parent();
    if (placed_ && lastParent_.tryGet() == parent && !std::isfinite(pendingAnchored_.x)) {
        // With the right edge as anchor and a parent growing from 200 to 300 about its centre, the
        // reference goes from 100 to 150: the object moves by 50 and its anchored position stays.
        Vector2 ref = AnchorReference();
        if (ref != lastRef_) {
            Vector3 lp = o.localPosition();
            o.SetLocalPosition({lp.x + ref.x - lastRef_.x, lp.y + ref.y - lastRef_.y, lp.z});
            lastRef_ = ref;
        }
    } else {
        Sync();
    }
    ReplaceChildren();
}

void UIRect::ReplaceChildren() {
    // A child without a UIRect ends the walk on its branch: rects below it have no parentRect and
    // so do not depend on this one.
    for (Object* c : object().children())
        if (UIRect* r = c->Get<UIRect>()) r->Replace();
    ui::detail::MarkLayoutDirtyFrom(object());
}

void UIRect::Changed(Vector2 oldSize) {
    ++ui::detail::RectGeometry();
    // The own anchor reference moves with the anchors and pivot: keep the anchored position.
    Replace();
    // The caller must read oldSize before it writes the field. A change that leaves the size
    // alone, such as a new pivot, does not mark the parent's layout.
    if (size() != oldSize) ui::detail::MarkParentLayoutDirty(object());
}

void UIRect::SetAnchorMin(Vector2 v) {
    SetAnchors(v, anchorMax_);
}
void UIRect::SetAnchorMax(Vector2 v) {
    SetAnchors(anchorMin_, v);
}
void UIRect::SetAnchors(Vector2 min, Vector2 max) {
    if (!min.IsFinite() || !max.IsFinite()) return;
    Vector2 a = anchoredPosition(), old = size();
    anchorMin_ = min;
    anchorMax_ = max;
    // Position and lastRef_ are updated together, so the Replace in Changed finds no difference
    // and goes on to the children; a stale lastRef_ would shift the object a second time.
    lastRef_ = AnchorReference();
    Vector3 lp = object().localPosition();
    object().SetLocalPosition({lastRef_.x + a.x, lastRef_.y + a.y, lp.z});
    Changed(old);
}

void UIRect::SetPivot(Vector2 v) {
    if (!v.IsFinite()) return;
    Vector2 a = anchoredPosition(), old = size();
    pivot_ = v;
    lastRef_ = AnchorReference();
    Vector3 lp = object().localPosition();
    object().SetLocalPosition({lastRef_.x + a.x, lastRef_.y + a.y, lp.z});
    Changed(old);
}

void UIRect::SetSizeDelta(Vector2 v) {
    // Writing the same size again stops here, so it neither re-places children nor dirties
    // layouts.
    if (!v.IsFinite() || v == sizeDelta_) return;
    Sync();
    Vector2 old = size();
    sizeDelta_ = v;
    Changed(old);
}

void UIRect::SetSizeAlongAnchors(int axis, float s) {
    if (axis != 0 && axis != 1) return;
    Vector2 parentSize = parentRect() ? parentRect()->size() : Vector2{};
    Vector2 d = sizeDelta_;
    if (axis == 0)
        d.x = s - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    else
        d.y = s - (anchorMax_.y - anchorMin_.y) * parentSize.y;
    SetSizeDelta(d);
}

std::array<Vector3, 4> UIRect::WorldCorners() const {
    Rect r = rect();
    const Object& o = object();
    return {o.TransformPoint({r.xMin(), r.yMin(), 0}), o.TransformPoint({r.xMin(), r.yMax(), 0}),
            o.TransformPoint({r.xMax(), r.yMax(), 0}), o.TransformPoint({r.xMax(), r.yMin(), 0})};
}

bool UIRect::ScreenToLocal(Vector2 screenPoint, Vector2& local, const Object*) const {
    // Takes the object's own world z as the depth of the point. When the result is not finite,
    // local is left as it was.
    Vector3 l = object().InverseTransformPoint({screenPoint.x, screenPoint.y, object().position().z});
    if (!l.IsFinite()) return false;
    local = {l.x, l.y};
    return true;
}

bool UIRect::ContainsScreen(Vector2 screenPoint, const Object* camera) const {
    Vector2 l;
    if (!ScreenToLocal(screenPoint, l, camera)) return false;
    Rect r = rect();
    return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

// ---- canvases ----

bool UICanvas::isRoot() const {
    for (Object* p = object().parent(); p; p = p->parent())
        if (p->Get<UICanvas>()) return false;
    return true;
}

UIRenderMode UICanvas::effectiveMode() const {
    UIRenderMode mode = renderMode;
    for (Object* p = object().parent(); p; p = p->parent())
        if (auto* c = p->Get<UICanvas>()) mode = c->renderMode;
    return mode;
}

bool UICanvas::ownsGroup() const {
    return overrideSorting || isRoot();
}

float UIScaler::Factor(float w, float h) const {
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(w > 0) || !(h > 0)) return 1;
    float m = Mathf::Clamp01(match);
    // For a 1080 by 1280 screen and a 720 by 1280 reference, match 0 gives 1.5, match 1 gives 1
    // and match 0.5 about 1.22.
    float f = std::pow(w / referenceResolution.x, 1 - m) * std::pow(h / referenceResolution.y, m);
    return std::isfinite(f) && f > 0 ? f : 1;
}

void UICanvas::FitScreen() {
    if (!isRoot() || renderMode == UIRenderMode::World) return;
    int w = App::screenWidth(), h = App::screenHeight();
    auto* scaler = Get<UIScaler>();
    float f = scaler ? scaler->Factor(static_cast<float>(w), static_cast<float>(h)) : 1.0f;
    if (w == lastW_ && h == lastH_ && f == scaleFactor_) return;
    lastW_ = w;
    lastH_ = h;
    scaleFactor_ = f;
    Object& o = object();
    UIRect& r = EnsureRect(o);
    o.SetLocalScale({f, f, 1});
    o.SetLocalRotation(Quaternion::identity());
    o.SetPosition({w * 0.5f, h * 0.5f, 0});
    r.anchorMin_ = r.anchorMax_ = r.pivot_ = {0.5f, 0.5f};
    // The anchors were written directly and SetSizeDelta returns early on an equal size, so the
    // counter is raised here.
    ++ui::detail::RectGeometry();
    // Dividing by the factor undoes the scale: 1440 by 2560 at factor 2 is a 720 by 1280 rect that
    // covers the screen.
    r.SetSizeDelta({w / f, h / f});
    r.lastRef_ = r.AnchorReference();
}

void UICanvas::OnCreate() {
    seq_ = ui::detail::NextSeq();
    ui::detail::Canvases().push_back(Ref<UICanvas>(this));
    EnsureRect(object());
    FitScreen();
}

void UICanvas::OnDestroyed() {
    auto& v = ui::detail::Canvases();
    v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<UICanvas>& c) { return c.tryGet() == this; }), v.end());
}

std::vector<UICanvas*> UICanvas::DrawOrder() {
    std::vector<UICanvas*> out;
    for (auto& r : ui::detail::Canvases()) {
        UICanvas* c = r.tryGet();
        if (!c || c->pendingDestroy() || c->object().pendingDestroy() || !c->activeAndEnabled()) continue;
        if (c->ownsGroup()) out.push_back(c);
    }
    // Overlay has the lowest enum value but is drawn last, hence the mapping; a world canvas with
    // order 50 still comes before an overlay with order 0.
    auto group = [](UIRenderMode m) { return m == UIRenderMode::World ? 0 : m == UIRenderMode::Camera ? 1 : 2; };
    std::stable_sort(out.begin(), out.end(), [&](UICanvas* a, UICanvas* b) {
        int ga = group(a->effectiveMode()), gb = group(b->effectiveMode());
        if (ga != gb) return ga < gb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->seq_ < b->seq_;
    });
    return out;
}

}  // namespace qf
