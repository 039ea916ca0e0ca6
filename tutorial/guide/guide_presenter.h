#pragma once
// The overlay a step is drawn on: the presenter panel (text box, pointing hand), the focus mask that cuts a hole in a
// dimming image and lays a click-through over it, the hand's pulse and the dialog-line view.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/router.h"

class FocusItem;

// The panel steps play on. Hidden between steps; presses on it outside the hole set anyClicked.
class GuidePresenter : public qf::Component, public qf::IPointerDownReceiver {
public:
    static constexpr std::string_view kTypeName = "GuidePresenter";
    qf::Ref<qf::UIRect> textContainer;
    qf::Ref<qf::UIText> text;
    qf::Ref<qf::UIRect> hand;
    std::string presenterId;
    bool focusClicked = false;
    bool anyClicked = false;
    qf::Vector2 textContainerPos;
    qf::Vector2 handPos;

    template <class V>
    void Describe(V& v) {
        v("textContainer", textContainer);
        v("text", text);
        v("hand", hand);
        v("presenterId", presenterId);
    }

    // Every live presenter, in creation order.
    static std::vector<GuidePresenter*> Presenters();
    // The most recently created live presenter with exactly that id, or null.
    static GuidePresenter* FindLast(std::string_view presenterId);

    void StartGuide();
    void StopGuide();
    // Empty hides the text box; otherwise it shows at `offset` (an absolute anchored position).
    void ShowText(const std::string& t, qf::Vector2 offset);
    // Points the mask at a UI element (false, with an error, when it has no rect: the screen is dimmed instead).
    bool Focus(qf::Object& target);
    void Dim();
    void OnFocusClick();
    void OnPointerDown(qf::PointerEventData& e) override;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    FocusItem* focusItem() const;
    int clickListener_ = 0;
    qf::Ref<qf::Component> subscribedTo_;
};

// The invisible rectangle over the hole: it hands each press, release and click on to what lies beneath, down to the
// first object that carries a GuideTrigger, else a button.
class GuideClickThrough : public qf::Component,
                          public qf::IPointerClickReceiver,
                          public qf::IPointerDownReceiver,
                          public qf::IPointerUpReceiver {
public:
    static constexpr std::string_view kTypeName = "GuideClickThrough";
    qf::UIEvent<> onClick;
    template <class V>
    void Describe(V& v) {
        v("onClick", onClick.bindings);
    }
    void OnPointerClick(qf::PointerEventData& e) override;
    void OnPointerDown(qf::PointerEventData& e) override;
    void OnPointerUp(qf::PointerEventData& e) override;

private:
    void PassOn(qf::UIPointerEvent kind, qf::PointerEventData& e);
};

// Dims the screen around one UI element through the dimming material's "_Center", "_Width" and "_Height" (a size of
// 0 is no hole), and keeps the click-through over the element while it moves.
class FocusItem : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "FocusItem";
    bool disableMask = false;
    qf::Ref<GuideClickThrough> clickThrough;
    qf::Ref<qf::UIRect> targetCanvas;
    qf::Ref<qf::Object> mask;
    std::shared_ptr<const qf::Material> maskMaterial;

    template <class V>
    void Describe(V& v) {
        v("disableMask", disableMask);
        v("clickThrough", clickThrough);
        v("targetCanvas", targetCanvas);
        v("mask", mask);
        v("maskMaterial", maskMaterial);
    }

    static constexpr std::string_view kCenter = "_Center";
    static constexpr std::string_view kWidth = "_Width";
    static constexpr std::string_view kHeight = "_Height";

    void Focus(qf::UIRect& target);
    void Dim();
    // The mask's private material (made on first use from maskMaterial); null without one.
    const qf::Material* material() const { return material_.get(); }
    qf::UIRect* target() const { return _target.tryGet(); }

    void OnStart() override;
    void OnAfterUpdate() override;

private:
    void EnsureMaterial();
    // A world point in targetCanvas's local coordinates.
    qf::Vector2 CanvasLocal(qf::Vector3 world) const;
    std::array<qf::Vector3, 4> _corners;
    qf::Ref<qf::UIRect> _target;
    std::shared_ptr<qf::Material> material_;
};

// The hand's pulse: to 0.7 in 0.4 s, back to 1 in 0.4 s, a 0.6 s pause, again; exactly while enabled.
class ScaleUpAndDown : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ScaleUpAndDown";
    void OnEnabled() override;
    void OnDisabled() override;
    bool pulsing() const { return _tween.active(); }

private:
    qf::Tween _tween;
};

// One dialog line. Only dialog, position (1 left speaker, 2 right) and the offsets are shown.
struct ScriptData {
    std::string id;
    std::string groupId;
    std::string trigger;
    int position = 0;
    float offsetX = 0;
    float offsetY = 0;
    std::string iconAtlas;
    std::string iconName;
    std::string characterName;
    std::string dialog;
};

// Shows a dialog line on the presenter with the speaker's portrait.
class ScriptGuidePresenter : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ScriptGuidePresenter";
    qf::Ref<GuidePresenter> presenter;
    qf::Ref<qf::Object> 左边图像;
    qf::Ref<qf::Object> 右边图像;
    template <class V>
    void Describe(V& v) {
        v("presenter", presenter);
        v("左边图像", 左边图像);
        v("右边图像", 右边图像);
    }
    void ShowScript(const ScriptData& scriptData);
};

// Gives sprites for dialog data by atlas and name; the base has none.
class SpriteLoader : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SpriteLoader";
    virtual const qf::Sprite* GetSprite(const std::string& atlasName, const std::string& itemName);
};
