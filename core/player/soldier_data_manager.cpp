/*
 * Translates DrawItem values into item ids and forwards them to the id-based rules of the base
 * class, so levels, stars, unlocking and fighting capacity follow the same rules in both forms.
 * The soldier lists come from one filter over the configuration table and differ only in the
 * unlock test passed in. The formation and the unlock flags go to the preference store and ink
 * prices to the configuration, so this class adds no fields of its own.
 */
#include "core/player/soldier_data_manager.h"

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/player/prefs_data_manager.h"

namespace {
std::string IdOf(DrawItem item) {
    return ItemMapper::GetItemId(item);
}

// Walks the table afresh on each call, so the enable values and unlock states count as they are at
// that moment. The predicate sees only rows whose enable is 1 and gets the item id, while the
// result holds the enum value.
template <class Keep>
std::vector<DrawItem> EnabledSoldiers(Keep keep) {
    std::vector<DrawItem> soldiers;
    for (const auto& [key, row] : ConfigData::Instance().soldierDatas) {
        if (row.enable != 1) continue;
        if (keep(row.soliderID)) soldiers.push_back(ItemMapper::GetEnumName<DrawItem>(row.soliderID));
    }
    return soldiers;
}
}  // namespace

const SoldierData* SoldierDataManager::GetSoldierUnitData(DrawItem item) const {
    return ConfigData::Instance().soldierDatas.Find(IdOf(item));
}

int32_t SoldierDataManager::GetSoldierLevel(DrawItem item) const {
    return GetLevel(IdOf(item));
}

UpResult SoldierDataManager::LevelUp(DrawItem item) {
    return LevelUp(IdOf(item));
}

int32_t SoldierDataManager::GetSoldierStarLevel(DrawItem item) const {
    return GetStarLevel(IdOf(item));
}

UpResult SoldierDataManager::SoldierStarLevelUp(DrawItem item) {
    return StarLevelUp(IdOf(item));
}

bool SoldierDataManager::IsSoldierUnlocked(DrawItem item) const {
    return IsItemUnlocked(IdOf(item));
}

void SoldierDataManager::GetSoldierChipCountNeedRatio(DrawItem item, int32_t& count, int32_t& need) const {
    GetChipCountNeedRatio(IdOf(item), count, need);
}

bool SoldierDataManager::UnlockSoldierOfChip(DrawItem item) {
    return UnlockOfChip(IdOf(item));
}

std::vector<DrawItem> SoldierDataManager::GetUnlockSoldiers() const {
    return EnabledSoldiers([this](const std::string& id) { return IsItemUnlocked(id); });
}

std::vector<DrawItem> SoldierDataManager::GetLockSoldiers() const {
    return EnabledSoldiers([this](const std::string& id) { return !IsItemUnlocked(id); });
}

std::vector<DrawItem> SoldierDataManager::GetAllSoldiers() const {
    return EnabledSoldiers([](const std::string&) { return true; });
}

std::vector<DrawItem> SoldierDataManager::GetFormationSoldiers() const {
    return PrefsDataManager::Instance().GetFormationSoldiers();
}

void SoldierDataManager::SetFormationSoldiers(const std::vector<DrawItem>& inputList) {
    PrefsDataManager::Instance().SetFormationSoldiers(inputList);
}

int64_t SoldierDataManager::GetFightingCapacity(DrawItem item, int32_t level, int32_t starLevel) const {
    return GetFightingCapacity(IdOf(item), level, starLevel);
}

int64_t SoldierDataManager::GetFightingCapacity(DrawItem item) const {
    return GetFightingCapacity(IdOf(item));
}

float SoldierDataManager::GetInkCost(int32_t level, DrawItem item) const {
    return ConfigData::Instance().GetInkCost(level, item);
}

// Prices the soldier at its current level; the two-argument form can price a level not yet
// reached.
float SoldierDataManager::GetInkCost(DrawItem item) const {
    return GetInkCost(GetSoldierLevel(item), item);
}

void SoldierDataManager::UnlockAllSoldiers() {
    auto& prefs = PrefsDataManager::Instance();
    // The list is complete before the first flag is written, so the table is not being walked
    // during the writes. Already unlocked soldiers are written again.
    for (DrawItem soldier : GetAllSoldiers()) prefs.SetUnlockPercentage(IdOf(soldier), 1);
}
