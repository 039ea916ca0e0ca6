/*
 * Turns game events, wallet changes and the passing of time into analytics records and properties.
 * OnStart sends the current properties, then subscribes Handler to the listed events and a
 * callback to the wallet; OnDestroyed undoes both. Most records go out at once, but a unit upgrade
 * is held in _levelUpReport until OnUpdate finds its window over. A battle's start and end are
 * paired through _reportedCombatOver, which lets one end record out per start. All of it rests on
 * OnCreate having set _working.
 */
#include "ads/analytics/game_report_manager.h"

#include <cmath>

#include "ads/desktop/attribution_wrapper.h"
#include "ads/kit/kit_reset.h"
#include "ads/kit/velto_mob.h"
#include "battlefield/combat_data_manager.h"
#include "core/config/config_data.h"
#include "core/config/draw_item.h"
#include "core/config/game_bonus.h"
#include "core/config/hero_item.h"
#include "core/config/item_mapper.h"
#include "core/framework/event_dictionary.h"
#include "core/player/currency_id.h"
#include "core/player/money_get_methods.h"
#include "core/player/money_spent_methods.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/upgrade_kind.h"
#include "economy/box/main_box_data.h"
#include "economy/shop/product.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"

namespace {

using ED = EventDictionary;
using GRE = GameReportEvents;

// OnStart subscribes from this list and OnDestroyed unsubscribes from it, so the two stay matched.
// An event added here also needs a branch in Handler, which ignores a descriptor it does not
// compare against.
const EventDesc<>* const kEvents[] = {
    &ED::event_GetCurrency,    &ED::event_ConsumeReward, &ED::event_LevelUpdated, &ED::event_StageUpdated,
    &ED::event_GameSceneStart, &ED::event_BattleOver,    &ED::士兵升级了,         &ED::有单位解锁了,
    &ED::上阵士兵改变了,       &ED::上阵英雄改变了,      &ED::退出战斗,           &ED::领取了物品,
    &ED::消耗了物品,
};

// Whole seconds between two local times, fraction dropped, clamped into 32 bits.
int32_t WholeSeconds(const qf::LocalDateTime& from, const qf::LocalDateTime& to) {
    const double s = std::trunc(to - from);
    // The bounds are tested before the cast because converting an out-of-range double to int32_t
    // is undefined in C++. Truncation goes toward zero, so 59.9 gives 59 and -0.5 gives 0.
    if (s > 2147483647.0) return INT32_MAX;
    if (s < -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(s);
}

// Wraps instead of clamping: 4294967301 becomes 5, and 2147483648 becomes -2147483648.
int32_t Low32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Callers take null to mean an id without a row. OnCostItems then reports the raw id, while the
// others send nothing.
const ItemData* ItemRow(const std::string& id) {
    return ConfigData::Instance().itemDatas.Find(id);
}

}  // namespace

// Runs f at once. A throw abandons the rest of f, so a later step in the same block is skipped,
// while code after the Guarded call still runs. Exceptions not derived from std::exception pass
// through.
template <class F>
void GameReportManager::Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        qf::Log::Error("analytics: " + qf::ExceptionText(e));
    }
}

void GameReportManager::OnCreate() {
    EnsureKitReset();
    // The flag is static, so it outlives this component. A second instance destroys itself with
    // _working still false, which makes its other callbacks return at once.
    if (_initiated) {
        qf::Destroy(*this);
        return;
    }
    _initiated = true;
    _working = true;
}

// Needs its own try block: after the wait the body resumes when OnStart has already returned,
// beyond the reach of any handler there. The id is written to both property sets before the
// activation record goes out.
qf::Routine SetTrackingData() {
    co_await qf::WaitSeconds(5);
    try {
        const std::string id = AttributionWrapper::Instance().GetDeviceId();
        VeltoMob::UpdateCommonProperty("reyun_id", id);
        VeltoMob::UpdateUserProperty("reyun_id", id);
        GRE::TrackingIOActivation().ReportGuarded();
    } catch (const std::exception& e) {
        qf::Log::Error("analytics: " + qf::ExceptionText(e));
    }
}

void GameReportManager::OnStart() {
    if (!_working) return;
    _startTime = qf::LocalDateTime::now();
    StartRoutine(SetTrackingData(), "SetTrackingData");
    // Subscribing stays outside this block, so a failed property update does not stop the events
    // from being heard.
    Guarded([&] {
        SetCommonData();
        UpdateGameLevel();
        UpdateFinancial();
        UpdateSoldiers();
        UpdateHero();
    });
    for (const EventDesc<>* e : kEvents) EventManager::Instance().AddListener(*e, {this, &GameReportManager::Handler});
    // The callback holds a Strong handle to this component, and the token is what OnDestroyed
    // needs to remove it.
    qf::Strong<GameReportManager> self(this);
    _assetToken = PlayerAssetsManager::Instance().AssetEvent.Add(
        [self](const Currency& c, const std::string& reason) { self->InstanceOnAssetEvent(c, reason); });
}

void GameReportManager::OnDestroyed() {
    if (!_working) return;
    for (const EventDesc<>* e : kEvents)
        EventManager::Instance().RemoveListener(*e, {this, &GameReportManager::Handler});
    // Zero means no wallet subscription was made, so the wallet is left alone.
    if (_assetToken) PlayerAssetsManager::Instance().AssetEvent.Remove(_assetToken);
    _assetToken = 0;
}

// Closes one play span and opens the next by resetting both the countdown and the start time.
// ReportGuarded logs a failed send, so the reset still happens and the same span is not tried
// again on the next frame.
void GameReportManager::ReportSession(int32_t seconds) {
    GRE::PlaySession s;
    s.duration = seconds;
    s.ReportGuarded();
    _playTiming = PLAY_SESSION_SPACE;
    _startTime = qf::LocalDateTime::now();
}

void GameReportManager::OnUpdate() {
    if (!_working) return;
    Guarded([&] {
        const float step = qf::Time::delta();
        // Frame time decides when to report, but the duration sent is measured by the clock, so it
        // need not be exactly PLAY_SESSION_SPACE.
        _playTiming -= step;
        if (_playTiming <= 0) ReportSession(WholeSeconds(_startTime, qf::LocalDateTime::now()));
        if (_levelUpReport) {
            _上报升级剩余时间 -= step;
            // Strictly below zero: with frames of 0.5 s a window of 5 s reaches 0 on the tenth
            // frame and the record goes out on the eleventh.
            if (_上报升级剩余时间 < 0) {
                // Moving the record out empties _levelUpReport before the send, so it goes out
                // once even if the send fails.
                auto record = std::move(_levelUpReport);
                record->ReportGuarded();
            }
        }
    });
}

// Losing focus after 25 s reports 25. Gaining it reports 0 and restarts the span, which keeps the
// time spent away out of the next duration.
void GameReportManager::OnFocusChanged(bool focused) {
    if (!_working) return;
    Guarded([&] { ReportSession(focused ? 0 : WholeSeconds(_startTime, qf::LocalDateTime::now())); });
}

void GameReportManager::SetCommonData() {
    VeltoMob::UpdateCommonProperty("platform_type", "安卓");
}

void GameReportManager::UpdateGameLevel() {
    auto& prefs = PrefsDataManager::Instance();
    const std::string stage = std::to_string(prefs.Stage.Get());
    const std::string level = std::to_string(prefs.Level.Get());
    VeltoMob::UpdateCommonProperty("stage", stage);
    VeltoMob::UpdateCommonProperty("level", level);
    VeltoMob::UpdateUserProperty("stage", stage);
    VeltoMob::UpdateUserProperty("level", level);
}

void GameReportManager::UpdateFinancial() {
    auto& wallet = PlayerAssetsManager::Instance();
    VeltoMob::UpdateUserProperty("gem_left", std::to_string(wallet.GetFinancial(CurrencyId::Diamond)));
    VeltoMob::UpdateUserProperty("gold_left", std::to_string(wallet.GetFinancial(CurrencyId::Gold)));
}

// Property names count from one, so index 0 goes to "soldier_1". An empty formation writes
// nothing.
void GameReportManager::UpdateSoldiers() {
    const auto soldiers = PrefsDataManager::Instance().GetFormationSoldiers();
    for (size_t i = 0; i < soldiers.size(); ++i)
        VeltoMob::UpdateUserProperty("soldier_" + std::to_string(i + 1), qf::EnumInfo<DrawItem>::Name(soldiers[i]));
}

void GameReportManager::UpdateHero() {
    const auto hero = static_cast<HeroItem>(PrefsDataManager::Instance().GetFormationHero());
    VeltoMob::UpdateUserProperty("hero", qf::EnumInfo<HeroItem>::Name(hero));
}

// Branches compare descriptor addresses, not names. Arguments must be read through the descriptor
// that matched, since it knows their types.
void GameReportManager::Handler(const EventDesc<>& desc, const EventArgs& data) {
    Guarded([&] {
        if (&desc == &ED::event_GetCurrency) {
            const Currency c = ED::event_GetCurrency.GetArg1(data);
            GRE::GetCoins r;
            // Sent as a number one above the id, so id 0 becomes "1"; InstanceOnAssetEvent writes
            // a name or the unshifted id instead. Widening first keeps the largest 32-bit id from
            // overflowing.
            r.item_type = std::to_string(int64_t(c.id) + 1);
            r.item_num = Low32(c.amount);
            // The event carries no balance, so this is the wallet's balance at the moment of
            // handling.
            r.item_left = Low32(PlayerAssetsManager::Instance().GetFinancial(c.id));
            r.method = qf::EnumInfo<MoneyGetMethods>::Name(ED::event_GetCurrency.GetArg2(data));
            r.ReportGuarded();
        } else if (&desc == &ED::event_ConsumeReward) {
            const Currency c = ED::event_ConsumeReward.GetArg1(data);
            auto product = ED::event_ConsumeReward.GetArg3(data);
            GRE::CostCoins r;
            r.item_type = std::to_string(int64_t(c.id) + 1);
            r.item_num = Low32(c.amount);
            r.item_left = Low32(PlayerAssetsManager::Instance().GetFinancial(c.id));
            // Joins the spending method and the product title. Without a product the text still
            // ends in the underscore.
            r.method = qf::EnumInfo<MoneySpentMethods>::Name(ED::event_ConsumeReward.GetArg2(data)) + "_" +
                       (product ? product->title : std::string());
            r.ReportGuarded();
        } else if (&desc == &ED::event_LevelUpdated || &desc == &ED::event_StageUpdated) {
            // Either event refreshes both stage and level.
            UpdateGameLevel();
        } else if (&desc == &ED::event_GameSceneStart) {
            OnBattleStart();
        } else if (&desc == &ED::event_BattleOver) {
            _combatFinished = true;
            OnBattleEnd(true);
        } else if (&desc == &ED::退出战斗) {
            OnBattleEnd(false);
        } else if (&desc == &ED::士兵升级了) {
            OnLevelUp(ED::士兵升级了.GetArg1(data).value_or(""), ED::士兵升级了.GetArg2(data) == 升级类型::升星);
        } else if (&desc == &ED::有单位解锁了) {
            OnUnlock(ED::有单位解锁了.GetArg1(data).value_or(""));
        } else if (&desc == &ED::上阵士兵改变了) {
            UpdateSoldiers();
        } else if (&desc == &ED::上阵英雄改变了) {
            UpdateHero();
        } else if (&desc == &ED::消耗了物品) {
            OnCostItems(ED::消耗了物品.GetArg1(data).value_or(""), ED::消耗了物品.GetArg2(data),
                        ED::消耗了物品.GetArg3(data).value_or(""));
        } else if (&desc == &ED::领取了物品) {
            OnGetItems(ED::领取了物品.GetArg1(data).get(), ED::领取了物品.GetArg2(data).value_or(""));
        }
    });
}

// The sign of the amount picks the record type and stays in the value: -30 gold fills a CostCoins
// record with "Gold" and -30. A zero amount sends no coin record.
void GameReportManager::InstanceOnAssetEvent(const Currency& currency, const std::string& extra) {
    Guarded([&] {
        if (currency.amount != 0) {
            auto fill = [&](GRE::CoinRecord& r) {
                r.item_type = currency.id == int32_t(CurrencyId::Gold)      ? std::string("Gold")
                              : currency.id == int32_t(CurrencyId::Diamond) ? std::string("Diamond")
                                                                            : std::to_string(currency.id);
                r.item_num = currency.amount;
                r.item_left = PlayerAssetsManager::Instance().GetFinancial(currency.id);
                r.method = extra;
                r.ReportGuarded();
            };
            if (currency.amount > 0) {
                GRE::GetCoins r;
                fill(r);
            } else {
                GRE::CostCoins r;
                fill(r);
            }
        }
        // Runs for a zero amount too, so the balance properties are refreshed on each wallet event
        // that gets this far.
        UpdateFinancial();
    });
}

namespace {

// The soldier rows of the record's formation, in formation order; an id without a row leaves its slot empty.
std::vector<const SoldierData*> FormationRows(const CombatData& record) {
    std::vector<const SoldierData*> rows;
    for (const std::string& id : record.playerRecord.上阵的士兵) {
        DrawItem kind{};
        const SoldierData* row = ItemMapper::TryGetEnum(id, kind) ? ConfigData::Instance().GetUnitData(kind) : nullptr;
        // Unmatched ids are skipped, not stored as null, so callers get usable pointers and later
        // rows move up: three ids whose second has no row give two entries.
        if (row) rows.push_back(row);
    }
    return rows;
}

}  // namespace

void GameReportManager::OnBattleStart() {
    _combatFinished = false;
    // Cleared before the record is looked up, so the end of this battle can be reported even if
    // its start was not.
    _reportedCombatOver = false;
    // The battle's formation, level and arena come from the combat record, opened for this battle just before.
    const std::shared_ptr<CombatData> record = CombatDataManager::Instance().GetLastCombatData();
    if (!record) return;
    GRE::StartPlay r;
    r.ectype_map = std::to_string(record->arenaIndex);
    r.ectype_id = record->level;
    r.SetSoldiers(FormationRows(*record)).SetHero(record->playerRecord.heroId);
    r.ReportGuarded();
}

void GameReportManager::OnBattleEnd(bool finished) {
    if (_reportedCombatOver) return;
    // Whichever comes first, the battle's end or the player leaving, uses up the single report;
    // leaving after a finished battle adds nothing. It is set before the lookup, so a missing
    // record uses it up too.
    _reportedCombatOver = true;
    // Without a combat record there is nothing to report.
    const std::shared_ptr<CombatData> record = CombatDataManager::Instance().GetLastCombatData();
    if (!record) return;
    GRE::EndPlay r;
    r.ectype_map = std::to_string(record->arenaIndex);
    r.ectype_id = record->level;
    // Leaving early is tested first and gives "取消" whatever winnerGroupId holds. For a finished
    // battle, group 0 counts as the player's win and any other group as a loss.
    r.result = !finished ? "取消" : record->winnerGroupId == 0 ? "成功" : "失败";
    r.line_times = record->playerRecord.drawCount;
    r.soldier_total_num = record->playerRecord.unitCount;
    // Measured from the battle's own start, not from _startTime, which belongs to play spans.
    r.duration = WholeSeconds(record->startTime, qf::LocalDateTime::now());
    const std::vector<std::pair<std::string, int32_t>> skills(record->playerRecord.skillsData.begin(),
                                                              record->playerRecord.skillsData.end());
    const std::vector<std::pair<std::string, int32_t>> counts(record->playerRecord.soldiersCount.begin(),
                                                              record->playerRecord.soldiersCount.end());
    r.SetSkillData(skills);
    r.SetSoldiers(FormationRows(*record)).SetHero(record->playerRecord.heroId).SetSoldiersCount(counts);
    r.ReportGuarded();
}

// Holds the record instead of sending it, so a run of upgrades gives one record with the last
// level. Upgrades at 0, 3 and 6 s each restart the 5 s window, and the record goes out just after
// 11 s. A newer upgrade replaces the held one whichever unit it is for.
void GameReportManager::OnLevelUp(const std::string& id, bool star) {
    const ItemData* row = ItemRow(id);
    // An unknown id leaves a record already held, and its countdown, untouched.
    if (!row) return;
    auto record = std::make_unique<GRE::QualityLevelUp>();
    record->levelup_role_name = row->name;
    record->method = star ? "升星" : "升级";
    record->levelup_type = row->enumType == "DrawItem" ? "士兵" : "英雄";
    auto& prefs = PrefsDataManager::Instance();
    // Read now, not at sending time, so the record keeps the level as it stood at this event.
    record->levelup = star ? prefs.GetItemStarLevel(id) : prefs.GetItemLevel(id);
    _levelUpReport = std::move(record);
    _上报升级剩余时间 = 升级上报窗口间隔;
}

// Sent at once, without touching a held upgrade. The type here is the row's raw enumType, where
// OnLevelUp writes "士兵" or "英雄".
void GameReportManager::OnUnlock(const std::string& id) {
    const ItemData* row = ItemRow(id);
    if (!row) return;
    GRE::QualityLevelUp r;
    r.levelup_role_name = row->name;
    r.method = "解锁";
    r.levelup_type = row->enumType;
    r.levelup = 1;
    r.ReportGuarded();
}

void GameReportManager::OnGetItems(const GameBonus* bonus, const std::string& text) {
    if (!bonus) return;
    std::optional<Currency> currency;
    std::optional<std::string> soldierId;
    std::shared_ptr<MainBoxData> box;
    // Currencies are reported by the wallet; only fragments and boxes are item gains.
    if (!bonus->TryGet(currency, soldierId, box) || currency) return;
    // TryGet serves as the filter; the row itself is found by BonusType, not by the soldier id or
    // box it fills in.
    const ItemData* row = ItemRow(bonus->BonusType);
    if (!row) return;
    GRE::GetItems r;
    r.item_type = row->enumType;
    r.item_name = row->name;
    r.item_num = bonus->Amount;
    r.method = text;
    r.ReportGuarded();
}

void GameReportManager::OnCostItems(const std::string& id, int64_t amount, const std::string& text) {
    GRE::CostItems r;
    if (const ItemData* row = ItemRow(id)) {
        r.item_type = row->enumType;
        r.item_name = row->name;
    } else {
        // An id without a row is still reported, under the id itself and a placeholder name, so
        // the spending is not lost.
        r.item_type = id;
        r.item_name = "未知名字";
    }
    r.item_num = amount;
    r.method = text;
    r.ReportGuarded();
}
