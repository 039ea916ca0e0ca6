/*
 * Declares the components that put boxes on screen and the object that opens their popups.
 * MainBoxView keeps the slot objects and the templates, and a MainBox shows one box from the data
 * given to SetData, with Refresh and the frame update working on that data. MainBoxScreens
 * implements the manager's IMainBoxScreens interface, so the economy code can ask for a popup
 * without knowing the views. The overflow view takes a bonus list and has one event for claiming
 * and one for abandoning.
 */
#pragma once
// The main-screen boxes on screen: a slot's box with its points, countdown or ready look, the four slots, and the
// popup that offers a box behind the four.
#include <memory>
#include <string_view>
#include <vector>

#include "core/config/game_bonus.h"
#include "core/framework/event_bus.h"
#include "economy/box/main_box_data.h"
#include "economy/box/main_box_manager.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "ui/bonus/game_bonus_views.h"
#include "ui/widgets/ui_wiggle.h"

class MainBox : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MainBox";
    static constexpr bool kCopyable = true;

    qf::Ref<qf::UIButton> selfButton;
    qf::Ref<qf::UIImage> image;
    qf::Ref<qf::UIProgressBar> progressor;
    qf::Ref<qf::Object> ad;
    qf::Ref<qf::UIText> adTime;
    // Shared with whoever called SetData, so the box record stays alive as long as this component
    // holds it. It is not listed in Describe, so it has to be set at run time.
    std::shared_ptr<MainBoxData> boxData;
    qf::Ref<UIWiggle> 晃动;
    qf::Ref<qf::Object> 红点;
    int32_t _needBoxgrade = 0;

    void SetData(std::shared_ptr<MainBoxData> data);
    // The look and the tap action of the box's state.
    void Refresh();

    template <class V>
    void Describe(V& v) {
        v("selfButton", selfButton);
        v("image", image);
        v("progressor", progressor);
        v("ad", ad);
        v("adTime", adTime);
        v("晃动", 晃动);
        v("红点", 红点);
    }
    void OnUpdate() override;
};

class MainBoxView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MainBoxView";
    static constexpr const char* kEmptyText = "暂无宝箱";

    std::vector<qf::Ref<qf::Object>> luckyBoxsTransform;
    // Held as shared pointers to const: the view keeps its templates alive but cannot alter them.
    std::shared_ptr<const qf::Template> boxPre;
    std::shared_ptr<const qf::Template> textPre;

    void LoadLuckyBox();
    void OnOpenBox(const EventDesc<>& eventDesc, const EventArgs& args);

    template <class V>
    void Describe(V& v) {
        v("luckyBoxsTransform", luckyBoxsTransform);
        v("boxPre", boxPre);
        v("textPre", textPre);
    }
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool listening_ = false;
};

class MainBoxOverflowView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MainBoxOverflowView";

    qf::Ref<GameBonusListView> bonusListView;
    qf::UIEvent<> onClaimed;
    qf::UIEvent<> onAbandoned;

    void SetData(const std::vector<GameBonus>& bonusList);
    void 领取();
    void 丢弃();

    template <class V>
    void Describe(V& v) {
        v("bonusListView", bonusListView);
        // Describe visits the bindings inside the event, not the event object itself; the same
        // goes for onAbandoned.
        v("onClaimed", onClaimed.bindings);
        v("onAbandoned", onAbandoned.bindings);
    }
    void OnDestroyed() override;
};

// The box manager's screens: the popups of an opened box and the overflow offer.
class MainBoxScreens : public IMainBoxScreens {
public:
    static constexpr std::string_view kOverflowPopup = "宝箱溢出提示弹窗";
    void ShowOpenedBox(const std::vector<std::shared_ptr<GameBonus>>& rewards, MainBoxType type) override;
    void NotifyOverflow(const std::vector<std::shared_ptr<MainBoxData>>& boxes) override;
};
