/*
 * Draws a tutorial step on screen with a text line, a hand and a mask whose hole follows the
 * focused element, and records presses for the step to read. StartGuide saves the layout and
 * activates the presenter, Focus or Dim clears the press flags and sets up the mask, and StopGuide
 * restores the layout and hides everything. A click on the layer over the hole raises onClick,
 * which sets the flags, and is then handed to the elements beneath. While enabled, FocusItem
 * recomputes the hole after each update.
 */
#include "tutorial/guide/guide_presenter.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/render/camera.h"
#include "engine/ui/controls.h"
#include "tutorial/guide/guide_manager.h"

using qf::Object;
using qf::Ref;
using qf::Vector2;
using qf::Vector3;

// ---- presenter ----

namespace {
std::vector<Ref<GuidePresenter>>& PresenterList() {
    static std::vector<Ref<GuidePresenter>> list;
    return list;
}
}  // namespace

std::vector<GuidePresenter*> GuidePresenter::Presenters() {
    auto& list = PresenterList();
    // Dead handles are removed on each call; presenters awaiting destruction stay listed but are
    // left out of the result.
    std::erase_if(list, [](const Ref<GuidePresenter>& r) { return !r.alive(); });
    std::vector<GuidePresenter*> out;
    for (auto& r : list)
        if (!r->pendingDestroy()) out.push_back(r.get());
    return out;
}

GuidePresenter* GuidePresenter::FindLast(std::string_view id) {
    auto all = Presenters();
    // Searching from the end lets the most recently created presenter win when several share an
    // id.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->presenterId == id) return *it;
    return nullptr;
}

void GuidePresenter::OnCreate() {
    Object& self = object();
    if (!self.children().empty()) self.children().front()->SetActive(true);
    Ref<GuidePresenter> me(this);
    auto& list = PresenterList();
    // Listing happens before the object is deactivated, so FindLast can return a hidden presenter
    // for StartGuide to activate.
    if (std::find(list.begin(), list.end(), me) == list.end()) list.push_back(me);
    // Hidden until a step starts.
    self.SetActive(false);
}

void GuidePresenter::OnStart() {
    if (FocusItem* f = focusItem(); f && f->clickThrough.alive()) {
        clickListener_ = f->clickThrough->onClick.Add([this] { OnFocusClick(); });
        // Remembers the exact component subscribed to, so OnDestroyed removes the listener from
        // that one even if the focus item's reference has changed.
        subscribedTo_ = Ref<qf::Component>(f->clickThrough.get());
    }
}

void GuidePresenter::OnDestroyed() {
    std::erase(PresenterList(), Ref<GuidePresenter>(this));
    if (auto* c = dynamic_cast<GuideClickThrough*>(subscribedTo_.tryGet())) c->onClick.Remove(clickListener_);
}

FocusItem* GuidePresenter::focusItem() const { return object().Get<FocusItem>(); }

void GuidePresenter::StartGuide() {
    // Saved before the step moves anything, because StopGuide puts these positions back. A second
    // StartGuide without a StopGuide would save the moved positions instead.
    if (textContainer.alive()) textContainerPos = textContainer->anchoredPosition();
    if (hand.alive()) {
        handPos = hand->anchoredPosition();
        hand->object().SetActive(false);
    }
    object().SetActive(true);
}

void GuidePresenter::StopGuide() {
    if (textContainer.alive()) textContainer->SetAnchoredPosition(textContainerPos);
    if (hand.alive()) {
        hand->SetAnchoredPosition(handPos);
        hand->object().SetActive(false);
    }
    if (!pendingDestroy()) object().SetActive(false);
}

void GuidePresenter::ShowText(const std::string& t, Vector2 offset) {
    if (!textContainer.alive()) return;
    if (t.empty()) {
        textContainer->object().SetActive(false);
        return;
    }
    textContainer->object().SetActive(true);
    // The offset replaces the anchored position; it is not added to the saved one.
    textContainer->SetAnchoredPosition(offset);
    if (text.alive()) text->SetText(t);
}

bool GuidePresenter::Focus(Object& target) {
    // Clearing both flags keeps a press from an earlier wait from completing this one.
    focusClicked = false;
    anyClicked = false;
    qf::UIRect* rect = target.Get<qf::UIRect>();
    FocusItem* f = focusItem();
    if (!rect) {
        qf::Log::Error("guide focus target is not a UI element: " + target.name());
        if (hand.alive()) hand->object().SetActive(false);
        if (f) f->Dim();
        return false;
    }
    if (hand.alive()) hand->object().SetActive(true);
    if (f) f->Focus(*rect);
    return true;
}

void GuidePresenter::Dim() {
    focusClicked = false;
    anyClicked = false;
    if (hand.alive()) hand->object().SetActive(false);
    if (FocusItem* f = focusItem()) f->Dim();
}

void GuidePresenter::OnFocusClick() {
    focusClicked = true;
    anyClicked = true;
}

void GuidePresenter::OnPointerDown(qf::PointerEventData&) { anyClicked = true; }

// ---- click-through ----

void GuideClickThrough::PassOn(qf::UIPointerEvent kind, qf::PointerEventData& e) {
    Object* received = e.currentRaycast.tryGet();
    for (Object* hit : qf::UIRouter::HitAll(e.position)) {
        // Skips the object that received the event and this one, which would otherwise get the
        // same event again.
        if (hit == received || hit == &object()) continue;
        qf::UIRouter::Deliver(*hit, kind, e);
        // Hits above the first trigger or button get the event too. For a plain image, a button
        // and a panel, the image and button receive it and the panel does not.
        if (hit->Get<GuideTrigger>() || hit->Get<qf::UIButton>()) break;
    }
}

void GuideClickThrough::OnPointerClick(qf::PointerEventData& e) {
    // Listeners run first, so focusClicked is set before a button underneath reacts, for instance
    // by changing the scene.
    onClick.Invoke();
    PassOn(qf::UIPointerEvent::Click, e);
}

void GuideClickThrough::OnPointerDown(qf::PointerEventData& e) { PassOn(qf::UIPointerEvent::Down, e); }

void GuideClickThrough::OnPointerUp(qf::PointerEventData& e) { PassOn(qf::UIPointerEvent::Up, e); }

// ---- focus mask ----

void FocusItem::EnsureMaterial() {
    // The values are written to a private copy, so other users of maskMaterial keep theirs. Focus
    // and Dim may run before OnStart; whichever comes first makes the copy.
    if (material_ || !maskMaterial) return;
    material_ = maskMaterial->Copy();
    if (mask.alive())
        if (auto* g = mask->Get<qf::UIGraphic>()) g->material = material_;
}

void FocusItem::OnStart() { EnsureMaterial(); }

void FocusItem::Focus(qf::UIRect& target) {
    EnsureMaterial();
    if (!targetCanvas.alive()) {
        // The hole is given in the coordinates of the canvas the mask is drawn on: the outermost one above it.
        qf::UIRect* root = nullptr;
        for (Object* o = &object(); o; o = o->parent())
            if (o->Get<qf::UICanvas>()) root = o->Get<qf::UIRect>();
        if (root) targetCanvas = Ref<qf::UIRect>(root);
    }
    if (mask.alive()) mask->SetActive(!disableMask);
    _target = Ref<qf::UIRect>(&target);
    if (clickThrough.alive()) clickThrough->object().SetActive(true);
    // OnAfterUpdate disables this component when its target is gone, so a new target has to enable
    // it again.
    SetEnabled(true);
}

void FocusItem::Dim() {
    EnsureMaterial();
    _target = {};
    if (mask.alive()) mask->SetActive(!disableMask);
    // With no hole there is nothing to press through, so the pass-on layer is switched off.
    if (clickThrough.alive()) clickThrough->object().SetActive(false);
    if (material_) {
        material_->SetFloat(kWidth, 0);
        material_->SetFloat(kHeight, 0);
    }
    // With an empty target the next OnAfterUpdate disables this again before writing any size, so
    // the zero-sized hole stays.
    SetEnabled(true);
}

// A camera on the canvas object projects the world point first; without one, world x and y serve
// as screen coordinates. If there is no canvas or the conversion fails, the screen point itself is
// returned.
Vector2 FocusItem::CanvasLocal(Vector3 world) const {
    Vector2 screen{world.x, world.y};
    const Object* cameraObject = nullptr;
    if (targetCanvas.alive()) {
        if (auto* cam = targetCanvas->object().Get<qf::Camera>()) {
            Vector3 s = cam->WorldToScreenPoint(world);
            screen = {s.x, s.y};
            cameraObject = &targetCanvas->object();
        }
        Vector2 local;
        if (targetCanvas->ScreenToLocal(screen, local, cameraObject)) return local;
    }
    return screen;
}

void FocusItem::OnAfterUpdate() {
    qf::UIRect* target = _target.tryGet();
    if (!target || target->pendingDestroy()) {
        // Nothing to follow: the last hole stays as it is.
        SetEnabled(false);
        return;
    }
    _corners = target->WorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the centre: (100, 200) and (300, 260) give
    // (200, 230).
    Vector3 worldCentre = (_corners[0] + _corners[2]) * 0.5f;
    Vector2 centre = CanvasLocal(worldCentre);
    if (material_) material_->SetVector(kCenter, {centre.x, centre.y, 0, 0});
    if (clickThrough.alive()) {
        qf::UIRect& r = qf::EnsureRect(clickThrough->object());
        Vector2 size = target->size();
        r.SetSizeAlongAnchors(0, size.x);
        r.SetSizeAlongAnchors(1, size.y);
        clickThrough->object().SetPosition(worldCentre);
    }
    Vector2 c0 = CanvasLocal(_corners[0]);
    Vector2 c2 = CanvasLocal(_corners[2]);
    if (material_) {
        // Sizes are measured after conversion to canvas coordinates, matching the centre. Corners
        // at x = -50 and x = 70 give a width of 120, and fabs makes their order irrelevant.
        material_->SetFloat(kWidth, std::fabs(c0.x - c2.x));
        material_->SetFloat(kHeight, std::fabs(c0.y - c2.y));
    }
}

// ---- pulse ----

void ScaleUpAndDown::OnEnabled() {
    // Ends the previous sequence so that two never drive the same scale after a re-enable.
    _tween.Kill();
    Object& o = object();
    _tween = qf::Tweens::Sequence();
    // One pass lasts 0.4 + 0.4 + 0.6 = 1.4: down to 0.7, back to full size, then a pause.
    _tween.Then(qf::Tweens::Scale(o, 0.7f, 0.4f)).Then(qf::Tweens::Scale(o, 1.0f, 0.4f)).Wait(0.6f);
    _tween.Loops(-1).Link(o);
}

void ScaleUpAndDown::OnDisabled() {
    _tween.Kill();
}

// ---- dialog line ----

void ScriptGuidePresenter::ShowScript(const ScriptData& line) {
    if (presenter.alive()) presenter->ShowText(line.dialog, {line.offsetX, line.offsetY});
    // Position 1 shows the first image and 2 the second; another value hides both.
    if (左边图像.alive()) 左边图像->SetActive(line.position == 1);
    if (右边图像.alive()) 右边图像->SetActive(line.position == 2);
}

const qf::Sprite* SpriteLoader::GetSprite(const std::string&, const std::string&) { return nullptr; }
