#include "engine/ui/router.h"

#include <algorithm>
#include <limits>

#include "engine/frame/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/registry.h"

namespace qf {

namespace ui::detail {
void PopupsOnRelease(Object* hit, uint64_t pressSeq);
bool PopupsOnBack();
bool PopupsBlockBack();
}  // namespace ui::detail

namespace {

struct RouterState {
    std::vector<Ref<UIRouter>> routers;
    Ref<Object> selected;
    Ref<Component> editing;
    uint64_t presses = 0;
};
RouterState& S() {
    static auto* s = new RouterState();
    return *s;
}

struct HitState {
    Rect clip;
    bool clipped = false;
    bool blocked = false;
};

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InClip(const HitState& s, Vector2 p) {
    if (!s.clipped) return true;
    return p.x >= s.clip.xMin() && p.x <= s.clip.xMax() && p.y >= s.clip.yMin() && p.y <= s.clip.yMax();
}

void ApplyGroupAndClip(Object& o, HitState& s) {
    if (auto* g = o.Get<UIGroup>(); g && g->enabled()) {
        if (g->ignoreParentGroups)
            s.blocked = !g->catchesInput;
        else if (!g->catchesInput)
            s.blocked = true;
    }
    if (auto* c = o.Get<UIClip>(); c && c->enabled()) {
        Rect b = c->ScreenBounds();
        s.clip = s.clipped ? Intersect(s.clip, b) : b;
        s.clipped = true;
    }
}

struct HitWalk {
    Vector2 p;
    Object* canvasRoot;
    std::vector<UIHitFilter*> filters;
    std::vector<Object*>* out;
    bool firstOnly;

    bool PassFilters() {
        for (UIHitFilter* f : filters)
            if (!f->IsRaycastLocationValid(p, nullptr)) return false;
        return true;
    }

    // Reverse pre-order: later siblings (drawn on top) first, a subtree before its parent.
    bool Visit(Object& o, HitState s) {
        if (!o.activeInTree() || o.pendingDestroy()) return false;
        if (&o != canvasRoot)
            if (auto* c = o.Get<UICanvas>(); c && c->enabled() && c->ownsGroup()) return false;
        ApplyGroupAndClip(o, s);
        size_t mark = filters.size();
        for (int i = 0, n = o.componentCount(); i < n; ++i) {
            Component& c = o.GetComponentAt(i);
            if (c.pendingDestroy() || !c.enabled()) continue;
            if (auto* f = dynamic_cast<UIHitFilter*>(&c)) filters.push_back(f);
        }
        const auto& kids = o.children();
        for (size_t i = kids.size(); i-- > 0;)
            if (Visit(*kids[i], s) && firstOnly) {
                filters.resize(mark);
                return true;
            }
        bool hit = false;
        if (!s.blocked && InClip(s, p)) {
            for (int i = 0, n = o.componentCount(); i < n && !hit; ++i) {
                auto* g = dynamic_cast<UIGraphic*>(&o.GetComponentAt(i));
                if (!g || !g->catchesInput || !g->enabled() || g->pendingDestroy()) continue;
                auto* r = o.Get<UIRect>();
                if (r && r->ContainsScreen(p) && PassFilters()) hit = true;
            }
        }
        filters.resize(mark);
        if (hit) out->push_back(&o);
        return hit;
    }
};

// The groups, clips and filters above a canvas that is drawn as a group of its own.
HitState StateAbove(Object& canvasObject, std::vector<UIHitFilter*>& filters, bool& gone) {
    std::vector<Object*> chain;
    for (Object* o = canvasObject.parent(); o; o = o->parent()) chain.push_back(o);
    HitState s;
    gone = false;
    for (size_t i = chain.size(); i-- > 0;) {
        Object& o = *chain[i];
        if (o.pendingDestroy()) gone = true;
        ApplyGroupAndClip(o, s);
        for (int k = 0, n = o.componentCount(); k < n; ++k)
            if (auto* f = dynamic_cast<UIHitFilter*>(&o.GetComponentAt(k)); f && o.GetComponentAt(k).enabled())
                filters.push_back(f);
    }
    return s;
}

void Hits(Vector2 p, std::vector<Object*>& out, bool firstOnly) {
    auto canvases = UICanvas::DrawOrder();
    for (size_t i = canvases.size(); i-- > 0;) {
        UICanvas* c = canvases[i];
        if (c->effectiveMode() == UIRenderMode::World) continue;
        HitWalk w{p, &c->object(), {}, &out, firstOnly};
        bool gone = false;
        HitState s = StateAbove(c->object(), w.filters, gone);
        if (gone) continue;
        w.Visit(c->object(), s);
        if (firstOnly && !out.empty()) return;
    }
}

bool Receives(Component& c, UIPointerEvent kind) {
    switch (kind) {
        case UIPointerEvent::Down:
            return dynamic_cast<IPointerDownReceiver*>(&c) != nullptr;
        case UIPointerEvent::Up:
            return dynamic_cast<IPointerUpReceiver*>(&c) != nullptr;
        case UIPointerEvent::Click:
            return dynamic_cast<IPointerClickReceiver*>(&c) != nullptr;
        default:
            return dynamic_cast<IDragReceiver*>(&c) != nullptr;
    }
}

bool HasReceiver(Object& o, UIPointerEvent kind) {
    for (int i = 0, n = o.componentCount(); i < n; ++i) {
        Component& c = o.GetComponentAt(i);
        if (c.enabled() && !c.pendingDestroy() && Receives(c, kind)) return true;
    }
    return false;
}

}  // namespace

Vector2 PointerEventData::LocalIn(const UIRect& rect) const {
    Vector2 l;
    rect.ScreenToLocal(position, l);
    return l;
}

Object* NearestReceiver(Object* from, UIPointerEvent kind) {
    for (Object* o = from; o; o = o->parent())
        if (!o->pendingDestroy() && HasReceiver(*o, kind)) return o;
    return nullptr;
}

UIRouter* UIRouter::Current() {
    for (auto& r : S().routers)
        if (UIRouter* u = r.tryGet(); u && u->activeAndEnabled() && !u->pendingDestroy()) return u;
    return nullptr;
}

UIRouter& UIRouter::Ensure() {
    if (UIRouter* r = Current()) return *r;
    Object& o = Object::Create("UIRouter");
    return o.AddComponent<UIRouter>();
}

std::vector<Object*> UIRouter::HitAll(Vector2 p) {
    std::vector<Object*> out;
    Hits(p, out, false);
    return out;
}

Object* UIRouter::HitTop(Vector2 p) {
    std::vector<Object*> out;
    Hits(p, out, true);
    return out.empty() ? nullptr : out.front();
}

bool UIRouter::Deliver(Object& target, UIPointerEvent kind, PointerEventData& e) {
    Ref<Object> keep(&target);
    bool any = false;
    // The receivers present now, so one added during a call waits for the next event.
    std::vector<Ref<Component>> receivers;
    for (int i = 0, n = target.componentCount(); i < n; ++i) {
        Component& c = target.GetComponentAt(i);
        if (c.enabled() && !c.pendingDestroy() && Receives(c, kind)) receivers.emplace_back(&c);
    }
    for (auto& r : receivers) {
        Component* c = r.tryGet();
        if (!c || !c->enabled()) continue;
        any = true;
        ui::detail::Isolated([&] {
            switch (kind) {
                case UIPointerEvent::Down:
                    dynamic_cast<IPointerDownReceiver*>(c)->OnPointerDown(e);
                    break;
                case UIPointerEvent::Up:
                    dynamic_cast<IPointerUpReceiver*>(c)->OnPointerUp(e);
                    break;
                case UIPointerEvent::Click:
                    dynamic_cast<IPointerClickReceiver*>(c)->OnPointerClick(e);
                    break;
                case UIPointerEvent::BeginDrag:
                    dynamic_cast<IDragReceiver*>(c)->OnBeginDrag(e);
                    break;
                case UIPointerEvent::Drag:
                    dynamic_cast<IDragReceiver*>(c)->OnDrag(e);
                    break;
                case UIPointerEvent::EndDrag:
                    dynamic_cast<IDragReceiver*>(c)->OnEndDrag(e);
                    break;
            }
        });
    }
    return any;
}

bool UIRouter::PointerOverUI() {
    if (!Current()) return false;
    return HitTop(Input::PointerPosition()) != nullptr;
}

Object* UIRouter::selected() {
    return S().selected.tryGet();
}
void UIRouter::ClearSelection() {
    S().selected.reset();
}
bool UIRouter::editingText() {
    Component* c = S().editing.tryGet();
    return c && c->activeAndEnabled();
}
Component* UIRouter::editingComponent() {
    return S().editing.tryGet();
}
void UIRouter::SetEditingText(Component* field) {
    S().editing = Ref<Component>(field);
}
uint64_t UIRouter::pressCount() {
    return S().presses;
}

PointerEventData UIRouter::Data(Vector2 p) {
    PointerEventData e;
    e.position = p;
    e.pressPosition = pressPos_;
    e.delta = p - lastPos_;
    e.currentRaycast = Ref<Object>(HitTop(p));
    return e;
}

void UIRouter::Press(Vector2 p) {
    if (pressed_) Release(lastPos_);
    ++S().presses;
    pressed_ = true;
    dragging_ = false;
    released_ = false;
    pressPos_ = lastPos_ = p;
    PointerEventData e = Data(p);
    Object* top = e.currentRaycast.tryGet();
    Object* target = NearestReceiver(top, UIPointerEvent::Down);
    if (!target) target = NearestReceiver(top, UIPointerEvent::Click);
    pressTarget_ = Ref<Object>(target);
    dragTarget_ = Ref<Object>(NearestReceiver(top, UIPointerEvent::BeginDrag));
    S().selected = Ref<Object>(target ? target : top);
    // A press elsewhere ends the text field's edit.
    if (auto* field = dynamic_cast<UITextField*>(S().editing.tryGet()); field && (!top || !top->IsUnder(field->object())))
        field->Blur();
    if (target) Deliver(*target, UIPointerEvent::Down, e);
}

void UIRouter::Move(Vector2 p) {
    if (!pressed_) return;
    if (p == lastPos_ && dragging_) return;
    PointerEventData e = Data(p);
    if (!dragging_ && dragTarget_.alive() && Vector2::Distance(p, pressPos_) >= kDragThreshold) {
        dragging_ = true;
        Object* press = pressTarget_.tryGet();
        if (press && press != dragTarget_.tryGet()) {
            Deliver(*press, UIPointerEvent::Up, e);
            released_ = true;
        }
        if (Object* d = dragTarget_.tryGet()) Deliver(*d, UIPointerEvent::BeginDrag, e);
    }
    if (dragging_ && p != lastPos_)
        if (Object* d = dragTarget_.tryGet()) Deliver(*d, UIPointerEvent::Drag, e);
    lastPos_ = p;
}

void UIRouter::Release(Vector2 p) {
    if (!pressed_) return;
    if (p != lastPos_) Move(p);
    PointerEventData e = Data(p);
    Object* press = pressTarget_.tryGet();
    if (press && !released_) Deliver(*press, UIPointerEvent::Up, e);
    if (dragging_)
        if (Object* d = dragTarget_.tryGet()) Deliver(*d, UIPointerEvent::EndDrag, e);
    Object* top = e.currentRaycast.tryGet();
    if (press && !released_ && press->activeInTree() && NearestReceiver(top, UIPointerEvent::Click) == press)
        Deliver(*press, UIPointerEvent::Click, e);
    pressed_ = false;
    dragging_ = false;
    uint64_t seq = S().presses;
    pressTarget_.reset();
    dragTarget_.reset();
    ui::detail::PopupsOnRelease(HitTop(p), seq);
}

void UIRouter::Back() {
    ui::detail::PopupsOnBack();
}

void UIRouter::OnUpdate() {
    if (Current() != this) return;
    // The frame's pointer events in order, each at its own position.
    for (const InputEvent& e : Input::PointerEvents()) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                Press(e.position);
                break;
            case InputEvent::Kind::PointerMove:
                Move(e.position);
                break;
            case InputEvent::Kind::PointerUp:
                Release(e.position);
                break;
            default:
                break;
        }
    }
    if (Input::BackPressed()) Back();
}

void UIRouter::OnCreate() {
    S().routers.emplace_back(this);
}

void UIRouter::OnDestroyed() {
    auto& v = S().routers;
    std::erase_if(v, [this](const Ref<UIRouter>& r) { return r.tryGet() == this; });
}

namespace ui::detail {
void ResetRouters() {
    S() = RouterState{};
}
}  // namespace ui::detail

}  // namespace qf
