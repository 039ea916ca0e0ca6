/*
 * Shows the player's boxes in up to four slots, and runs the popups for an opened box and for
 * boxes that did not fit. MainBoxView fills the slots at start and again at every event_OpenBox;
 * between those, each MainBox polls its shared MainBoxData every frame and sets its widgets and
 * click action by the state. Clicks go to MainBoxManager. MainBoxScreens builds the popups and
 * ties the overflow view's two events to a purchase or to the removal of the boxes.
 */
#include "ui/main_box/main_box_views.h"

#include <cmath>
#include <string>

#include "core/config/item_mapper.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/time_utils.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/text.h"
#include "engine/object/object.h"
#include "engine/ui/routine_host.h"
#include "engine/ui/view.h"
#include "ui/bonus/bonus_utils.h"
#include "ui/widgets/layout_widgets.h"
#include "ui/widgets/shadow_text.h"

namespace {

void Show(const qf::Ref<qf::Object>& ref, bool shown) {
    if (qf::Object* o = ref.tryGet()) o->SetActive(shown);
}

std::string BoxItemId(MainBoxType type) { return ItemMapper::GetItemId(type); }

}  // namespace

// ---- one slot's box ----

void MainBox::SetData(std::shared_ptr<MainBoxData> data) {
    boxData = std::move(data);
    if (boxData) {
        // The icon depends on the type alone, so it is set when a box is assigned and not in the
        // per-frame refresh.
        if (qf::UIImage* i = image.tryGet()) GameBonusIconMapping::ShowIcon(*i, BoxItemId(boxData->type));
    }
    Refresh();
}

// Polling keeps the countdown moving and picks up a change of state without an event.
void MainBox::OnUpdate() { Refresh(); }

void MainBox::Refresh() {
    if (!boxData) return;
    _needBoxgrade = boxData->GetMaxGrade();
    qf::UIButton* button = selfButton.tryGet();
    qf::UIText* label = button ? button->object().FindInChildren<qf::UIText>(true) : nullptr;
    // Refresh runs every frame and adds its handler again below; without this, one click would run
    // the action once for each frame passed. Handlers that other code put on this button are
    // dropped too.
    if (button) button->clicked.RemoveAll();
    // The click handlers copy this shared pointer, so they act on the box they were made for and
    // keep it alive.
    const auto box = boxData;
    const MainBoxState state = box->state;
    Show(ad, state == MainBoxState::Timing);
    if (qf::UIProgressBar* bar = progressor.tryGet()) {
        bar->object().SetActive(state == MainBoxState::Unactivated);
        // With grade 3 of 10 the bar stands at 3 on a range of 0 to 10 and the label reads 3/10.
        // This state gets no click handler.
        if (state == MainBoxState::Unactivated) {
            bar->SetMin(0);
            bar->SetMax(static_cast<float>(_needBoxgrade));
            bar->SetValue(static_cast<float>(box->grade));
        }
    }
    if (label) {
        label->object().SetActive(state == MainBoxState::Unactivated);
        if (state == MainBoxState::Unactivated) label->SetText(qf::Format("{0}/{1}", box->grade, _needBoxgrade));
    }
    if (state == MainBoxState::Timing) {
        if (qf::UIText* t = adTime.tryGet()) {
            const float left = MainBoxManager::Instance().GetRemainingTime(*box);
            // Rounded down to whole seconds: 59.9 left is passed on as 59.
            t->SetText(TimeUtils::TimeToDisplayString(static_cast<int32_t>(std::floor(left)), 0));
        }
        if (button) button->clicked.Add([box] { MainBoxManager::Instance().ShowAdUpSpeed(box); });
    } else if (state == MainBoxState::CanOpen) {
        if (button) button->clicked.Add([box] { MainBoxManager::Instance().OpenBox(box); });
    }
    Show(红点, state == MainBoxState::CanOpen);
    if (UIWiggle* wiggle = 晃动.tryGet()) wiggle->SetEnabled(state == MainBoxState::CanOpen);
}

// ---- the four slots ----

void MainBoxView::OnStart() {
    LoadLuckyBox();
    // The flag keeps the registration single and tells OnDestroyed whether there is a listener to
    // remove; an object destroyed before its start has none.
    if (!listening_) {
        EventManager::Instance().AddListener(EventDictionary::event_OpenBox,
                                             EventManager::OnEventHandler(this, &MainBoxView::OnOpenBox));
        listening_ = true;
    }
}

void MainBoxView::OnDestroyed() {
    if (listening_)
        EventManager::Instance().RemoveListener(EventDictionary::event_OpenBox,
                                                EventManager::OnEventHandler(this, &MainBoxView::OnOpenBox));
    listening_ = false;
}

void MainBoxView::OnOpenBox(const EventDesc<>&, const EventArgs&) {
    // The event can still arrive while this object waits for its destruction, and new children
    // must not be built under it then.
    if (object().pendingDestroy()) return;
    LoadLuckyBox();
}

void MainBoxView::LoadLuckyBox() {
    for (const auto& ref : luckyBoxsTransform) {
        qf::Object* slot = ref.tryGet();
        if (!slot) break;
        qf::Object* first = nullptr;
        for (qf::Object* child : slot->children()) {
            // Destroyed children can stay listed for a while. Skipping them lets a second load
            // soon after the first find the child that is really in use.
            if (!child->pendingDestroy()) {
                first = child;
                break;
            }
        }
        if (!first) break;
        qf::Destroy(*first);
    }
    const auto& boxes = MainBoxManager::Instance().GetMainBox();
    // Box i goes into slot i, and a null or absent entry gets the text instead: with two boxes,
    // slots 0 and 1 show boxes and slots 2 and 3 the empty text.
    for (std::size_t i = 0; i < 4 && i < luckyBoxsTransform.size(); ++i) {
        qf::Object* slot = luckyBoxsTransform[i].tryGet();
        if (!slot) continue;
        ImageSwitcher* switcher = slot->Get<ImageSwitcher>();
        if (i < boxes.size() && boxes[i] && boxPre) {
            qf::Object& made = qf::Instantiate(*boxPre, slot);
            if (MainBox* box = made.FindInChildren<MainBox>(true)) box->SetData(boxes[i]);
            if (switcher) switcher->index = 1;
        } else if (textPre) {
            qf::Object& made = qf::Instantiate(*textPre, slot);
            if (qf::UIText* text = made.FindInChildren<qf::UIText>(true)) {
                text->SetFontSize(48);
                text->SetText(kEmptyText);
            }
            if (ShadowText* shadow = made.FindInChildren<ShadowText>(true)) {
                shadow->textSize = 48;
                shadow->shadowExtra = -3.2f;
                shadow->UpdateText();
            }
            if (switcher) switcher->index = 0;  // an emptied slot shows its empty picture
        }
    }
}

// ---- the overflow offer ----

void MainBoxOverflowView::SetData(const std::vector<GameBonus>& bonusList) {
    if (GameBonusListView* list = bonusListView.tryGet()) list->SetData(bonusList);
}

void MainBoxOverflowView::领取() { onClaimed.Invoke(); }

void MainBoxOverflowView::丢弃() { onAbandoned.Invoke(); }

void MainBoxOverflowView::OnDestroyed() {
    // The handlers added in NotifyOverflow hold the list of boxes; dropping them here lets go of
    // it.
    onClaimed.RemoveAll();
    onAbandoned.RemoveAll();
}

void MainBoxScreens::ShowOpenedBox(const std::vector<std::shared_ptr<GameBonus>>& rewards, MainBoxType type) {
    std::vector<GameBonus> values;
    for (const auto& r : rewards)
        if (r) values.push_back(*r);
    // Queued ahead of the progress popup, which may be an empty handle and is then left out.
    BonusUtils::GetLucyDraw(values, "开宝箱", true, BoxItemId(type))->AddToQueue();
    if (qf::PopupHandle progress = BonusUtils::GetProgress(values)) progress->AddToQueue();
}

void MainBoxScreens::NotifyOverflow(const std::vector<std::shared_ptr<MainBoxData>>& boxes) {
    qf::PopupHandle popup = qf::Popups::Get(kOverflowPopup);
    MainBoxOverflowView* view = popup->object().FindInChildren<MainBoxOverflowView>(true);
    if (!view) {
        // The popup exists already but is not queued yet, so it is destroyed before the throw and
        // does not stay behind.
        qf::Destroy(popup->object());
        throw qf::ArgumentError("the popup 宝箱溢出提示弹窗 has no MainBoxOverflowView");
    }
    std::vector<GameBonus> shown;
    // Each box becomes its own entry with a count of 1; two boxes of one type are not merged here.
    // Entries must not be null, as they are dereferenced here and in the claim handler.
    for (const auto& box : boxes) shown.emplace_back(BoxItemId(box->type), 1);
    view->SetData(shown);
    view->onClaimed.Add([boxes] {
        // The purchase runs as a routine on the shared UI host instead of on the popup, and its
        // callback carries its own copy of the box list.
        qf::UIRoutineHost::Get().StartRoutine(
            ShopManager::Instance().BuyCard(Products::溢出提示开启宝箱, [boxes](ShopManager::BuyResult r) {
                // Any other result leaves the boxes as they are.
                if (r != ShopManager::BuyResult::Success) return;
                for (const auto& box : boxes) MainBoxManager::MakeReadyNow(*box);
            }));
    });
    view->onAbandoned.Add([boxes] {
        for (const auto& box : boxes) MainBoxManager::Instance().RemoveMainBoxData(box);
    });
    popup->AddToQueue();
}
