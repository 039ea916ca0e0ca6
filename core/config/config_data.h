#pragma once
// The 26 configuration tables, loaded once at start-up, and every lookup and formula over them. Rows keep the order
// of their files: scans take the first match in that order and the level fallback takes the last row. The level
// layout files are read on demand and kept for the run.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/config/character_group_dict.h"
#include "core/config/config_records.h"
#include "core/config/draw_item.h"
#include "core/config/game_bonus.h"
#include "core/config/hero_item.h"
#include "core/config/layout_records.h"
#include "core/framework/initialize.h"
#include "core/framework/singleton_not_mount.h"
#include "core/player/currency.h"
#include "engine/base/json.h"

// The reward table as a lazy sequence sees it. A sequence from the configuration singleton keeps the singleton
// alive, so a sequence a screen holds on to never reaches freed rows; a sequence over any other table borrows it.
using RewardTableHandle = std::shared_ptr<const qf::OrderedMap<RewardData>>;

// Reward rows named by a comma-separated list of reward keys, looked up while the sequence is walked: empty pieces
// and unknown keys are skipped, a key listed twice is given twice. Every walk starts afresh and reads the table as
// it is at that moment. Iterators borrow the sequence's table: walk a sequence while it exists.
class RewardSequence {
public:
    // Borrows `table`, which must outlive the sequence.
    RewardSequence(const qf::OrderedMap<RewardData>* table, std::string rewardId)
        : RewardSequence(RewardTableHandle(RewardTableHandle(), table), std::move(rewardId)) {}
    RewardSequence(RewardTableHandle table, std::string rewardId)
        : table_(std::move(table)), text_(std::make_shared<const std::string>(std::move(rewardId))) {}

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = RewardData;
        using difference_type = std::ptrdiff_t;
        using pointer = const RewardData*;
        using reference = const RewardData&;

        iterator() = default;
        reference operator*() const { return *current_; }
        pointer operator->() const { return current_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& a, const iterator& b) { return a.current_ == b.current_; }

    private:
        friend class RewardSequence;
        iterator(const qf::OrderedMap<RewardData>* table, std::shared_ptr<const std::string> text)
            : table_(table), text_(std::move(text)), rest_(*text_), done_(false) {
            Advance();
        }
        void Advance();

        const qf::OrderedMap<RewardData>* table_ = nullptr;
        std::shared_ptr<const std::string> text_;  // keeps the list alive for the walk
        std::string_view rest_;
        bool done_ = true;
        const RewardData* current_ = nullptr;
    };

    iterator begin() const { return iterator(table_.get(), text_); }
    iterator end() const { return iterator(); }
    // The rows of one walk.
    std::vector<const RewardData*> ToList() const;

private:
    RewardTableHandle table_;
    std::shared_ptr<const std::string> text_;
};

// Reward rows of one reward type, in file order, found while the sequence is walked.
class RewardTypeSequence {
public:
    // Borrows `table`, which must outlive the sequence.
    RewardTypeSequence(const qf::OrderedMap<RewardData>* table, int32_t rewardType)
        : RewardTypeSequence(RewardTableHandle(RewardTableHandle(), table), rewardType) {}
    RewardTypeSequence(RewardTableHandle table, int32_t rewardType)
        : table_(std::move(table)), rewardType_(rewardType) {}

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = RewardData;
        using difference_type = std::ptrdiff_t;
        using pointer = const RewardData*;
        using reference = const RewardData&;

        iterator() = default;
        reference operator*() const { return (*table_).Rows()[index_].second; }
        pointer operator->() const { return &**this; }
        iterator& operator++() {
            ++index_;
            Skip();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& a, const iterator& b) {
            return a.AtEnd() == b.AtEnd() && (a.AtEnd() || a.index_ == b.index_);
        }

    private:
        friend class RewardTypeSequence;
        iterator(const qf::OrderedMap<RewardData>* table, int32_t type) : table_(table), type_(type) { Skip(); }
        bool AtEnd() const { return table_ == nullptr || index_ >= table_->size(); }
        void Skip() {
            while (!AtEnd() && table_->Rows()[index_].second.rewardType != type_) ++index_;
        }

        const qf::OrderedMap<RewardData>* table_ = nullptr;
        int32_t type_ = 0;
        size_t index_ = 0;
    };

    iterator begin() const { return iterator(table_.get(), rewardType_); }
    iterator end() const { return iterator(); }
    std::vector<const RewardData*> ToList() const;

private:
    RewardTableHandle table_;
    int32_t rewardType_;
};

class ConfigData : public SingletonBaseNotMount<ConfigData>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "ConfigData";
    template <class V>
    using Table = qf::OrderedMap<V>;
    using PoolEntry = BonusConfigItem<RewardData>;

    // The tables, in load order (config_data.cpp pairs each with its file); each is empty until Initialize
    // replaces it with its file's rows.
    Table<ComprehensiveConfigData> _configDatas;
    Table<UnlockData> unlockDatas;
    Table<UnlockConditionData> unlockConditionDatas;
    Table<ItemData> itemDatas;
    Table<InkData> _inkDatas;
    Table<RewardData> rewardDatas;
    Table<SoldierData> soldierDatas;
    Table<UpCostData> upCostDatas;
    Table<LevelData> levelData;
    Table<ArenaData> arenaDatas;
    Table<LuckyDrawData> userGuideLuckyDrawDatas;
    Table<LuckyDrawData> luckyDrawDatas;
    Table<LuckyDrawData> highLuckyDrawDatas;
    Table<MainLuckyDrawData> mainLuckyDrawDatas;
    Table<StageData> stageDatas;
    Table<PremiumData> premiumDatas;
    Table<CurrencyExchangeData> currencyExchangeDatas;
    Table<AdBreakthroughData> adBreakthroughDatas;
    Table<SkillData> skillDatas;
    Table<SkillEffectData> skillEffectDatas;
    Table<UpStarData> upStarDatas;
    Table<TrapData> trapDatas;
    Table<HeroData> heroDatas;
    Table<HeroUpData> heroUpDatas;
    Table<BossData> bossDatas;
    Table<FragmentMapperData> fragmentMapperDatas;

    // Soldier rows whose `enable` is 1, in file order, keyed by `soliderID`.
    Table<SoldierData> enableSoldierDatas;

    // Layout files read so far, by layout id; an unreadable file is kept as null.
    std::unordered_map<std::string, std::shared_ptr<const BarrierInfo>> obstacleData;
    int32_t bstacleDataSize = 26;  // obstacle files a layout id "0" draws from
    int32_t enemyDataSize = 26;    // enemy-line files a layout id "0" draws from
    std::unordered_map<std::string, std::shared_ptr<const LineInfo>> enemyData;

    // Table names in load order.
    static const std::vector<std::string_view>& TableNames();

    // Loads the 26 tables in order and logs "数据加载成功". A table that cannot be read or mapped stops the load
    // with an error: the tables before it stay loaded, the rest empty.
    void Initialize() override;

    // ---- level layouts ----
    // The layout named by the row's obstacleID / lineID; "0" draws a file from 1 to the size on every call. Null
    // when the file cannot be read (logged once; the id is then remembered as missing). The Load forms take the
    // file's id; every form answers from the cache once a file has been read.
    std::shared_ptr<const BarrierInfo> GetObstacleData(const LevelData& level);
    std::shared_ptr<const LineInfo> GetEnemyData(const LevelData& level);
    std::shared_ptr<const BarrierInfo> LoadObstacleData(const std::string& fileName);
    std::shared_ptr<const LineInfo> LoadEnemyData(const std::string& fileName);

    // ---- keyed lookups (a missing key throws KeyNotFoundError) ----
    const ComprehensiveConfigData& 获取综合数据(ComprehensiveConfigData::Id id) const;
    const ComprehensiveConfigData& GetCommonConfig(ComprehensiveConfigData::Id id) const;
    // Gold priced by the ink row of the level before `newLevel`.
    Currency GetCurrencyForInkCapacityUp(int32_t newLevel) const;
    // The reward of the daily ad gift (reward row "50000").
    std::shared_ptr<GameBonus> GetAdGiftReward() const;
    // Null when the table has no row for the unit.
    const SoldierData* GetUnitData(DrawItem drawItem) const;
    const HeroData* GetHeroUnitData(HeroItem heroItem) const;

    // ---- first-match scans ----
    // The first row with this level; beyond the table the last row, with an information log. An empty table throws.
    const LevelData& GetLevelData(int32_t levelId) const;
    const StageData* GetStage(int32_t stageId) const;
    const SkillData* GetSkillData(int32_t skillId, int32_t grade) const;
    const SkillEffectData* GetSkillEffect(std::string_view effectId) const;
    // `CD` of the first row of the skill, whatever its level; throws when none.
    float GetSkillParam(int32_t skillId) const;
    float GetHeroSkillParam(int32_t skillId) const;
    int32_t GetCostSoldierLevelUp(int32_t nowLevel, std::string_view item_id) const;
    float GetInkCost(int32_t level, DrawItem itemId) const;
    // A level of 0 or less reads the persisted stage.
    int32_t GetInkPoolCapacity(int32_t level) const;
    // A level of 0 or less reads the enemy level of the persisted level's row (the last row beyond the table).
    int32_t GetInkPoolCapacityEnemy(int32_t level) const;

    // ---- sums (32-bit, an overflow throws) ----
    Currency GetCurrencyForAtkUp(int32_t newLevel) const;
    Currency GetCurrencyForDefenseUp(int32_t newLevel) const;

    // ---- stats: exactly one row must match; the enemy side is scaled by the persisted level's enemyMod ----
    int64_t GetSoldierAttack(DrawItem item, CharacterGroupDict group, int32_t level) const;
    int64_t GetSoldierHp(DrawItem item, CharacterGroupDict group, int32_t level) const;
    int64_t GetHeroAttack(HeroItem item, CharacterGroupDict group, int32_t level) const;
    int64_t GetHeroHp(HeroItem item, CharacterGroupDict group, int32_t level) const;
    int64_t GetBossAttack(DrawItem item, CharacterGroupDict group, int32_t level) const;
    int64_t GetBossHp(DrawItem item, CharacterGroupDict group, int32_t level) const;
    // Fighting capacity: 4 x attack + hit points on the player side.
    int64_t GetCe(DrawItem item, int32_t level) const;
    static int32_t GetGameItemIdForDrawItem(DrawItem drawItem);

    // ---- rewards and draw pools ----
    RewardSequence GetRewards(std::string rewardId) const;
    RewardTypeSequence GetLuckyDraw() const;
    std::vector<PoolEntry> GetBonusConfig(const LuckyDrawData& data) const;
    std::vector<PoolEntry> GetBonusConfig(const MainLuckyDrawData& data) const;
    // Entries of every normal, then high, then main-screen draw row.
    std::vector<PoolEntry> GetBonusConfig() const;
    std::vector<PoolEntry> GetUserGuideBonus() const;
    // Pool texts "rewardKey,weight|rewardKey,weight"; text i fills position positionStart + i.
    std::vector<PoolEntry> AnalysisLuckyDrawRandom(int32_t id, const std::vector<std::string>& randomArgs,
                                                   int32_t positionStart) const;

    // enemyMod of the one level row of the persisted level (the last row when none has it); two or more rows, or
    // an empty table, are a configuration fault.
    int32_t EnemyModOfPersistedLevel() const;

private:
    // The reward table, sharing ownership of this object when it is the singleton instance.
    RewardTableHandle RewardTable() const;
    int64_t ScaleForGroup(int32_t value, CharacterGroupDict group) const;
};
