/*
 * Fills the configuration tables from their files in one fixed pass, then answers lookups, scans,
 * stat formulas and draw pools from them. Row lookups hand out pointers or references into the
 * tables, so these hold only until the table is loaded again. Level layouts stay outside that
 * pass: they are read on first request and cached by id. Enemy stats, and ink capacities asked for
 * without a level, also depend on the player's persisted progress, so the same arguments can give
 * another result later.
 */
#include "core/config/config_data.h"

#include <functional>

#include "core/config/data_resource_loader.h"
#include "core/config/item_mapper.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"

// ---- sequences ----

void RewardSequence::iterator::Advance() {
    // Clearing `current_` first is what ends a walk: iterators compare by `current_` alone, so a
    // walk that runs out equals end(). With rows for a and b but none for x, "a,x,b" yields a,
    // then b, then the end.
    current_ = nullptr;
    while (!done_) {
        const size_t comma = rest_.find(',');
        std::string_view piece = rest_.substr(0, comma);
        // The last piece has no comma after it. It is still looked up below, because `done_` only
        // prevents another round.
        if (comma == std::string_view::npos) {
            done_ = true;
            rest_ = {};
        } else {
            rest_.remove_prefix(comma + 1);
        }
        if (table_ == nullptr) continue;
        if (const RewardData* row = table_->Find(piece)) {
            current_ = row;
            return;
        }
    }
}

// The pointers refer to the table's rows, not to the sequence, so they outlive the sequence only
// if the table does.
std::vector<const RewardData*> RewardSequence::ToList() const {
    std::vector<const RewardData*> rows;
    for (const RewardData& row : *this) rows.push_back(&row);
    return rows;
}

std::vector<const RewardData*> RewardTypeSequence::ToList() const {
    std::vector<const RewardData*> rows;
    for (const RewardData& row : *this) rows.push_back(&row);
    return rows;
}

// ---- loading ----

namespace {

// Deduces the row type from the field, so a table's type is written only at its declaration. If
// the loader throws, the assignment does not happen and the field keeps its old rows.
template <class V>
void LoadInto(qf::OrderedMap<V>& field, std::string_view name) {
    field = DataResourceLoader::LoadConfigsData<V>(name);
}

// Each member pointer gives its own function with one common signature, which lets tables of
// different row types sit in the same array.
template <auto Member>
void Load(ConfigData& data, std::string_view name) {
    LoadInto(data.*Member, name);
}

// Soldier rows whose `enable` is 1, filled as soon as the soldier table is in.
void FillEnabledSoldiers(ConfigData& data) {
    // Built aside and moved in at the end, so a repeated load replaces the old subset instead of
    // adding to it.
    ConfigData::Table<SoldierData> enabled;
    for (const auto& [key, row] : data.soldierDatas) {
        if (row.enable == 1) enabled.Add(row.soliderID, row);
    }
    data.enableSoldierDatas = std::move(enabled);
}

// One load step. `then` runs straight after its own table, so it may rely on that table and the
// ones listed before it, but not on later ones.
struct TableEntry {
    std::string_view name;  // the file under Configs/, without ".json"
    void (*load)(ConfigData&, std::string_view);
    void (*then)(ConfigData&) = nullptr;
};

// The tables in load order: the one place that pairs a file with its member.
const TableEntry kTables[] = {
    {"综合配置表", &Load<&ConfigData::_configDatas>},
    {"解锁表", &Load<&ConfigData::unlockDatas>},
    {"解锁条件表", &Load<&ConfigData::unlockConditionDatas>},
    {"实体物件表", &Load<&ConfigData::itemDatas>},
    {"墨水量表", &Load<&ConfigData::_inkDatas>},
    {"奖励表", &Load<&ConfigData::rewardDatas>},
    {"士兵表", &Load<&ConfigData::soldierDatas>, &FillEnabledSoldiers},
    {"升级消耗表", &Load<&ConfigData::upCostDatas>},
    {"关卡表", &Load<&ConfigData::levelData>},
    {"地图表", &Load<&ConfigData::arenaDatas>},
    {"新手引导抽取表", &Load<&ConfigData::userGuideLuckyDrawDatas>},
    {"普通抽取表", &Load<&ConfigData::luckyDrawDatas>},
    {"高级抽取表", &Load<&ConfigData::highLuckyDrawDatas>},
    {"大厅抽取表", &Load<&ConfigData::mainLuckyDrawDatas>},
    {"等级表", &Load<&ConfigData::stageDatas>},
    {"精选表", &Load<&ConfigData::premiumDatas>},
    {"汇率表", &Load<&ConfigData::currencyExchangeDatas>},
    {"广告突破表", &Load<&ConfigData::adBreakthroughDatas>},
    {"技能表", &Load<&ConfigData::skillDatas>},
    {"技能效果表", &Load<&ConfigData::skillEffectDatas>},
    {"升星表", &Load<&ConfigData::upStarDatas>},
    {"陷阱表", &Load<&ConfigData::trapDatas>},
    {"英雄表", &Load<&ConfigData::heroDatas>},
    {"英雄升级表", &Load<&ConfigData::heroUpDatas>},
    {"怪物表", &Load<&ConfigData::bossDatas>},
    {"碎片映射", &Load<&ConfigData::fragmentMapperDatas>},
};

}  // namespace

const std::vector<std::string_view>& ConfigData::TableNames() {
    // Built on the first call and kept. The views refer to string literals, so they stay valid for
    // the whole run.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const TableEntry& table : kTables) list.push_back(table.name);
        return list;
    }();
    return names;
}

void ConfigData::Initialize() {
    for (const TableEntry& table : kTables) {
        table.load(*this, table.name);
        if (table.then) table.then(*this);
    }
    // Reached only when no step has thrown.
    qf::Log::Info("数据加载成功");
}

// ---- layouts ----

namespace {

// Any id but "0" is used as it stands. The upper bound passed to Range is one past the last file:
// a size of 26 gives Range(1, 27), for ids "1" to "26".
std::string DrawLayoutId(const std::string& id, int32_t size) {
    if (id != "0") return id;
    return std::to_string(qf::Random::Range(1, qf::CheckedAdd(size, 1)));
}

}  // namespace

std::shared_ptr<const BarrierInfo> ConfigData::GetObstacleData(const LevelData& level) {
    // The id is drawn before the cache is asked, so a drawn layout is cached under its own number
    // and not under "0".
    return LoadObstacleData(DrawLayoutId(level.obstacleID, bstacleDataSize));
}

std::shared_ptr<const LineInfo> ConfigData::GetEnemyData(const LevelData& level) {
    return LoadEnemyData(DrawLayoutId(level.lineID, enemyDataSize));
}

std::shared_ptr<const BarrierInfo> ConfigData::LoadObstacleData(const std::string& fileName) {
    // Each file is read once: a cached layout, or a file remembered as missing, is answered from the cache.
    if (auto it = obstacleData.find(fileName); it != obstacleData.end()) return it->second;
    std::shared_ptr<const BarrierInfo> layout = DataResourceLoader::LoadObstacleData(fileName);
    if (!layout) qf::Log::Error("关卡配置错误,无障碍信息");
    obstacleData[fileName] = layout;
    return layout;
}

std::shared_ptr<const LineInfo> ConfigData::LoadEnemyData(const std::string& fileName) {
    if (auto it = enemyData.find(fileName); it != enemyData.end()) return it->second;
    std::shared_ptr<LineInfo> layout = DataResourceLoader::LoadEnemyData(fileName);
    if (layout) {
        // The id has to be set here, while the layout can still be changed; the cache and the
        // callers hold it as const.
        layout->id = fileName;
    } else {
        // Remembered as missing like an obstacle file, so the fault is logged once and the file read once.
        qf::Log::Error("关卡配置错误,无敌人数据信息");
    }
    enemyData[fileName] = layout;
    return layout;
}

// ---- keyed lookups ----

const ComprehensiveConfigData& ConfigData::获取综合数据(ComprehensiveConfigData::Id id) const {
    return _configDatas.At(ComprehensiveConfigData::GetKey(id));
}

// Does the same lookup as 获取综合数据, so the two must be kept in step.
const ComprehensiveConfigData& ConfigData::GetCommonConfig(ComprehensiveConfigData::Id id) const {
    return _configDatas.At(ComprehensiveConfigData::GetKey(id));
}

Currency ConfigData::GetCurrencyForInkCapacityUp(int32_t newLevel) const {
    // The price stands in the row of the level being left: `newLevel` 5 reads key "4". Widening to
    // 64 bits first keeps the subtraction from overflowing at the smallest int32 value.
    const std::string key = std::to_string(static_cast<int64_t>(newLevel) - 1);
    return Currency{static_cast<int32_t>(CurrencyId::Gold), _inkDatas.At(key).goldCost};
}

std::shared_ptr<GameBonus> ConfigData::GetAdGiftReward() const {
    return GameBonusFactory::Instance().Create(rewardDatas.At("50000"));
}

const SoldierData* ConfigData::GetUnitData(DrawItem drawItem) const {
    return soldierDatas.Find(ItemMapper::GetItemId(drawItem));
}

const HeroData* ConfigData::GetHeroUnitData(HeroItem heroItem) const {
    return heroDatas.Find(ItemMapper::GetItemId(heroItem));
}

// ---- scans ----

namespace {

// `row` is bound by reference, so the address returned is that of the row in the table and not of
// a loop copy.
template <class V, class Pred>
const V* FirstWhere(const qf::OrderedMap<V>& table, Pred pred) {
    for (const auto& [key, row] : table) {
        if (pred(row)) return &row;
    }
    return nullptr;
}

// For scans where finding nothing is an error; FirstWhere leaves that case to its caller. `what`
// serves only the error text.
template <class V, class Pred>
const V& FirstOrThrow(const qf::OrderedMap<V>& table, Pred pred, const std::string& what) {
    if (const V* row = FirstWhere(table, pred)) return *row;
    throw qf::InvalidOperationError("no row matches " + what);
}

// The one row matching; zero or several throw.
template <class V, class Pred>
const V& SingleOrThrow(const qf::OrderedMap<V>& table, Pred pred, const std::string& what) {
    const V* found = nullptr;
    // The scan runs on after a match, since only a full pass can show that there is no second one.
    for (const auto& [key, row] : table) {
        if (!pred(row)) continue;
        if (found != nullptr) throw qf::InvalidOperationError("more than one row matches " + what);
        found = &row;
    }
    if (found == nullptr) throw qf::InvalidOperationError("no row matches " + what);
    return *found;
}

}  // namespace

const LevelData& ConfigData::GetLevelData(int32_t levelId) const {
    if (const LevelData* row = FirstWhere(levelData, [&](const LevelData& r) { return r.level == levelId; }))
        return *row;
    // Last() needs a row, so an empty table is ruled out before the fallback.
    if (levelData.empty()) throw qf::InvalidOperationError("the level table 关卡表 is empty");
    qf::Log::Info(qf::Format("没有配置为{0}的关卡，返回最后一关", levelId));
    // Any unmatched id ends here, not only one that is too high: with rows for levels 1 to 3, both
    // 0 and 9 give the row of level 3. "Last" means last in the file, not the highest level.
    return levelData.Last().second;
}

// Null when no row matches, as in the two scans below, so callers must check.
const StageData* ConfigData::GetStage(int32_t stageId) const {
    return FirstWhere(stageDatas, [&](const StageData& r) { return r.stageID == stageId; });
}

const SkillData* ConfigData::GetSkillData(int32_t skillId, int32_t grade) const {
    return FirstWhere(skillDatas, [&](const SkillData& r) { return r.skillID == skillId && r.skillLevel == grade; });
}

const SkillEffectData* ConfigData::GetSkillEffect(std::string_view effectId) const {
    return FirstWhere(skillEffectDatas, [&](const SkillEffectData& r) { return r.effectID == effectId; });
}

float ConfigData::GetSkillParam(int32_t skillId) const {
    return FirstOrThrow(
               skillDatas, [&](const SkillData& r) { return r.skillID == skillId; },
               qf::Format("技能表 skillID {0}", skillId))
        .CD;
}

// Hero skills are looked up in the same skill table as the others.
float ConfigData::GetHeroSkillParam(int32_t skillId) const {
    return GetSkillParam(skillId);
}

// Takes the first row for this level and item, whereas GetCurrencyForAtkUp adds up the rows of all
// items at a level.
int32_t ConfigData::GetCostSoldierLevelUp(int32_t nowLevel, std::string_view item_id) const {
    return FirstOrThrow(
               upCostDatas, [&](const UpCostData& r) { return r.level == nowLevel && r.item_id == item_id; },
               qf::Format("升级消耗表 level {0} item_id {1}", nowLevel, item_id))
        .goldCost;
}

float ConfigData::GetInkCost(int32_t level, DrawItem itemId) const {
    for (const auto& [key, row] : upCostDatas) {
        // The level is compared first, so the item id is mapped only for rows of that level.
        if (row.level == level && row.item_id == ItemMapper::GetItemId(itemId)) return row.inkCost;
    }
    throw qf::InvalidOperationError(
        qf::Format("no row matches 升级消耗表 level {0} item {1}", level, qf::EnumName(itemId)));
}

int32_t ConfigData::GetInkPoolCapacity(int32_t level) const {
    // Only the missing level is replaced. There is no fallback to the last row here, so a stage
    // absent from the table throws.
    if (level <= 0) level = PrefsDataManager::Instance().Stage.Get();
    return FirstOrThrow(
               stageDatas, [&](const StageData& r) { return r.stageID == level; },
               qf::Format("等级表 stageID {0}", level))
        .inkCapacity;
}

// Works in two steps: the persisted level's row gives `enemyLevel`, and the stage row with that id
// gives `enemyInk`. If the row of level 12 has `enemyLevel` 5, the result is the `enemyInk` of
// stage 5. A positive argument skips the first step and is taken as the stage id itself.
int32_t ConfigData::GetInkPoolCapacityEnemy(int32_t level) const {
    if (level <= 0) {
        const int32_t persisted = PrefsDataManager::Instance().Level.Get();
        const LevelData* row = FirstWhere(levelData, [&](const LevelData& r) { return r.level == persisted; });
        if (row == nullptr) {
            // A player past the last level keeps fighting the last level's enemy.
            if (levelData.empty()) throw qf::InvalidOperationError("the level table 关卡表 is empty");
            row = &levelData.Last().second;
        }
        level = row->enemyLevel;
    }
    return FirstOrThrow(
               stageDatas, [&](const StageData& r) { return r.stageID == level; },
               qf::Format("等级表 stageID {0}", level))
        .enemyInk;
}

// ---- sums ----

Currency ConfigData::GetCurrencyForAtkUp(int32_t newLevel) const {
    // Sums over all items of the level: two rows at level 3 costing 100 and 150 give 250. A level
    // without rows gives a price of 0, not an error.
    int32_t sum = 0;
    for (const auto& [key, row] : upCostDatas) {
        if (row.level == newLevel) sum = qf::CheckedAdd(sum, row.goldCost);
    }
    return Currency{static_cast<int32_t>(CurrencyId::Gold), sum};
}

// Defence is priced exactly like attack, so a change to that sum changes both.
Currency ConfigData::GetCurrencyForDefenseUp(int32_t newLevel) const {
    return GetCurrencyForAtkUp(newLevel);
}

// ---- stats ----

int32_t ConfigData::EnemyModOfPersistedLevel() const {
    const int32_t persisted = PrefsDataManager::Instance().Level.Get();
    // SingleOrThrow does not fit here: it also throws when nothing matches, while a missing level
    // must fall back to the last row.
    const LevelData* found = nullptr;
    for (const auto& [key, row] : levelData) {
        if (row.level != persisted) continue;
        if (found != nullptr)
            throw qf::InvalidOperationError(qf::Format("more than one row of 关卡表 has level {0}", persisted));
        found = &row;
    }
    if (found == nullptr) {
        // Past the last level the enemy keeps the last level's strength.
        if (levelData.empty()) throw qf::InvalidOperationError("the level table 关卡表 is empty");
        found = &levelData.Last().second;
    }
    return found->enemyMod;
}

int64_t ConfigData::ScaleForGroup(int32_t value, CharacterGroupDict group) const {
    // Player values return before any progress is read, so they work even with an empty level
    // table.
    if (group != CharacterGroupDict::Enemy) return value;
    // `enemyMod` is a percentage: 150 gives a factor of 1.5 and turns a value of 80 into 120.
    // Dividing by a float matters, as integer division would cut 150 down to 1.
    const float factor = static_cast<float>(EnemyModOfPersistedLevel()) / 100.0f;
    const float scaled = factor * static_cast<float>(value);
    return qf::RoundToInt(scaled);
}

namespace {

// Serves any row type with `level` and `item_id`, so soldiers, heroes and bosses share the rule of
// exactly one match. `name` appears only in the error text and must agree with the table passed.
template <class Row>
const Row& StatRow(const qf::OrderedMap<Row>& table, const std::string& itemId, int32_t level, std::string_view name) {
    return SingleOrThrow(
        table, [&](const Row& r) { return r.level == level && r.item_id == itemId; },
        qf::Format("{0} level {1} item_id {2}", name, level, itemId));
}

}  // namespace

// The stats come from the upgrade cost table, which holds them per level beside the prices, and
// not from `soldierDatas`.
int64_t ConfigData::GetSoldierAttack(DrawItem item, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(StatRow(upCostDatas, ItemMapper::GetItemId(item), level, "升级消耗表").att, group);
}

int64_t ConfigData::GetSoldierHp(DrawItem item, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(StatRow(upCostDatas, ItemMapper::GetItemId(item), level, "升级消耗表").hp, group);
}

int64_t ConfigData::GetHeroAttack(HeroItem item, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(StatRow(heroUpDatas, ItemMapper::GetItemId(item), level, "英雄升级表").att, group);
}

int64_t ConfigData::GetHeroHp(HeroItem item, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(StatRow(heroUpDatas, ItemMapper::GetItemId(item), level, "英雄升级表").hp, group);
}

// Bosses are DrawItem kinds like soldiers, so the type does not tell them apart: the caller picks
// the table by picking the method.
int64_t ConfigData::GetBossAttack(DrawItem item, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(StatRow(bossDatas, ItemMapper::GetItemId(item), level, "怪物表").att, group);
}

int64_t ConfigData::GetBossHp(DrawItem item, CharacterGroupDict group, int32_t level) const {
    return ScaleForGroup(StatRow(bossDatas, ItemMapper::GetItemId(item), level, "怪物表").hp, group);
}

int64_t ConfigData::GetCe(DrawItem item, int32_t level) const {
    // Asking for the player side skips the enemy scaling, so the result does not move with the
    // persisted level. Attack 30 and 200 hit points give 4 * 30 + 200 = 320.
    return 4 * GetSoldierAttack(item, CharacterGroupDict::Player, level) +
           GetSoldierHp(item, CharacterGroupDict::Player, level);
}

int32_t ConfigData::GetGameItemIdForDrawItem(DrawItem drawItem) {
    // A kind with value 3 becomes item id 10003.
    return qf::CheckedAdd(static_cast<int32_t>(drawItem), 10000);
}

// ---- rewards and pools ----

RewardTableHandle ConfigData::RewardTable() const {
    // This handle points at the reward table but shares ownership of the whole ConfigData, so the
    // rows live as long as a sequence holds it.
    if (instance.get() == this) return RewardTableHandle(instance, &rewardDatas);
    // Built on an empty handle, this one owns nothing: the object must outlive its sequences.
    return RewardTableHandle(RewardTableHandle(), &rewardDatas);
}

RewardSequence ConfigData::GetRewards(std::string rewardId) const {
    // Nothing is looked up yet, so an unknown key raises no error here.
    return RewardSequence(RewardTable(), std::move(rewardId));
}

RewardTypeSequence ConfigData::GetLuckyDraw() const {
    return RewardTypeSequence(RewardTable(), 3);
}

std::vector<ConfigData::PoolEntry> ConfigData::GetBonusConfig(const LuckyDrawData& data) const {
    // The order of this list matters, as each index becomes the entry's Position: `heroGuarantee`
    // is 0 and `equipRandom` is 5. An added text must go at the end to leave the others in place,
    // and would then reach the 6 where the main-screen draws start.
    return AnalysisLuckyDrawRandom(qf::ParseInt32(data.id),
                                   {data.heroGuarantee, data.heroRandom, data.soldierGuarantee, data.soldierRandom,
                                    data.equipGuarantee, data.equipRandom},
                                   0);
}

std::vector<ConfigData::PoolEntry> ConfigData::GetBonusConfig(const MainLuckyDrawData& data) const {
    // Starts after the six positions of the other draws, so `itemGuarantee` is 6 and `itemRandom`
    // is 7.
    return AnalysisLuckyDrawRandom(qf::ParseInt32(data.id), {data.itemGuarantee, data.itemRandom}, 6);
}

std::vector<ConfigData::PoolEntry> ConfigData::GetBonusConfig() const {
    std::vector<PoolEntry> all;
    // Takes each part by value, so its entries can be moved into the result instead of copied.
    auto append = [&all](std::vector<PoolEntry> part) {
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    };
    for (const auto& [key, row] : luckyDrawDatas) append(GetBonusConfig(row));
    for (const auto& [key, row] : highLuckyDrawDatas) append(GetBonusConfig(row));
    for (const auto& [key, row] : mainLuckyDrawDatas) append(GetBonusConfig(row));
    return all;
}

std::vector<ConfigData::PoolEntry> ConfigData::GetUserGuideBonus() const {
    std::vector<PoolEntry> all;
    // Guide rows are not part of the GetBonusConfig() total, so they have to be asked for
    // separately.
    for (const auto& [key, row] : userGuideLuckyDrawDatas) {
        std::vector<PoolEntry> part = GetBonusConfig(row);
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return all;
}

// With id 7, start 6 and the texts "101,50|102,30" and "103,20", the result is 101 with weight 50
// and 102 with weight 30, both at position 6, then 103 with weight 20 at position 7, all with Id
// 7. Weights are passed on as written, with no scaling to a total.
std::vector<ConfigData::PoolEntry> ConfigData::AnalysisLuckyDrawRandom(int32_t id,
                                                                       const std::vector<std::string>& randomArgs,
                                                                       int32_t positionStart) const {
    std::vector<PoolEntry> entries;
    for (size_t i = 0; i < randomArgs.size(); ++i) {
        for (const std::string& piece : qf::Split(randomArgs[i], '|')) {
            std::vector<std::string> parts = qf::Split(piece, ',');
            PoolEntry entry;
            // A reward key missing from the table throws before the weight is looked at. Any bad
            // piece abandons the whole call, so no partial pool is returned.
            entry.Content = rewardDatas.At(parts[0]);
            if (parts.size() < 2)
                throw qf::FormatError(qf::Format("draw {0}: pool entry '{1}' is not 'rewardKey,weight'", id, piece));
            entry.Position = qf::CheckedAdd(positionStart, static_cast<int32_t>(i));
            entry.Weight = qf::ParseInt32(parts[1]);
            entry.Id = id;
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}
