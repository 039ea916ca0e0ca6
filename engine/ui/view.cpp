/*
 * Runs the show and hide transitions of views and builds popups and message-driven graphs on top
 * of them. Show and Hide set the state, raise the started event, then finish at once or tween one
 * visibility number, which Apply turns into position, scale and alpha relative to a rest placement
 * captured once. Popups hook into the same path to keep a stack of shown ones and a queue that
 * shows one at a time; graphs call Show and Hide when they change node. Listeners may destroy or
 * reverse a view, so its state is checked again after they run.
 */
#include "engine/ui/view.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/frame/time.h"
#include "engine/ui/registry.h"
#include "engine/ui/router.h"

namespace qf {

// ---- views ----

void UIView::OnCreate() {
    EnsureRect(object());
    ui::detail::ViewList().emplace_back(this);
}

void UIView::OnDestroyed() {
    transition_.Kill();
    std::erase_if(ui::detail::ViewList(), [this](const Ref<UIView>& v) { return v.tryGet() == this; });
    auto& stack = ui::detail::PopupStack();
    // The stack holds popups while this may be a plain view, so both sides are compared as UIView
    // pointers. The popup queue is not touched here: AdvancePopupQueue drops dead entries when
    // their turn comes.
    std::erase_if(stack, [this](const Ref<UIPopup>& v) { return static_cast<UIView*>(v.tryGet()) == this; });
}

void UIView::OnStart() {
    // Start-hidden views hide before any start callback of their subtree (views start first), unless code showed
    // or hid them already.
    if (startHidden) HideAtStart();
}

void UIView::HideAtStart() {
    // A captured rest placement means the view was already shown or hidden through code, so a
    // later OnStart leaves it alone. That is what lets a popup hidden by Popups::Get be shown
    // before its start callback runs.
    if (!restTaken_) {
        restTaken_ = true;
        UIRect& r = EnsureRect(object());
        restAnchored_ = r.anchoredPosition();
        restScale_ = object().localScale();
        state_ = UIViewState::Visible;
        visibility_ = 1;
        // The state still reads Visible during this SetActive, so without the flag OnDisabled
        // would take it for a deactivation from outside.
        changing_ = true;
        object().SetActive(false);
        changing_ = false;
        state_ = UIViewState::Hidden;
        visibility_ = 0;
    }
}

void UIView::OnEnabled() {
    // Activated from outside: counts as shown, without events.
    if (!changing_ && state_ == UIViewState::Hidden) {
        state_ = UIViewState::Visible;
        visibility_ = 1;
        Apply();
    }
}

// Also covers a parent being deactivated: the view counts as hidden, with no events. OnHidden does
// not run, so a popup may stay in the stack; Popups::Top passes over it because it is not visible.
void UIView::OnDisabled() {
    if (!changing_ && !destroyed() && !object().activeInTree() && state_ != UIViewState::Hidden) {
        transition_.Kill();
        state_ = UIViewState::Hidden;
        visibility_ = 0;
        autoHideLeft_ = -1;
    }
}

UIView* UIView::Find(std::string_view category, std::string_view n) {
    for (auto& r : ui::detail::ViewList())
        if (UIView* v = r.tryGet(); v && !v->pendingDestroy() && v->category == category && v->name == n) return v;
    return nullptr;
}

std::vector<UIView*> UIView::FindAll(std::string_view category, std::string_view n) {
    std::vector<UIView*> out;
    for (auto& r : ui::detail::ViewList())
        if (UIView* v = r.tryGet(); v && !v->pendingDestroy() && v->category == category && v->name == n)
            out.push_back(v);
    return out;
}

Vector2 UIView::Offset(UIMoveDirection d) const {
    Vector2 size{0, 0};
    // The loop runs on to the top of the tree, so the outermost root canvas gives the distance.
    // Without one the size stays zero and the view does not move.
    for (Object* o = object().parent(); o; o = o->parent())
        if (auto* c = o->Get<UICanvas>(); c && c->isRoot()) size = EnsureRect(*o).size();
    switch (d) {
        case UIMoveDirection::Left:
            return {-size.x, 0};
        case UIMoveDirection::Right:
            return {size.x, 0};
        case UIMoveDirection::Top:
            return {0, size.y};
        case UIMoveDirection::Bottom:
            return {0, -size.y};
        default:
            return {0, 0};
    }
}

void UIView::Apply() {
    // Before the rest placement is captured there is nothing to offset from, and writing the zero
    // default would move the view to the wrong place.
    if (!restTaken_) return;
    bool hiding = state_ == UIViewState::Hiding;
    const UITransition& t = hiding ? hideTransition : showTransition;
    UIMoveDirection d = hiding ? hideDirection : showDirection;
    // At visibility 0.25 away is 0.75: a view entering from the right of a 1920 wide canvas stands
    // 1440 to the right of its rest position, and a transition scale of 0.8 gives 1 - 0.2 * 0.75 =
    // 0.85 of its rest scale.
    float away = 1 - visibility_;
    UIRect& r = EnsureRect(object());
    Vector2 off = Offset(d);
    r.SetAnchoredPosition(restAnchored_ + off * away);
    float s = 1 + (t.scale - 1) * away;
    object().SetLocalScale(restScale_ * s);
    // A group that already exists is written even without a fade, which brings back full alpha
    // when a faded show is reversed by a hide that does not fade. A missing group is added only
    // for a fade.
    if (t.fade || object().Get<UIGroup>()) {
        UIGroup* g = object().Get<UIGroup>();
        if (!g) g = &object().AddComponent<UIGroup>();
        g->alpha = t.fade ? Mathf::Clamp01(visibility_) : 1.0f;
    }
}

void UIView::Animate(float to, const UITransition& t) {
    transition_.Kill();
    // A reversal runs from where the view stands, over the share of the duration that is left to cover.
    float span = Mathf::Clamp01(std::abs(to - Mathf::Clamp01(visibility_)));
    // A hide stopped at visibility 0.25 and turned into a show with a 0.4 s duration covers 0.75
    // of the range, so it takes 0.3 s.
    bool showing = to > 0.5f;
    Ref<UIView> self(this);
    transition_ = Tweens::Float(
                      Ref<EngineObject>(this), [this] { return visibility_; },
                      [this](float v) {
                          visibility_ = v;
                          Apply();
                      },
                      to, t.duration * span)
                      .Ease(t.ease)
                      .RealTime()
                      .OnDone([self, showing] {
                          UIView* v = self.tryGet();
                          if (!v) return;
                          // The handle is dropped before finishing, so the Kill in FinishShow or
                          // FinishHide does not act on the tween whose callback is running.
                          v->transition_ = {};
                          if (showing && v->state_ == UIViewState::Showing)
                              v->FinishShow();
                          else if (!showing && v->state_ == UIViewState::Hiding)
                              v->FinishHide();
                      });
}

void UIView::Show(bool instant) {
    if (IsVisible()) return;
    // Reached when the view was deactivated from outside before any Show or Hide: its current
    // placement becomes the rest placement and the transition starts from fully hidden.
    if (!restTaken_) {
        restTaken_ = true;
        restAnchored_ = EnsureRect(object()).anchoredPosition();
        restScale_ = object().localScale();
        visibility_ = state_ == UIViewState::Hidden ? 0.0f : visibility_;
    }
    Ref<UIView> self(this);
    transition_.Kill();
    state_ = UIViewState::Showing;
    autoHideLeft_ = -1;
    changing_ = true;
    object().SetActive(true);
    changing_ = false;
    // Activation can run other components' callbacks, which may destroy this view; no member may
    // be touched after that.
    if (!self.alive()) return;
    OnShowStart();
    Apply();
    showStarted.Invoke();
    // A listener may have called Hide, or a nested call may have finished the show; carrying on
    // would then override the newer state.
    if (!self.alive() || state_ != UIViewState::Showing) return;
    if (instant || !(showTransition.duration > 0))
        FinishShow();
    else
        Animate(1, showTransition);
}

void UIView::FinishShow() {
    transition_.Kill();
    visibility_ = 1;
    state_ = UIViewState::Visible;
    Apply();
    // Set before the listeners run, so a Hide called from one of them clears the countdown again.
    // -1 means no countdown.
    autoHideLeft_ = autoHideDelay > 0 ? autoHideDelay : -1;
    OnShown();
    showFinished.Invoke();
}

void UIView::Hide(bool instant) {
    if (state_ == UIViewState::Hidden || state_ == UIViewState::Hiding) return;
    if (!restTaken_) {
        restTaken_ = true;
        restAnchored_ = EnsureRect(object()).anchoredPosition();
        restScale_ = object().localScale();
        visibility_ = 1;
    }
    Ref<UIView> self(this);
    transition_.Kill();
    state_ = UIViewState::Hiding;
    autoHideLeft_ = -1;
    OnHideStart();
    Apply();
    hideStarted.Invoke();
    if (!self.alive() || state_ != UIViewState::Hiding) return;
    // An inactive view has nothing to animate on screen, so it finishes at once. The negated
    // comparison treats a negative or NaN duration as instant too.
    if (instant || !(hideTransition.duration > 0) || !object().activeInTree())
        FinishHide();
    else
        Animate(0, hideTransition);
}

void UIView::FinishHide() {
    transition_.Kill();
    Ref<UIView> self(this);
    visibility_ = 0;
    state_ = UIViewState::Hidden;
    changing_ = true;
    object().SetActive(false);
    changing_ = false;
    if (!self.alive()) return;
    // The rest placement comes back, so a later activation from outside shows the view where it belongs.
    UIRect& r = EnsureRect(object());
    // Done after the deactivation, so the jump back from the hidden end is not seen.
    r.SetAnchoredPosition(restAnchored_);
    object().SetLocalScale(restScale_);
    if (auto* g = object().Get<UIGroup>(); g && hideTransition.fade) g->alpha = 1;
    OnHidden();
    if (!self.alive()) return;
    hideFinished.Invoke();
}

void UIView::OnUpdate() {
    float dt = Time::unscaledDelta();
    if (state_ == UIViewState::Visible && autoHideLeft_ > 0) {
        autoHideLeft_ -= dt;
        // The small tolerance keeps a rounding remainder from delaying the hide by another frame.
        if (autoHideLeft_ <= 1e-6f) {
            autoHideLeft_ = -1;
            Hide();
        }
    }
}

// ---- popups ----

namespace {
struct PopupState {
    // The transparent comparator lets Popups::Get look up a string_view without building a string.
    std::map<std::string, std::string, std::less<>> paths;
    Ref<Object> canvas;
    Ref<UIPopup> queueShowing;
};
// Allocated once and never freed, so it stays usable while other static objects are being
// destroyed.
PopupState& P() {
    static auto* s = new PopupState();
    return *s;
}
}  // namespace

void Popups::Register(std::string name, std::string templatePath) {
    P().paths[std::move(name)] = std::move(templatePath);
}

Object& Popups::Canvas() {
    // A canvas that is gone or about to go is replaced, so a new popup is not placed under a dying
    // parent.
    if (Object* o = P().canvas.tryGet(); o && !o->pendingDestroy()) return *o;
    Object& o = Object::Create("PopupCanvas");
    auto& c = o.AddComponent<UICanvas>();
    o.AddComponent<UIScaler>();
    c.sortingOrder = kSortingOrder;
    c.FitScreen();
    P().canvas = Ref<Object>(&o);
    return o;
}

PopupHandle Popups::Get(std::string_view name) {
    auto it = P().paths.find(name);
    // An unregistered "Confirm" resolves to "UI/Popups/Confirm".
    std::string path = it != P().paths.end() ? it->second : "UI/Popups/" + std::string(name);
    auto t = Resources::Load<Template>(path);
    if (!t) throw KeyNotFoundError("no popup named \"" + std::string(name) + "\" (" + path + ")");
    Object& copy = Instantiate(*t, &Canvas(), false);
    UIPopup* p = copy.Get<UIPopup>();
    if (!p) {
        // The unusable copy is removed before the throw, so a failed Get leaves nothing under the
        // canvas.
        DestroyNow(copy);
        throw KeyNotFoundError("popup template \"" + path + "\" has no UIPopup on its root");
    }
    p->HideAtStart();
    return PopupHandle(*p);
}

UIPopup* Popups::Top() {
    auto& stack = ui::detail::PopupStack();
    // Searches from the end, where the latest shown popup sits; popups that are already hiding are
    // skipped.
    for (size_t i = stack.size(); i-- > 0;)
        if (UIPopup* p = stack[i].tryGet(); p && p->IsVisible() && !p->pendingDestroy()) return p;
    return nullptr;
}

UIPopup* UIPopup::Of(const Object& o) {
    for (const Object* x = &o; x; x = x->parent())
        if (auto* p = x->Get<UIPopup>()) return p;
    return nullptr;
}

UIPopup* UIPopup::Of(const Component& c) {
    return Of(c.object());
}

void UIPopup::SetLabelTexts(const std::vector<std::string>& texts) {
    // Checked before any label changes, so a throw leaves the popup as it was. With fewer texts
    // than labels, the remaining labels keep their text.
    if (texts.size() > labels.size())
        throw ArgumentError("popup \"" + object().name() + "\" has " + std::to_string(labels.size()) + " labels, " +
                            std::to_string(texts.size()) + " texts given");
    for (size_t i = 0; i < texts.size(); ++i) {
        Object* o = labels[i].tryGet();
        UIText* t = o ? o->FindInChildren<UIText>(true) : nullptr;
        if (t) t->SetText(texts[i]);
    }
}

void UIPopup::SetImageSprites(const std::vector<UISpriteName>& sprites) {
    if (sprites.size() > images.size())
        throw ArgumentError("popup \"" + object().name() + "\" has " + std::to_string(images.size()) + " images, " +
                            std::to_string(sprites.size()) + " sprites given");
    for (size_t i = 0; i < sprites.size(); ++i)
        if (UIImage* img = images[i].tryGet()) img->SetSprite(sprites[i].atlas, sprites[i].name);
}

void UIPopup::ShowNow() {
    object().MoveToLast();
    Show();
}

void UIPopup::AddToQueue() {
    ui::detail::PopupQueue().emplace_back(this);
}

void UIPopup::SetCloseWays(bool anyButton, bool back, bool anywhere, bool containerClick, bool overlayClick) {
    hideOnAnyButton = anyButton;
    hideOnBack = back;
    hideOnClickAnywhere = anywhere;
    hideOnContainerClick = containerClick;
    hideOnOverlayClick = overlayClick;
}

void UIPopup::OnShowStart() {
    // Remembers the press count at show time, so the release of the press that opened the popup
    // cannot close it.
    showPress_ = UIRouter::pressCount();
    auto& stack = ui::detail::PopupStack();
    // Removing the old entry first moves a popup shown again to the top: with A, B in the stack,
    // showing A gives B, A. Dead entries go too.
    std::erase_if(stack, [this](const Ref<UIPopup>& r) { return r.tryGet() == this || !r.alive(); });
    stack.emplace_back(this);
    if (UIGraphic* g = overlay.tryGet()) g->catchesInput = true;
}

void UIPopup::OnHideStart() {
    // The overlay lets input through as soon as the hide starts.
    if (UIGraphic* g = overlay.tryGet()) g->catchesInput = false;
}

void UIPopup::OnHidden() {
    auto& stack = ui::detail::PopupStack();
    std::erase_if(stack, [this](const Ref<UIPopup>& r) { return r.tryGet() == this || !r.alive(); });
    if (destroyAfterHide) Destroy(object());
}

void UIPopup::ButtonClicked() {
    if (hideOnAnyButton && IsVisible()) Hide();
}

namespace ui::detail {

void PopupsOnRelease(Object* hit, uint64_t pressSeq) {
    UIPopup* p = Popups::Top();
    // If the popup opened at press 7, the release of press 7 is ignored and press 8 is the first
    // that can close it. Only the top popup reacts.
    if (!p || pressSeq <= p->showPress()) return;
    bool close = p->hideOnClickAnywhere;
    if (hit) {
        if (Object* c = p->container.tryGet(); c && p->hideOnContainerClick && hit->IsUnder(*c)) close = true;
        if (UIGraphic* g = p->overlay.tryGet(); g && p->hideOnOverlayClick && hit->IsUnder(g->object())) close = true;
    }
    if (close) p->Hide();
}

bool PopupsOnBack() {
    UIPopup* p = Popups::Top();
    if (!p) return false;
    if (p->hideOnBack) p->Hide();
    // The back press is consumed even when the popup does not close on it, so it does not reach
    // what lies below.
    return true;
}

void AdvancePopupQueue() {
    auto& q = PopupQueue();
    UIPopup* showing = P().queueShowing.tryGet();
    // A popup that is still hiding keeps its turn; the next one waits until the state is Hidden or
    // the popup is gone.
    if (showing && !showing->pendingDestroy() && showing->state() != UIViewState::Hidden) return;
    P().queueShowing.reset();
    while (!q.empty()) {
        Ref<UIPopup> next = q.front();
        // Taken out before ShowNow, because show callbacks may queue more popups and change this
        // list.
        q.erase(q.begin());
        UIPopup* p = next.tryGet();
        if (!p || p->pendingDestroy()) continue;  // destroyed before its turn: leaves the queue
        P().queueShowing = next;
        p->ShowNow();
        return;
    }
}

// Only references are dropped, no objects are destroyed here; registered template paths are kept.
void ResetPopups() {
    PopupQueue().clear();
    PopupStack().clear();
    P().canvas.reset();
    P().queueShowing.reset();
}

}  // namespace ui::detail

// ---- graphs ----

void UIGraph::OnCreate() {
    ui::detail::GraphList().emplace_back(this);
}

void UIGraph::OnDestroyed() {
    std::erase_if(ui::detail::GraphList(), [this](const Ref<UIGraph>& g) { return g.tryGet() == this; });
}

void UIGraph::OnStart() {
    // Skipped when code has already entered a node. The start node is entered without transitions.
    if (current_.empty() && !startNode.empty()) GoToNode(startNode, true);
}

const UIGraphNode* UIGraph::Node(std::string_view n) const {
    for (auto& node : nodes)
        if (node.name == n) return &node;
    return nullptr;
}

void UIGraph::GoToNode(std::string_view n, bool instant) {
    const UIGraphNode* next = Node(n);
    if (!next) throw KeyNotFoundError("UI graph \"" + name + "\" has no node \"" + std::string(n) + "\"");
    const UIGraphNode* old = Node(current_);
    // Set after the unknown-node check, so a throw changes nothing, and before any view changes,
    // so a listener that sends a message is matched against the new node.
    current_ = next->name;
    auto shows = [&](UIView* v) {
        for (auto& r : next->show)
            if (r.tryGet() == v) return true;
        return false;
    };
    // Going from a node showing A and B to one showing B and C hides A, leaves B showing without a
    // new transition, and shows C.
    if (old)
        for (auto& r : old->show)
            if (UIView* v = r.tryGet(); v && !shows(v)) v->Hide(instant);
    for (auto& r : next->hide)
        if (UIView* v = r.tryGet()) v->Hide(instant);
    for (auto& r : next->show)
        if (UIView* v = r.tryGet()) {
            // Each view moves to the end in turn, so the order of the show list becomes the
            // sibling order.
            v->object().MoveToLast();
            v->Show(instant);
        }
    if (!next->scene.empty()) Scenes::LoadScene(next->scene);
}

bool UIGraph::Receive(std::string_view message) {
    const UIGraphLink* fromCurrent = nullptr;
    const UIGraphLink* fromAny = nullptr;
    for (auto& l : links) {
        if (l.message != message) continue;
        if (l.from == current_ && !fromCurrent) fromCurrent = &l;
        if (l.from.empty() && !fromAny) fromAny = &l;
    }
    // A link from the current node wins over an any-node link wherever they stand in the list;
    // among equals the first listed wins.
    const UIGraphLink* l = fromCurrent ? fromCurrent : fromAny;
    if (!l) return false;
    // Copied because listeners run by GoToNode could change the links while the name is still in
    // use.
    std::string to = l->to;
    GoToNode(to);
    return true;
}

UIGraph* UIGraph::Find(std::string_view n) {
    for (auto& r : ui::detail::GraphList())
        if (UIGraph* g = r.tryGet(); g && !g->pendingDestroy() && g->name == n) return g;
    return nullptr;
}

void UIGraph::Broadcast(std::string_view message) {
    // Iterates over a copy, since a handler may create or destroy graphs and change the shared
    // list; destroyed ones fail tryGet and are skipped.
    std::vector<Ref<UIGraph>> graphs = ui::detail::GraphList();
    bool any = false;
    for (auto& r : graphs)
        if (UIGraph* g = r.tryGet(); g && !g->pendingDestroy())
            ui::detail::Isolated([&] { any |= g->Receive(message); });
    if (!any) Log::Info("UI message \"" + std::string(message) + "\" ignored: no graph listens to it");
}

}  // namespace qf
