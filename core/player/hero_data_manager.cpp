/*
 * Turns HeroItem calls into item-id calls: nearly every public method converts its item with IdOf
 * and hands over to the string-keyed operation inherited from CombatUnitDataManager. The overrides
 * at the end feed those shared rules with prices, base stats and level existence from heroUpDatas.
 * The deployed hero takes another path, through PrefsDataManager, as a plain number. No state is
 * kept here, and the configuration tables are scanned again on each call.
 */
#include "core/player/hero_data_manager.h"

#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/errors.h"
#include "engine/base/text.h"

namespace {
std::string IdOf(HeroItem item) {
    return ItemMapper::GetItemId(item);
}

// The first match in table order wins, and null means no row, which leaves the caller to decide
// whether that is an error. The pointer refers into the configuration table and is not owned.
const HeroUpData* FirstHeroUpRow(const std::string& itemId, int32_t level) {
    for (const auto& [key, row] : ConfigData::Instance().heroUpDatas) {
        if (row.level == level && row.item_id == itemId) return &row;
    }
    return nullptr;
}

// Stricter than FirstHeroUpRow: the scan goes on after a match, so a second row for the same hero
// and level throws instead of the stats depending on table order. No row throws as well, so the
// returned reference is always a real row.
const HeroUpData& SingleHeroUpRow(const std::string& itemId, int32_t level) {
    const HeroUpData* found = nullptr;
    for (const auto& [key, row] : ConfigData::Instance().heroUpDatas) {
        if (row.level != level || row.item_id != itemId) continue;
        if (found)
            throw qf::InvalidOperationError(
                qf::Format("more than one row of 英雄升级表 matches {0} at level {1}", itemId, level));
        found = &row;
    }
    if (!found)
        throw qf::InvalidOperationError(qf::Format("no row of 英雄升级表 matches {0} at level {1}", itemId, level));
    return *found;
}

// `keep` gets the raw heroID and runs before the conversion to HeroItem, so only the ids of kept
// rows are converted.
template <class Keep>
std::vector<HeroItem> Heroes(Keep keep) {
    std::vector<HeroItem> heroes;
    for (const auto& [key, row] : ConfigData::Instance().heroDatas) {
        if (keep(row.heroID)) heroes.push_back(ItemMapper::GetEnumName<HeroItem>(row.heroID));
    }
    return heroes;
}
}  // namespace

const HeroData* HeroDataManager::GetHeroUnitData(HeroItem item) const {
    return ConfigData::Instance().heroDatas.Find(IdOf(item));
}

std::vector<HeroItem> HeroDataManager::GetAllHeros() const {
    return Heroes([](const std::string&) { return true; });
}

std::vector<HeroItem> HeroDataManager::GetUnlockHeros() const {
    return Heroes([this](const std::string& id) { return IsItemUnlocked(id); });
}

// The exact negation of the test in GetUnlockHeros, so while no unlock state changes, each hero
// row lands in one of the two lists and not in both.
std::vector<HeroItem> HeroDataManager::GetLockHeros() const {
    return Heroes([this](const std::string& id) { return !IsItemUnlocked(id); });
}

int32_t HeroDataManager::GetHeroLevel(HeroItem item) const {
    return GetLevel(IdOf(item));
}

void HeroDataManager::SetHeroLevel(HeroItem item, int32_t level) {
    SetLevel(IdOf(item), level);
}

UpResult HeroDataManager::HeroLevelUp(HeroItem item) {
    return LevelUp(IdOf(item));
}

int32_t HeroDataManager::GetCostHeroLevelUp(int32_t currentLevel, HeroItem item) const {
    return GetCostLevelUp(currentLevel, IdOf(item));
}

// Takes the inherited one-argument overload, which the override in this class would hide without
// the using-declaration in the header.
int32_t HeroDataManager::GetCostHeroLevelUp(HeroItem item) const {
    return GetCostLevelUp(IdOf(item));
}

int32_t HeroDataManager::GetHeroStarLevel(HeroItem item) const {
    return GetStarLevel(IdOf(item));
}

void HeroDataManager::SetHeroStarLevel(HeroItem item, int32_t level) {
    SetStarLevel(IdOf(item), level);
}

UpResult HeroDataManager::HeroStarLevelUp(HeroItem item) {
    return StarLevelUp(IdOf(item));
}

bool HeroDataManager::IsHeroUnlocked(HeroItem item) const {
    return IsItemUnlocked(IdOf(item));
}

void HeroDataManager::GetHeroChipCountNeedRatio(HeroItem item, int32_t& count, int32_t& need) const {
    GetChipCountNeedRatio(IdOf(item), count, need);
}

bool HeroDataManager::UnlockHeroOfChip(HeroItem item) {
    return UnlockOfChip(IdOf(item));
}

void HeroDataManager::LockHero(HeroItem item) {
    Lock(IdOf(item));
}

void HeroDataManager::ObtainHeroChip(HeroItem item, int32_t count) {
    ObtainChip(IdOf(item), count);
}

// The stored number is cast without a lookup, so the entry's default of -1 comes back as the
// HeroItem with value -1.
HeroItem HeroDataManager::GetFormationHero() const {
    return static_cast<HeroItem>(PrefsDataManager::Instance().GetFormationHero());
}

void HeroDataManager::SetFormationHero(HeroItem item) {
    PrefsDataManager::Instance().SetFormationHero(static_cast<int32_t>(item));
}

// Not a recursion: the string argument selects the inherited overload, kept visible by the
// using-declaration.
int64_t HeroDataManager::GetFightingCapacity(HeroItem item, int32_t level, int32_t starLevel) const {
    return GetFightingCapacity(IdOf(item), level, starLevel);
}

int64_t HeroDataManager::GetFightingCapacity(HeroItem item) const {
    return GetFightingCapacity(IdOf(item));
}

// The result is packed, so an index does not tell the slot: with only passiveSkill and
// activeSkill2 filled, the list has two entries and activeSkill2 is at index 1. The entries are
// copies of the table rows.
std::vector<SkillData> HeroDataManager::GetSkills(HeroItem item, int32_t starLevel) const {
    const auto& config = ConfigData::Instance();
    const std::string id = IdOf(item);
    const UpStarData* star = nullptr;
    for (const auto& [key, row] : config.upStarDatas) {
        if (row.target == id && row.starLevel == starLevel) {
            star = &row;
            break;
        }
    }
    if (!star) throw qf::InvalidOperationError(qf::Format("no row of 升星表 matches {0} at star {1}", id, starLevel));
    std::vector<SkillData> skills;
    for (const std::string* skillId :
         {&star->passiveSkill, &star->activeSkill1, &star->activeSkill2, &star->activeSkill3}) {
        if (skillId->empty()) continue;
        skills.push_back(config.skillDatas.At(*skillId));
    }
    return skills;
}

// The price stands on the row of the level being left: going from 3 to 4 costs the goldCost of the
// level 3 row.
int32_t HeroDataManager::GetCostLevelUp(int32_t currentLevel, const std::string& itemId) const {
    const HeroUpData* row = FirstHeroUpRow(itemId, currentLevel);
    if (!row)
        throw qf::InvalidOperationError(
            qf::Format("no row of 英雄升级表 matches {0} at level {1}", itemId, currentLevel));
    return row->goldCost;
}

// Looks the row up before scaling, so a missing or repeated level row throws whatever the group
// is.
int64_t HeroDataManager::GetBaseAttack(const std::string& itemId, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(SingleHeroUpRow(itemId, level).att, group);
}

int64_t HeroDataManager::GetBaseHp(const std::string& itemId, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(SingleHeroUpRow(itemId, level).hp, group);
}

// Answers false where GetCostLevelUp would throw, so it can be asked about a level beyond the
// table.
bool HeroDataManager::HasLevelRow(const std::string& itemId, int32_t level) const {
    return FirstHeroUpRow(itemId, level) != nullptr;
}
