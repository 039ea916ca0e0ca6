/*
 * Turns pointer input into events on UI objects. On update, the current router feeds the frame's
 * events to Press, Move and Release, which hit-test the point, walk upward to an object with a
 * fitting receiver and call it through Deliver. Hit tests read a cached front-to-back list of
 * graphics, which Refresh must bring up to date before Passes judges a point. The list of routers,
 * the selection, the edited field and the press count are shared, while the press and drag targets
 * belong to one router and last from Press to Release.
 */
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
    // Allocated once and not deleted, so the state stays valid for code that runs while other
    // statics are destroyed at exit.
    static auto* s = new RouterState();
    return *s;
}

// The hit order, front to back, cached until the tree changes (the hierarchy version) or a canvas's sorting does.
// Field values (catchesInput, group switches), positions and pending destroys are read at each query.
struct HitCache {
    // Groups, clips and filters form chains by index: parent is the place in the same vector of
    // the next one further out, and -1 ends the chain. With an outer group at 0 and an inner one
    // at 1, an entry below both stores 1, and the walk visits 1, then 0, then stops.
    struct Group {
        UIGroup* group;
        int parent;
    };
    struct Clip {
        UIClip* clip;
        int parent;
    };
    struct Filter {
        UIHitFilter* filter;
        int parent;
    };
    // One entry stands for one graphic, so an object with two graphics has two neighbouring
    // entries. The pointers are raw; Refresh drops them when the hierarchy version moves.
    struct Entry {
        Object* object;
        UIRect* rect;
        UIGraphic* graphic;
        int group, clip, filter;
        // Screen bounds, valid while the object's transform stamp and the rect geometry count are unchanged.
        uint64_t stamp = 0, geometry = 0;
        Rect bounds;
    };
    uint64_t version = ~0ull;
    uint64_t canvasKey = 0;
    std::vector<Entry> entries;
    std::vector<Group> groups;
    std::vector<Clip> clips;
    std::vector<Filter> filters;
    std::vector<Rect> clipBounds;
    // The query number at which each clipBounds slot was filled. Hits raises query before testing,
    // so the reset value 0 matches no running query and the slot is computed anew.
    std::vector<uint64_t> clipQuery;
    uint64_t query = 0;
    Object* root = nullptr;

    // Adds this object's enabled components to the chains and moves the caller's indices to the
    // innermost links. The indices are references, so a caller can run it over several ancestors
    // in turn, outermost first.
    void Chains(Object& o, int& group, int& clip, int& filter) {
        for (int i = 0, n = o.componentCount(); i < n; ++i) {
            Component& c = o.GetComponentAt(i);
            if (!c.enabled() || c.destroyed()) continue;
            if (auto* g = dynamic_cast<UIGroup*>(&c)) {
                groups.push_back({g, group});
                group = static_cast<int>(groups.size()) - 1;
            } else if (auto* cl = dynamic_cast<UIClip*>(&c)) {
                clips.push_back({cl, clip});
                clip = static_cast<int>(clips.size()) - 1;
            }
            // Tested apart from the branches above, because one component can be a group or a clip
            // and also a filter.
            if (auto* f = dynamic_cast<UIHitFilter*>(&c)) {
                filters.push_back({f, filter});
                filter = static_cast<int>(filters.size()) - 1;
            }
        }
    }

    // Reverse pre-order: later siblings (drawn on top) first, a subtree before its parent.
    void Collect(Object& o, int group, int clip, int filter) {
        if (!o.activeInTree()) return;
        // A nested canvas that owns its group is left to the pass Refresh makes for it. Without
        // the root test, the canvas being collected would skip itself.
        if (&o != root)
            if (auto* c = o.Get<UICanvas>(); c && c->enabled() && c->ownsGroup()) return;
        // The indices are copies here, so what this object adds reaches its own graphics and its
        // subtree but not its siblings.
        Chains(o, group, clip, filter);
        const auto& kids = o.children();
        for (size_t i = kids.size(); i-- > 0;) Collect(*kids[i], group, clip, filter);
        UIRect* r = o.Get<UIRect>();
        if (!r) return;
        for (int i = 0, n = o.componentCount(); i < n; ++i)
            if (auto* g = dynamic_cast<UIGraphic*>(&o.GetComponentAt(i)); g && g->enabled() && !g->destroyed())
                entries.push_back({&o, r, g, group, clip, filter, 0, 0, {}});
    }

    // Mixes each canvas's address, sorting order, override flag and render mode in list order, so
    // a sorting change that leaves the hierarchy version alone still causes a rebuild.
    static uint64_t CanvasKey() {
        uint64_t h = 1469598103934665603ull;
        for (auto& r : ui::detail::Canvases()) {
            UICanvas* c = r.tryGet();
            uint64_t v = c ? (static_cast<uint64_t>(static_cast<uint32_t>(c->sortingOrder)) << 8) |
                                 (c->overrideSorting << 4) | static_cast<uint64_t>(c->renderMode)
                           : 0xdead;
            h = (h ^ v ^ reinterpret_cast<uintptr_t>(c)) * 1099511628211ull;
        }
        return h;
    }

    void Refresh() {
        uint64_t v = detail::HierarchyVersion(), key = CanvasKey();
        if (v == version && key == canvasKey) return;
        version = v;
        canvasKey = key;
        entries.clear();
        groups.clear();
        clips.clear();
        filters.clear();
        auto canvases = UICanvas::DrawOrder();
        // Walked from the end, so the canvas drawn last, in front of the others, puts its entries
        // first.
        for (size_t i = canvases.size(); i-- > 0;) {
            UICanvas* c = canvases[i];
            if (c->effectiveMode() == UIRenderMode::World) continue;
            // The groups, clips and filters above a nested canvas drawn as a group of its own.
            std::vector<Object*> chain;
            for (Object* o = c->object().parent(); o; o = o->parent()) chain.push_back(o);
            int group = -1, clip = -1, filter = -1;
            // The chain was gathered from the parent up and is read backwards, so the outermost
            // ancestor is added first and each later link can point to the one outside it.
            for (size_t k = chain.size(); k-- > 0;) Chains(*chain[k], group, clip, filter);
            root = &c->object();
            Collect(c->object(), group, clip, filter);
        }
        clipBounds.assign(clips.size(), Rect{});
        clipQuery.assign(clips.size(), 0);
    }

    // Checks the entry's own state and shape first, then groups, clips and filters. Filters come
    // last because they run code that may change the tree, so they are asked only about points
    // that passed the rest.
    bool Passes(Entry& e, Vector2 p) {
        if (!e.graphic->catchesInput || e.graphic->pendingDestroy() || e.object->pendingDestroy()) return false;
        uint64_t stamp = detail::TransformStamp(*e.object), geometry = ui::detail::RectGeometry();
        // A new entry has stamp 0, which forces the first computation.
        if (stamp != e.stamp || geometry != e.geometry || e.stamp == 0) {
            auto c = e.rect->WorldCorners();
            float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
            float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
            e.bounds = {x0, y0, x1 - x0, y1 - y0};
            e.stamp = stamp;
            e.geometry = geometry;
        }
        const Rect& b = e.bounds;
        // A coarse reject before the exact test. A 100 by 100 rect turned by 45 degrees has bounds
        // about 141 wide, so a point near a corner of the bounds passes here and fails
        // ContainsScreen. The negated form also rejects a NaN coordinate, whose comparisons are
        // false.
        if (!(p.x >= b.xMin() && p.x <= b.xMax() && p.y >= b.yMin() && p.y <= b.yMax())) return false;
        if (!e.rect->ContainsScreen(p)) return false;
        for (int g = e.group; g >= 0; g = groups[static_cast<size_t>(g)].parent) {
            UIGroup* group = groups[static_cast<size_t>(g)].group;
            if (!group->catchesInput) return false;
            // Looked at after the group's own catchesInput: the flag cuts off the groups further
            // out, not the group that carries it.
            if (group->ignoreParentGroups) break;
        }
        for (int c = e.clip; c >= 0; c = clips[static_cast<size_t>(c)].parent) {
            auto i = static_cast<size_t>(c);
            // A clip's bounds are computed once per query and shared by the entries below it, so a
            // new point needs a new query number.
            if (clipQuery[i] != query) {
                clipQuery[i] = query;
                clipBounds[i] = clips[i].clip->ScreenBounds();
            }
            const Rect& b = clipBounds[i];
            if (!(p.x >= b.xMin() && p.x <= b.xMax() && p.y >= b.yMin() && p.y <= b.yMax())) return false;
        }
        for (int f = e.filter; f >= 0; f = filters[static_cast<size_t>(f)].parent)
            if (!filters[static_cast<size_t>(f)].filter->IsRaycastLocationValid(p, nullptr)) return false;
        return true;
    }
};

HitCache& Cache() {
    static auto* c = new HitCache();
    return *c;
}

// Appends hit objects front to back. The vector must come in empty, since its contents count as
// objects already found.
void Hits(Vector2 p, std::vector<Object*>& out, bool firstOnly) {
    HitCache& cache = Cache();
    cache.Refresh();
    ++cache.query;
    // Entries are copied out first: a filter may change the tree.
    const uint64_t version = cache.version;
    for (size_t i = 0; i < cache.entries.size(); ++i) {
        if (cache.version != detail::HierarchyVersion()) {
            // A filter changed the tree: finish on a fresh order, skipping what was already found.
            cache.Refresh();
            for (auto& x : cache.entries)
                if (std::find(out.begin(), out.end(), x.object) == out.end() && cache.Passes(x, p)) {
                    out.push_back(x.object);
                    if (firstOnly) return;
                }
            return;
        }
        HitCache::Entry& e = cache.entries[i];
        // Graphics of one object are neighbours in the list, so comparing with the last hit is
        // enough to report the object once.
        if (!out.empty() && out.back() == e.object) continue;
        if (!cache.Passes(e, p)) continue;
        out.push_back(e.object);
        if (firstOnly) return;
    }
    (void)version;
}

bool Receives(Component& c, UIPointerEvent kind) {
    switch (kind) {
        case UIPointerEvent::Down:
            return dynamic_cast<IPointerDownReceiver*>(&c) != nullptr;
        case UIPointerEvent::Up:
            return dynamic_cast<IPointerUpReceiver*>(&c) != nullptr;
        case UIPointerEvent::Click:
            return dynamic_cast<IPointerClickReceiver*>(&c) != nullptr;
        // The three drag kinds share one interface, so an object found for BeginDrag also receives
        // Drag and EndDrag.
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

// The search begins at the given object itself. One whose receivers of this kind are all disabled
// is passed over, and the search goes on with its parent.
Object* NearestReceiver(Object* from, UIPointerEvent kind) {
    for (Object* o = from; o; o = o->parent())
        if (!o->pendingDestroy() && HasReceiver(*o, kind)) return o;
    return nullptr;
}

// Routers are held in creation order, so of several active ones the oldest wins and the others
// ignore input.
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
        // Checked again at each turn, since an earlier receiver may have destroyed or disabled
        // this one.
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
    return HitTop(Input::pointerPosition()) != nullptr;
}

Object* UIRouter::selected() {
    return S().selected.tryGet();
}
void UIRouter::ClearSelection() {
    S().selected.reset();
}
// False for a field that is disabled or inactive, although editingComponent still returns it.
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
    // Measured from lastPos_, so Move stores the new point only after sending its events, while
    // Press stores it first and reports a zero delta.
    e.delta = p - lastPos_;
    e.currentRaycast = Ref<Object>(HitTop(p));
    return e;
}

void UIRouter::Press(Vector2 p) {
    // A second press without a release first finishes the old one at its last point, so the
    // earlier targets still get their ending events.
    if (pressed_) Release(lastPos_);
    // Counted before any receiver runs, so code called by this press already reads the new count.
    ++S().presses;
    pressed_ = true;
    dragging_ = false;
    released_ = false;
    pressPos_ = lastPos_ = p;
    PointerEventData e = Data(p);
    Object* top = e.currentRaycast.tryGet();
    Object* target = NearestReceiver(top, UIPointerEvent::Down);
    // A fallback for the whole path: an ancestor with a press receiver wins over a nearer object
    // that has just a click receiver. Release then finds a different click object and sends no
    // click.
    if (!target) target = NearestReceiver(top, UIPointerEvent::Click);
    pressTarget_ = Ref<Object>(target);
    dragTarget_ = Ref<Object>(NearestReceiver(top, UIPointerEvent::BeginDrag));
    // Falls back to the bare hit, so a graphic without receivers can be selected too.
    S().selected = Ref<Object>(target ? target : top);
    // A press elsewhere ends the text field's edit.
    if (auto* field = dynamic_cast<UITextField*>(S().editing.tryGet());
        field && (!top || !top->IsUnder(field->object())))
        field->Blur();
    if (target) Deliver(*target, UIPointerEvent::Down, e);
}

void UIRouter::Move(Vector2 p) {
    if (!pressed_) return;
    if (p == lastPos_ && dragging_) return;
    PointerEventData e = Data(p);
    // The distance is taken from the press point, not summed over moves. A press at (100, 100)
    // moved to (106, 108) is exactly 10 away and starts the drag.
    if (!dragging_ && dragTarget_.alive() && Vector2::Distance(p, pressPos_) >= kDragThreshold) {
        dragging_ = true;
        Object* press = pressTarget_.tryGet();
        // When the drag belongs to another object, the press target is let go now, and released_
        // keeps Release from sending it a second release or a click. When both are the same
        // object, it stays pressed and can still be clicked.
        if (press && press != dragTarget_.tryGet()) {
            Deliver(*press, UIPointerEvent::Up, e);
            released_ = true;
        }
        if (Object* d = dragTarget_.tryGet()) Deliver(*d, UIPointerEvent::BeginDrag, e);
    }
    // The move that starts a drag also sends its first Drag, so the distance already covered
    // reaches the receiver.
    if (dragging_ && p != lastPos_)
        if (Object* d = dragTarget_.tryGet()) Deliver(*d, UIPointerEvent::Drag, e);
    lastPos_ = p;
}

void UIRouter::Release(Vector2 p) {
    if (!pressed_) return;
    // Lets a jump to the release point start or continue a drag: a press at (0, 0) released at
    // (30, 0) with no move between still sends BeginDrag and Drag before the release.
    if (p != lastPos_) Move(p);
    PointerEventData e = Data(p);
    Object* press = pressTarget_.tryGet();
    if (press && !released_) Deliver(*press, UIPointerEvent::Up, e);
    if (dragging_)
        if (Object* d = dragTarget_.tryGet()) Deliver(*d, UIPointerEvent::EndDrag, e);
    Object* top = e.currentRaycast.tryGet();
    // The target must still be active after the calls above, and the release point must lead back
    // to it, so pressing one button and releasing over another clicks neither.
    if (press && !released_ && press->activeInTree() && NearestReceiver(top, UIPointerEvent::Click) == press)
        Deliver(*press, UIPointerEvent::Click, e);
    pressed_ = false;
    dragging_ = false;
    uint64_t seq = S().presses;
    pressTarget_.reset();
    dragTarget_.reset();
    // Hit-tested again, since the receivers just called may have changed what lies under the
    // point.
    ui::detail::PopupsOnRelease(HitTop(p), seq);
}

void UIRouter::Back() {
    ui::detail::PopupsOnBack();
}

void UIRouter::OnUpdate() {
    // Without this check, several active routers would each deliver the same events.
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
    // Handled after the pointer events, so Back acts on the popups as those events left them.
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
// Also restarts the press count at 0 and forgets the registered routers; one that lives on is not
// found by Current, as only OnCreate registers it.
void ResetRouters() {
    S() = RouterState{};
}
}  // namespace ui::detail

}  // namespace qf
