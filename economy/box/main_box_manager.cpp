/*
 * Carries a box from points to rewards: the point pool fills boxes, a full box gets a countdown,
 * the update turns an expired countdown into an openable box, and opening it draws the rewards.
 * The box list lives here and the countdowns in the timer manager, linked only by the box hash, so
 * removing a box has to clear both. Write stores the whole list as one JSON document.
 */
#include "economy/box/main_box_manager.h"

#include <algorithm>

#include "core/config/config_data.h"
#include "core/player/prefs_data_manager.h"
#include "core/framework/stored_document.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/timer_manager.h"
#include "economy/draw/lucky_draw_base.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"

MainBoxData::MainBoxData() : Hash(qf::Random::NewGuidText()) {}

// The setting is read on each call and is not stored with the box, so a saved box is measured
// against the current settings.
int32_t MainBoxData::GetMaxGrade() const {
    const auto& config = ConfigData::Instance();
    switch (type) {
        case MainBoxType::Normal:
            return config.GetCommonConfig(ComprehensiveConfigData::Id::普通宝箱激活积分).value;
        case MainBoxType::High:
            return config.GetCommonConfig(ComprehensiveConfigData::Id::高级宝箱激活积分).value;
        default:
            throw qf::ArgumentError("MainBoxData: no points fill a box of type " + qf::EnumName(type));
    }
}

void MainBoxManager::Initialize() {
    const std::string text = MainBox.Get().value_or(std::string());
    if (qf::Trim(text).empty()) return;
    // Boxes gather in a local list first, so one bad record rejects the whole document and no
    // partial list comes into play.
    std::vector<std::shared_ptr<MainBoxData>> loaded;
    try {
        const qf::Json document = qf::ParseJson(text);
        if (document.is_null()) return;
        if (!document.is_array()) throw qf::JsonError("expected an array of boxes");
        for (const auto& element : document) {
            if (!element.is_object()) throw qf::JsonError("expected a box record");
            auto box = std::make_shared<MainBoxData>();
            qf::ReadJson(element, *box);
            // A state or kind the game does not know would stop every later fill of the boxes.
            if (!qf::EnumInfo<MainBoxState>::HasName(box->state) || !qf::EnumInfo<MainBoxType>::HasName(box->type))
                throw qf::JsonError("unknown box state or type");
            loaded.push_back(std::move(box));
        }
    } catch (const qf::JsonError&) {
        SetAsideUnreadableDocument(MainBox.Key(), text);
        return;
    }
    for (auto& box : loaded) _mainBoxList.push_back(std::move(box));
}

std::string MainBoxManager::Id(const MainBoxData& box) {
    return "MainBox:" + box.Hash;
}

// Does not save; the callers here write the list afterwards. A type that is neither Normal nor
// High gets a countdown of 0 seconds.
void MainBoxManager::ReadyToTiming(MainBoxData& box) {
    box.state = MainBoxState::Timing;
    const auto& config = ConfigData::Instance();
    int32_t seconds = 0;
    if (box.type == MainBoxType::Normal) {
        seconds = config.GetCommonConfig(ComprehensiveConfigData::Id::普通宝箱_大厅CD).value;
    } else if (box.type == MainBoxType::High) {
        seconds = config.GetCommonConfig(ComprehensiveConfigData::Id::高级宝箱_大厅CD).value;
    }
    TimerManager::Instance().AddTimer(Id(box), static_cast<float>(seconds), TimerManager::Mode::Remaining);
}

void MainBoxManager::ObtainMainBoxgrade(int32_t reward) {
    // The sum is checked before it is stored, so an overflow leaves the pool as it was.
    int32_t pool = qf::CheckedAdd(MainBoxgrade.Get(), reward);
    MainBoxgrade.Set(pool);
    // A negative pool is kept as a debt: pool 2 with reward -5 stores -3, and a later reward of 4
    // leaves 1 point to give out.
    if (pool < 1) return;
    bool changed = false;
    // A pass appends a box only if it found none below full, and the new box gets its points in
    // the next pass. With a maximum of 10, one box at 7 and a pool of 15, the first pass gives 3,
    // a new box then takes 10, and another new box ends at 2.
    while (pool > 0) {
        bool anyBelowFull = false;
        for (auto& box : _mainBoxList) {
            if (!box) continue;
            const int32_t max = box->GetMaxGrade();
            if (box->grade >= max) continue;
            anyBelowFull = true;
            changed = true;
            // In 64 bits: a stored box may hold any grade, a negative one included.
            const int64_t room = static_cast<int64_t>(max) - box->grade;
            if (room < pool) {
                box->grade = max;
                // The cast loses nothing: room is above 0 and below the 32-bit pool here.
                pool -= static_cast<int32_t>(room);
            } else {
                // A pool that exactly equals the room also lands here; the box becomes full and
                // the check below starts its countdown. Once the pool is 0, later boxes in this
                // pass gain nothing.
                box->grade += pool;
                pool = 0;
            }
            if (box->grade >= max) ReadyToTiming(*box);
        }
        if (!anyBelowFull && pool > 0) {
            auto box = std::make_shared<MainBoxData>();
            box->type = MainBoxType::Normal;
            box->state = MainBoxState::Unactivated;
            box->grade = 0;
            box->stage = PrefsDataManager::Instance().Stage.Get();
            // A box that no point can fill would be appended for ever.
            if (box->GetMaxGrade() <= 0) {
                qf::Log::Error("MainBoxManager: a normal box needs more than 0 points to fill; points kept");
                break;
            }
            _mainBoxList.push_back(std::move(box));
            changed = true;
        }
    }
    // Stores 0 after a full hand-out, or the undistributed rest when the loop stopped early.
    MainBoxgrade.Set(pool);
    if (changed) Write();
}

void MainBoxManager::Write() {
    qf::Json document = qf::Json::array();
    for (const auto& box : _mainBoxList) {
        if (box) document.push_back(qf::ToJson(*box));
    }
    MainBox.Set(qf::DumpJson(document));
}

void MainBoxManager::AddMainBoxData(std::shared_ptr<MainBoxData> data) {
    if (!data) return;
    ReadyToTiming(*data);
    _mainBoxList.push_back(std::move(data));
    Write();
}

bool MainBoxManager::RemoveMainBoxData(const std::shared_ptr<MainBoxData>& box) {
    // A copy: the caller may pass the list's own element, which the erase below would release.
    const std::shared_ptr<MainBoxData> data = box;
    // Matches the object itself, not its hash, so a separate copy of a box is not found.
    auto it = std::find(_mainBoxList.begin(), _mainBoxList.end(), data);
    if (!data || it == _mainBoxList.end()) return false;
    _mainBoxList.erase(it);
    // The countdown goes with its box; left behind it would stay in the timer snapshot for good.
    TimerManager::Instance().RemoveTimer(Id(*data));
    Write();
    return true;
}

float MainBoxManager::GetRemainingTime(const MainBoxData& data) const {
    return TimerManager::Instance().GetTiming(Id(data));
}

bool MainBoxManager::IsInOverflowMainBox(const std::string& id) const {
    // Indexes 0 to 3 are the boxes on show, so the search starts at 4.
    for (size_t i = 4; i < _mainBoxList.size(); ++i)
        if (_mainBoxList[i] && _mainBoxList[i]->Hash == id) return true;
    return false;
}

void MainBoxManager::OnUpdate() {
    bool changed = false;
    auto& timers = TimerManager::Instance();
    // A copy: a handler of the event may change the list.
    const auto boxes = _mainBoxList;
    for (const auto& box : boxes) {
        if (!box || box->state != MainBoxState::Timing) continue;
        const std::string id = Id(*box);
        // A missing countdown reads as -1, so a stored box in state Timing whose timer is gone
        // becomes ready here. Exactly 0 still counts as running.
        if (!(timers.GetTiming(id) < 0)) continue;
        timers.RemoveTimer(id);
        box->state = MainBoxState::CanOpen;
        changed = true;
        // Sent after the timer is gone and the state is set, so handlers see a box that can
        // already be opened.
        EventDictionary::event_MainBoxCanOpen.Broadcast(box);
    }
    // One save covers all boxes that became ready in this update.
    if (changed) Write();
}

void MainBoxManager::OpenBox(const std::shared_ptr<MainBoxData>& box) {
    const std::shared_ptr<MainBoxData> boxData = box;  // kept alive past its removal from the list
    // Removal comes before the draw and acts as the gate: a second call for the same box fails
    // here, so its rewards are drawn only once.
    if (!RemoveMainBoxData(boxData)) {
        qf::Log::Warning("MainBoxManager: the box to open is not in the list; nothing is drawn");
        return;
    }
    // Any type other than Normal draws in the MainHigh mode.
    const auto mode = boxData->type == MainBoxType::Normal ? LuckyDrawBase::Mode::Main : LuckyDrawBase::Mode::MainHigh;
    const auto rewards = LuckyDrawBase::LuckyDraw(GameBonusPosition::MainViewRandom, mode, 0);
    if (auto* shown = screens()) shown->ShowOpenedBox(rewards, boxData->type);
    EventDictionary::event_OpenBox.Broadcast(boxData);
}

void MainBoxManager::ShowAdUpSpeed(std::shared_ptr<MainBoxData> data) {
    if (!data) return;
    StartRoutine(AdUpSpeed(std::move(data)));
}

// Takes the pointer by value so that the box stays alive while the routine waits for the purchase,
// even if it leaves the list meanwhile.
qf::Routine MainBoxManager::AdUpSpeed(std::shared_ptr<MainBoxData> data) {
    // This purchase's own result, not the shared last one: another purchase may end in the same frame.
    const std::optional<ShopManager::BuyResult> result = co_await ShopManager::Instance().BuyCard(Products::宝箱加速);
    // An empty result also differs from Success, so a purchase without an answer ends the routine
    // and leaves the box as it was.
    if (result != ShopManager::BuyResult::Success) co_return;
    MakeReadyNow(*data);
}

// Changes the time by minus what is left, for example by -90 with 90 seconds to go, before
// dropping the timer. The new state makes OnUpdate pass over the box.
void MainBoxManager::MakeReadyNow(MainBoxData& data) {
    auto& timers = TimerManager::Instance();
    const std::string id = Id(data);
    try {
        timers.ChangeTime(id, -timers.GetTiming(id));
    } catch (const qf::KeyNotFoundError&) {
        // no countdown left to bring to 0
    }
    timers.RemoveTimer(id);
    data.state = MainBoxState::CanOpen;
}

namespace {
// Created on first use, so the screens can be installed before any manager object exists.
std::shared_ptr<IMainBoxScreens>& ScreensSlot() {
    static std::shared_ptr<IMainBoxScreens> slot;
    return slot;
}
}  // namespace

void MainBoxManager::SetScreens(std::shared_ptr<IMainBoxScreens> screens) { ScreensSlot() = std::move(screens); }

// The slot keeps ownership: the pointer is null while nothing is installed and must not be kept
// across a later SetScreens.
IMainBoxScreens* MainBoxManager::screens() { return ScreensSlot().get(); }

// Skips boxes in other states: with index 4 ready to open and index 5 counting down, the result
// holds only the box at index 5.
std::vector<std::shared_ptr<MainBoxData>> MainBoxManager::OverflowBoxes() const {
    for (size_t i = 4; i < _mainBoxList.size(); ++i) {
        const auto& box = _mainBoxList[i];
        if (box && box->state == MainBoxState::Timing) return {box};
    }
    return {};
}

void MainBoxManager::CheckAndNotifyBoxOverflow() {
    const auto boxes = OverflowBoxes();
    if (boxes.empty()) return;
    // Without installed screens the offer is dropped, not queued; a later call looks at the list
    // again.
    if (auto* shown = screens()) shown->NotifyOverflow(boxes);
}
