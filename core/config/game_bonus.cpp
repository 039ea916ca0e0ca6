/*
 * Builds rewards from reward rows, classifies them by the item table and credits them to the
 * player. GameBonusFactory supplies the weighted pool and turns a drawn row into a GameBonus.
 * Apply then asks TryGet what the item id stands for, passes the reward to the matching manager
 * and broadcasts the credited object. The item table must hold a row for the id, since a reward
 * without one is logged and dropped.
 */
#include "core/config/game_bonus.h"

#include <cmath>

#include "core/config/config_data.h"
#include "core/config/fragment_mapper.h"
#include "core/config/item_mapper.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/singleton_registry.h"
#include "core/player/currency_id.h"
#include "core/player/hero_data_manager.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "economy/box/main_box_data.h"
#include "economy/box/main_box_manager.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

std::shared_ptr<BonusResult<std::string>> GameBonus::Merge(const BonusResult<std::string>& other) const {
    return std::make_shared<GameBonus>(BonusType, qf::CheckedAdd64(Amount, other.Amount));
}

std::shared_ptr<BonusResult<std::string>> GameBonus::Multiply(float mul) const {
    // A float holds every whole number exactly only up to 16777216, so larger amounts may be
    // rounded before the product is truncated. Example: 5 times 0.5 is 2.5 and becomes 2.
    const float product = static_cast<float>(Amount) * mul;
    return std::make_shared<GameBonus>(BonusType, qf::CheckedToInt64(static_cast<double>(product)));
}

bool GameBonus::TryGet(std::optional<Currency>& currency, std::optional<std::string>& soldierId,
                       std::shared_ptr<MainBoxData>& mainBoxData) const {
    currency.reset();
    soldierId.reset();
    mainBoxData.reset();
    const ItemData* row = ConfigData::Instance().itemDatas.Find(BonusType);
    if (!row) return false;
    if (row->enumType == "CurrencyId") {
        currency = Currency{static_cast<int32_t>(ItemMapper::GetEnumName<CurrencyId>(BonusType)), Amount};
        return true;
    }
    if (row->enumType == "Fragment") {
        // The answer is still true when no unit is found: the id stays empty, and Apply has to
        // tell that case apart.
        soldierId = FragmentMapper::GetItemId(BonusType);
        return true;
    }
    if (row->enumType == "MainBoxType") {
        auto box = std::make_shared<MainBoxData>();
        box->state = MainBoxState::Timing;
        box->type = ItemMapper::GetEnumName<MainBoxType>(BonusType);
        box->stage = PrefsDataManager::Instance().Stage.Get();
        // Asked of the box itself, so it comes after type and stage are filled in.
        box->grade = box->GetMaxGrade();
        mainBoxData = std::move(box);
        return true;
    }
    return false;
}

void GameBonus::Apply(const std::string& extra, int32_t multiply) {
    if (multiply != 1) {
        // The inner call passes 1, which ends the recursion after one step. With a multiplier of 1
        // the amount never goes through float.
        Multiply(static_cast<float>(multiply))->Apply(extra, 1);
        return;
    }
    qf::Log::Info("本次奖励结果：" + BonusType + "-" + std::to_string(Amount));
    std::optional<Currency> currency;
    std::optional<std::string> soldierId;
    std::shared_ptr<MainBoxData> box;
    if (!TryGet(currency, soldierId, box)) {
        qf::Log::Error("抽到了意料之外的结果. Type: " + BonusType);
        return;
    }
    // TryGet fills at most one output, so the order of these branches does not decide the result.
    if (currency) {
        PlayerAssetsManager::Instance().ChangeFinancial(*currency, extra);  // a refusal is the wallet's own log
    } else if (soldierId && !soldierId->empty()) {
        SoldierDataManager::Instance().ObtainChip(*soldierId,
                                                  static_cast<int32_t>(static_cast<uint32_t>(Amount & 0xffffffff)));
    } else if (box) {
        MainBoxManager::Instance().AddMainBoxData(box);
    } else {
        return;  // a fragment no unit owns: nothing to credit
    }
    // The event carries this very object; a reward made on the stack is announced through a copy.
    std::shared_ptr<GameBonus> self = std::dynamic_pointer_cast<GameBonus>(weak_from_this().lock());
    if (!self) self = std::make_shared<GameBonus>(*this);
    EventDictionary::领取了物品.Broadcast(self, extra);
}

const std::vector<Fragment> GameBonusFactory::不能抽到的碎片 = {Fragment::OstrelFragment, Fragment::TavishFragment,
                                                                Fragment::MerrowinFragment};

GameBonusFactory& GameBonusFactory::Instance() {
    return SingletonSlot<GameBonusFactory>::Get([] { return new GameBonusFactory(); });
}

// With need 9, count 2 and w 10: 2 / 8 is 0.25, 0.75 * 10 is 7.5, and the result is 8. At count 8
// the weight reaches 0.
int32_t GameBonusFactory::AdjustedWeight(int32_t need, int32_t count, int32_t w) {
    // Keeps need - 1 from being a zero divisor below.
    if (need == 1) return 0;
    const float ratio = static_cast<float>(count) / static_cast<float>(need - 1);
    const float scaled = (1.0f - ratio) * static_cast<float>(w);
    const float up = std::ceil(scaled);
    // Also covers a count above need - 1, where the scaled value turns negative.
    if (!(up > 0.0f)) return 0;
    // 2147483648 is the first float past INT32_MAX, and casting a value that large to int32_t
    // would be undefined.
    if (up >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(up);
}

std::vector<BonusConfigItem<RewardData>> GameBonusFactory::LoadBonusList() {
    std::vector<BonusConfigItem<RewardData>> list = ConfigData::Instance().GetBonusConfig();
    const auto& items = ConfigData::Instance().itemDatas;
    // The list is a local copy, so the weights set here do not flow back into the source and do
    // not compound from call to call.
    for (auto& entry : list) {
        const ItemData* row = items.Find(entry.Content.item_ID);
        if (!row || row->enumType != "Fragment") continue;
        const std::optional<Fragment> parsed = qf::EnumInfo<Fragment>::Parse(row->enumName);
        if (!parsed) continue;
        const Fragment fragment = *parsed;
        bool limited = false;
        for (Fragment f : 不能抽到的碎片) limited = limited || f == fragment;
        if (!limited) continue;
        const std::optional<std::string> unit = FragmentMapper::GetItemId(row->itemID);
        if (!unit) continue;
        int32_t count = 0, need = 0;
        HeroDataManager::Instance().GetChipCountNeedRatio(*unit, count, need);
        const int32_t old = entry.Weight;
        entry.Weight = AdjustedWeight(need, count, old);
        qf::Log::Info("调整" + qf::EnumName(fragment) + "权重，" + std::to_string(old) + " -> " +
                      std::to_string(entry.Weight));
    }
    return list;
}

std::shared_ptr<BonusResult<std::string>> GameBonusFactory::CreateFrom(const RewardData& model) {
    return Create(model);
}

std::shared_ptr<GameBonus> GameBonusFactory::Create(const RewardData& model) const {
    return std::make_shared<GameBonus>(model.item_ID, qf::ParseInt64(model.rewardNum));
}
