#pragma once
// Views, popups and UI graphs.
//
// A view is shown or hidden with a transition (a move from or to a screen edge, a fade, a scale) run by a real-time
// tween with the transition's ease.
// Hidden means the object is inactive. Show while visible or showing, and hide while hidden or hiding, do nothing
// and raise nothing; a show during a hide (or the reverse) stops the running transition without its finished event
// and runs the other from where it stands. An instant transition fires both events inside the call.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/enum_info.h"
#include "engine/object/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"

namespace qf {

enum class UIViewState { Visible, Hidden, Showing, Hiding };
enum class UIMoveDirection { None = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

struct UITransition {
    float duration = 0;  // real seconds; 0 is instant
    bool fade = false;
    // Scale at the hidden end (1: no scaling).
    float scale = 1;
    // The curve over the transition's time, for a show and a hide alike (an in-quad hide leaves slowly at first).
    qf::Ease ease = qf::Ease::Linear;
    template <class V>
    void Describe(V& v) {
        v("duration", duration);
        v("fade", fade);
        v("scale", scale);
        v("ease", ease);
    }
};

class UIView : public Component {
public:
    static constexpr std::string_view kTypeName = "UIView";

    std::string category, name;
    bool startHidden = false;
    UITransition showTransition, hideTransition;
    // Where the view moves in from when shown and out to when hidden (by the canvas's width or height).
    UIMoveDirection showDirection = UIMoveDirection::None;
    UIMoveDirection hideDirection = UIMoveDirection::None;
    // Hides by itself this many real seconds after its show finished (0: never).
    float autoHideDelay = 0;

    UIEvent<> showStarted, showFinished, hideStarted, hideFinished;

    UIViewState state() const { return state_; }
    bool IsVisible() const { return state_ == UIViewState::Visible || state_ == UIViewState::Showing; }
    void Show(bool instant = false);
    void Hide(bool instant = false);
    // Hidden without events, before anything showed or hid the view.
    void HideAtStart();

    // The first view with that (category, name) in creation order, hidden ones included; null when none.
    static UIView* Find(std::string_view category, std::string_view name);
    // Every such view, in creation order.
    static std::vector<UIView*> FindAll(std::string_view category, std::string_view name);

    template <class V>
    void Describe(V& v) {
        DescribeView(v);
    }
    template <class V>
    void DescribeView(V& v) {
        v("category", category);
        v("name", name);
        v("startHidden", startHidden);
        v("showTransition", showTransition);
        v("hideTransition", hideTransition);
        v("showDirection", showDirection);
        v("hideDirection", hideDirection);
        v("autoHideDelay", autoHideDelay);
        v("onShowStarted", showStarted.bindings);
        v("onShowFinished", showFinished.bindings);
        v("onHideStarted", hideStarted.bindings);
        v("onHideFinished", hideFinished.bindings);
    }

    void OnCreate() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;
    void OnDestroyed() override;

protected:
    virtual void OnShowStart() {}
    virtual void OnHideStart() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}

private:
    void Apply();
    // Runs the transition tween from the current visibility to `to` (1 shown, 0 hidden).
    void Animate(float to, const UITransition& t);
    void FinishShow();
    void FinishHide();
    Vector2 Offset(UIMoveDirection d) const;

    UIViewState state_ = UIViewState::Visible;
    float visibility_ = 1;  // 0 hidden .. 1 shown (an overshooting ease passes the ends)
    Tween transition_;
    float autoHideLeft_ = -1;
    bool changing_ = false;  // our own SetActive is running
    bool restTaken_ = false;
    Vector2 restAnchored_;
    Vector3 restScale_ = Vector3::one();
};

struct UISpriteName {
    std::shared_ptr<const SpriteAtlas> atlas;
    std::string name;
};

class UIPopup : public UIView {
public:
    static constexpr std::string_view kTypeName = "UIPopup";

    // Objects each carrying a text, and images, in template order.
    std::vector<Ref<Object>> labels;
    std::vector<Ref<UIImage>> images;
    Ref<Object> container;
    Ref<UIGraphic> overlay;
    bool destroyAfterHide = true;
    // The five close ways; they react to presses that begin after the popup started showing.
    bool hideOnAnyButton = false;
    bool hideOnBack = true;
    bool hideOnClickAnywhere = false;
    bool hideOnContainerClick = false;
    bool hideOnOverlayClick = false;

    // ArgumentError when the list holds more entries than the template has labels (images).
    void SetLabelTexts(const std::vector<std::string>& texts);
    void SetImageSprites(const std::vector<UISpriteName>& sprites);
    // Shows now, above every popup shown before it, outside the queue.
    void ShowNow();
    // Shown once every popup queued before it is hidden or gone (checked in the layout phase).
    void AddToQueue();
    void SetCloseWays(bool anyButton, bool back, bool anywhere, bool containerClick, bool overlayClick);

    // The popup a component sits on (null when none).
    static UIPopup* Of(const Component& c);
    static UIPopup* Of(const Object& o);

    // Called by buttons inside the popup after their listeners.
    void ButtonClicked();
    uint64_t showPress() const { return showPress_; }

    template <class V>
    void Describe(V& v) {
        DescribeView(v);
        v("labels", labels);
        v("images", images);
        v("container", container);
        v("overlay", overlay);
        v("destroyAfterHide", destroyAfterHide);
        v("hideOnAnyButton", hideOnAnyButton);
        v("hideOnBack", hideOnBack);
        v("hideOnClickAnywhere", hideOnClickAnywhere);
        v("hideOnContainerClick", hideOnContainerClick);
        v("hideOnOverlayClick", hideOnOverlayClick);
    }

protected:
    void OnShowStart() override;
    void OnHideStart() override;
    void OnHidden() override;

private:
    uint64_t showPress_ = 0;
};

// A popup copy by handle: hiding through the handle of a destroyed copy does nothing.
class PopupHandle {
public:
    PopupHandle() = default;
    explicit PopupHandle(UIPopup& p) : ref_(&p) {}
    bool alive() const { return ref_.alive(); }
    explicit operator bool() const { return alive(); }
    UIPopup* operator->() const { return ref_.get(); }
    UIPopup& operator*() const { return *ref_.get(); }
    UIPopup* tryGet() const { return ref_.tryGet(); }
    void Hide(bool instant = false) const {
        if (UIPopup* p = ref_.tryGet()) p->Hide(instant);
    }

private:
    Ref<UIPopup> ref_;
};

class Popups {
public:
    // A fresh copy of the template registered under the name (default "UI/Popups/<name>"), made under the scene's
    // popup canvas with its creation callbacks run, then hidden. KeyNotFoundError naming it when there is none.
    static PopupHandle Get(std::string_view name);
    static void Register(std::string name, std::string templatePath);
    // The scene's popup canvas (an overlay canvas at sorting order 100), made on first use.
    static Object& Canvas();
    // The topmost shown popup, or null.
    static UIPopup* Top();
    static constexpr int kSortingOrder = 100;
};

// A node of a UI graph: the views it shows on entry, views it hides, an optional scene to load.
struct UIGraphNode {
    std::string name;
    std::vector<Ref<UIView>> show;
    std::vector<Ref<UIView>> hide;
    std::string scene;
    template <class V>
    void Describe(V& v) {
        v("name", name);
        v("show", show);
        v("hide", hide);
        v("scene", scene);
    }
};

// A connection on a message: from a node ("" is any node) to a node.
struct UIGraphLink {
    std::string from, message, to;
    template <class V>
    void Describe(V& v) {
        v("from", from);
        v("message", message);
        v("to", to);
    }
};

class UIGraph : public Component {
public:
    static constexpr std::string_view kTypeName = "UIGraph";
    std::string name;
    std::string startNode;
    std::vector<UIGraphNode> nodes;
    std::vector<UIGraphLink> links;

    const std::string& currentNode() const { return current_; }
    // Enters the node: views the old node showed and the new one does not are hidden, the new node's views are
    // shown, then its scene load runs. KeyNotFoundError for an unknown node.
    void GoToNode(std::string_view node, bool instant = false);
    void SetActiveNode(std::string_view node) { GoToNode(node); }
    // Follows the message when the current node (or an any-node link) listens to it; true when it did.
    bool Receive(std::string_view message);

    static UIGraph* Find(std::string_view name);
    // Reaches every live graph; a message nobody listens to is ignored with a log line.
    static void Broadcast(std::string_view message);

    template <class V>
    void Describe(V& v) {
        v("name", name);
        v("startNode", startNode);
        v("nodes", nodes);
        v("links", links);
    }
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    const UIGraphNode* Node(std::string_view n) const;
    std::string current_;
};

}  // namespace qf

// Template fields take these names as well as the numbers.
QF_ENUM_NAMES(qf::UIMoveDirection, "UIMoveDirection", {qf::UIMoveDirection::None, "None"},
              {qf::UIMoveDirection::Left, "Left"}, {qf::UIMoveDirection::Right, "Right"},
              {qf::UIMoveDirection::Top, "Top"}, {qf::UIMoveDirection::Bottom, "Bottom"});
