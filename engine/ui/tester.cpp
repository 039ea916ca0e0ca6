/*
 * Finds UI elements, judges what a player could see or hit of them, and scripts pointer and key
 * input for coming frames. Lookups start from the live root canvases, and the visibility checks
 * all rest on the screen rectangle of an element. Click and Drag only queue events with frame
 * numbers counted from the current one, so nothing happens until frames run, for example through
 * Step. The shared state is the last error, which Click and Drag clear or overwrite.
 */
#include "engine/ui/tester.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/input.h"
#include "engine/frame/time.h"
#include "engine/ui/registry.h"
#include "engine/ui/ui.h"

namespace qf {

namespace {

// Keeps registry order, which need not be draw order, and leaves out expired references, nested
// canvases and objects already marked for destruction.
std::vector<Object*> CanvasRoots() {
    std::vector<Object*> out;
    for (auto& r : ui::detail::Canvases())
        if (UICanvas* c = r.tryGet(); c && c->isRoot() && !c->object().pendingDestroy()) out.push_back(&c->object());
    return out;
}

// Pre-order search: an object's own text is tested before its children. Visibility is not tested,
// so a hidden match can be returned ahead of a shown one.
Object* FindText(Object& o, std::string_view text) {
    if (auto* t = o.Get<UIText>(); t && t->text() == text) return &o;
    for (Object* c : o.children())
        if (Object* f = FindText(*c, text)) return f;
    return nullptr;
}

// Lists type names starting with "UI", joined by commas. UIRect is left out because DumpTree
// prints the rectangle itself.
std::string Components(const Object& o) {
    std::string s;
    for (int i = 0, n = o.componentCount(); i < n; ++i) {
        const std::string& t = o.GetComponentAt(i).typeName();
        if (t.rfind("UI", 0) != 0 || t == "UIRect") continue;
        if (!s.empty()) s += ",";
        s += t;
    }
    return s;
}

// Writes one line per object, indented two spaces per level, then recurses. A plain object at
// depth 1 gives "  Panel shown=1 interactive=1 rect=(10,20 100x30)".
void DumpTree(const Object& o, int depth, std::string& out) {
    Rect r = UITester::ScreenRect(o);
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    out += o.name();
    std::string comps = Components(o);
    if (!comps.empty()) out += " [" + comps + "]";
    if (auto* t = o.Get<UIText>()) out += " \"" + t->text() + "\"";
    out += fmt::format(" shown={} interactive={} rect=({:g},{:g} {:g}x{:g})", UITester::Shown(o) ? 1 : 0,
                       UITester::Interactive(o) ? 1 : 0, r.x, r.y, r.width, r.height);
    if (!o.activeOwn()) out += " inactive";
    out += "\n";
    for (Object* c : o.children()) DumpTree(*c, depth + 1, out);
}

}  // namespace

// Splits at the first slash: "Canvas/Panel/Button" gives head "Canvas" and rest "Panel/Button". A
// root canvas of that name wins over any other object, which is looked up only as a fallback.
Object* UITester::Find(std::string_view path) {
    std::string_view head = path.substr(0, path.find('/'));
    std::string_view rest = head.size() < path.size() ? path.substr(head.size() + 1) : std::string_view();
    Object* root = nullptr;
    for (Object* c : CanvasRoots())
        if (c->name() == head) {
            root = c;
            break;
        }
    if (!root) root = Object::FindNamed(head);
    if (!root) return nullptr;
    return rest.empty() ? root : root->Find(rest);
}

Object* UITester::FindByText(std::string_view text) {
    auto canvases = UICanvas::DrawOrder();
    for (UICanvas* c : canvases)
        if (Object* o = FindText(c->object(), text)) return o;
    return nullptr;
}

// Climbs to the topmost parent, even one above the canvas. Names need not be unique, so the path
// may also fit a sibling.
std::string UITester::PathOf(const Object& o) {
    std::string p = o.name();
    for (const Object* x = o.parent(); x; x = x->parent()) p = x->name() + "/" + p;
    return p;
}

std::string UITester::TextOf(const Object& o) {
    auto* t = o.FindInChildren<UIText>(true);
    return t ? t->text() : std::string();
}

// An object without a UIRect yields a zero-size rectangle at its position. Otherwise the box
// encloses all corners, so a 10x10 square turned by 45 degrees measures about 14.1x14.1.
Rect UITester::ScreenRect(const Object& o) {
    auto* r = o.Get<UIRect>();
    if (!r) {
        Vector3 p = o.position();
        return {p.x, p.y, 0, 0};
    }
    auto c = r->WorldCorners();
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UITester::Shown(const Object& o) {
    if (!o.activeInTree() || o.pendingDestroy()) return false;
    // Written as a negated comparison so that a NaN alpha also counts as hidden.
    if (!(EffectiveAlpha(o) > 0)) return false;
    Vector3 s = o.lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    Rect r = ScreenRect(o);
    Rect screen{0, 0, static_cast<float>(App::screenWidth()), static_cast<float>(App::screenHeight())};
    // The last assignment wins, so the outermost root canvas decides. Under a world canvas the
    // corners are not screen pixels, so the screen test is skipped.
    bool world = false;
    for (const Object* x = &o; x; x = x->parent())
        if (auto* c = x->Get<UICanvas>(); c && c->isRoot()) world = c->renderMode == UIRenderMode::World;
    if (!world && !(r.xMax() >= screen.xMin() && r.xMin() <= screen.xMax() && r.yMax() >= screen.yMin() &&
                    r.yMin() <= screen.yMax()))
        return false;
    // Starts at the parent: an element's own clip does not hide it. Each clip is tested
    // separately, and merely touching its edge counts as clipped, whereas touching the screen edge
    // still counts as on screen.
    for (const Object* x = o.parent(); x; x = x->parent())
        if (auto* clip = x->Get<UIClip>(); clip && clip->enabled()) {
            Rect b = clip->ScreenBounds();
            if (!(r.xMax() > b.xMin() && r.xMin() < b.xMax() && r.yMax() > b.yMin() && r.yMin() < b.yMax()))
                return false;
        }
    return true;
}

bool UITester::Interactive(const Object& o) {
    if (!o.activeInTree()) return false;
    if (auto* c = o.Get<UIControl>()) return c->IsInteractive();
    return GroupsInteractive(o);
}

bool UITester::Clickable(const Object& o) {
    Rect r = ScreenRect(o);
    Object* top = UIRouter::HitTop(r.center());
    return top && top->IsUnder(o);
}

// Returns false so that callers can record the message and leave in one statement.
bool UITester::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

bool UITester::Click(std::string_view path) {
    Object* o = Find(path);
    if (!o) return Fail("no element at \"" + std::string(path) + "\"");
    return Click(*o);
}

bool UITester::Click(Object& o) {
    error_.clear();
    // The rectangle and hit test below need current positions, so layout is run here unless a
    // frame is already in progress.
    if (!Engine::inFrame()) ui::detail::LayoutPhase();
    std::string path = PathOf(o);
    if (!Shown(o)) return Fail(path + " is not shown");
    Rect r = ScreenRect(o);
    Object* top = UIRouter::HitTop(r.center());
    if (!top) return Fail(path + ": nothing catches input at its centre");
    if (!top->IsUnder(o)) return Fail(path + " is blocked by " + PathOf(*top));
    // Press and release go to separate frames, f + 1 and f + 2, so two steps play the click. True
    // means it was scripted, not that a handler ran.
    PressAt(r.center());
    int64_t f = Time::frameCount();
    Input::ScriptAt(f + 2, {InputEvent::Kind::PointerUp, Key::None, r.center()});
    return true;
}

// Unlike Click, this does not check that the element is shown or on top. With f = 10 and frames =
// 5 the press falls on frame 11, the moves on 12 to 16 and the release on 17, so it takes frames +
// 2 steps.
bool UITester::Drag(std::string_view path, Vector2 delta, int frames) {
    error_.clear();
    Object* o = Find(path);
    if (!o) return Fail("no element at \"" + std::string(path) + "\"");
    ui::detail::LayoutPhase();
    Vector2 start = ScreenRect(*o).center();
    int64_t f = Time::frameCount();
    // At least one move is needed to reach the end point, and the division below needs a non-zero
    // count.
    frames = std::max(1, frames);
    Input::ScriptAt(f + 1, {InputEvent::Kind::PointerDown, Key::None, start});
    for (int i = 1; i <= frames; ++i)
        Input::ScriptAt(f + 1 + i, {InputEvent::Kind::PointerMove, Key::None,
                                    start + delta * (static_cast<float>(i) / static_cast<float>(frames))});
    Input::ScriptAt(f + 2 + frames, {InputEvent::Kind::PointerUp, Key::None, start + delta});
    return true;
}

void UITester::PressAt(Vector2 p) {
    Input::ScriptAt(Time::frameCount() + 1, {InputEvent::Kind::PointerDown, Key::None, p});
}

void UITester::ReleaseAt(Vector2 p) {
    Input::ScriptAt(Time::frameCount() + 1, {InputEvent::Kind::PointerUp, Key::None, p});
}

void UITester::Back() {
    int64_t f = Time::frameCount();
    Input::ScriptAt(f + 1, {InputEvent::Kind::KeyDown, Key::Escape, {}});
    Input::ScriptAt(f + 2, {InputEvent::Kind::KeyUp, Key::Escape, {}});
}

void UITester::Type(std::string_view text) {
    Input::QueueText(std::string(text));
}

void UITester::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Engine::Step(dt);
}

std::string UITester::Dump(const Object* root) {
    std::string out;
    if (root) {
        DumpTree(*root, 0, out);
        return out;
    }
    // Without a root only canvas trees are printed; objects outside them are left out.
    for (Object* c : CanvasRoots()) DumpTree(*c, 0, out);
    return out;
}

}  // namespace qf
