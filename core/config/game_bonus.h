#pragma once
// Rewards: an item id of the item table and a signed 64-bit amount, plus the weighted draw-pool entry and the
// factory that turns reward rows into rewards.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config_records.h"
#include "core/config/draw_item.h"
#include "core/player/currency.h"
#include "engine/base/enum_info.h"

class MainBoxData;

// Anything that can be credited to the player: with a reason text (reported by the wallet and analytics) and a
// whole-number multiplier.
class IBonus {
public:
    virtual ~IBonus() = default;
    virtual void Apply(const std::string& extra, int32_t multiply) = 0;
};

// The abstract reward: a kind and an amount. Merge and Multiply build new rewards and never change their operands.
template <class T>
class BonusResult : public IBonus, public std::enable_shared_from_this<BonusResult<T>> {
public:
    static constexpr char OrChar = '|';
    static constexpr char AndChar = '&';

    BonusResult(T type, int64_t amount) : BonusType(std::move(type)), Amount(amount) {}
    virtual ~BonusResult() = default;

    T BonusType;
    int64_t Amount = 0;

    virtual std::shared_ptr<BonusResult<T>> Merge(const BonusResult<T>& other) const = 0;
    virtual std::shared_ptr<BonusResult<T>> Multiply(float mul) const = 0;
    // Credits the reward; also the answer to IBonus::Apply.
    void Apply(const std::string& extra, int32_t multiply) override = 0;
};

// One reward of the game; BonusType is the item id.
class GameBonus : public BonusResult<std::string> {
public:
    static constexpr std::string_view kTypeName = "GameBonus";

    GameBonus(std::string id, int64_t amount) : BonusResult<std::string>(std::move(id), amount) {}

    // This reward's item id with the sum of both amounts (the other's id is not compared); OverflowError when the
    // sum leaves 64 bits.
    std::shared_ptr<BonusResult<std::string>> Merge(const BonusResult<std::string>& other) const override;
    // The amount as a single-precision float times `mul`, truncated toward zero; OverflowError out of 64 bits.
    std::shared_ptr<BonusResult<std::string>> Multiply(float mul) const override;

    // Classifies the reward by its item-table row: a currency, the unit whose fragments these are (empty when no
    // fragment-mapping row names the fragment), or a new full box counting down. False, with every output empty,
    // for an item without a row or of another kind.
    bool TryGet(std::optional<Currency>& currency, std::optional<std::string>& soldierId,
                std::shared_ptr<MainBoxData>& mainBoxData) const;

    // Credits the reward: a multiplier other than 1 credits the multiplied reward instead, once. Currencies go to
    // the wallet (a refusal still counts as applied), fragments to the unit (low 32 bits of the amount), boxes to
    // the box list. Raises 领取了物品 with the reward object that was credited.
    void Apply(const std::string& extra, int32_t multiply) override;
};

// The columns of the draw tables.
enum class GameBonusPosition : int32_t {
    HeroGuarantee = 0,
    HeroRandom = 1,
    SoldierGuarantee = 2,
    SoldierRandom = 3,
    EquipmentGuarantee = 4,
    EquipmentRandom = 5,
    MainViewGuarantee = 6,
    MainViewRandom = 7,
};

QF_ENUM_NAMES(GameBonusPosition, "GameBonusPosition", {GameBonusPosition::HeroGuarantee, "HeroGuarantee"},
              {GameBonusPosition::HeroRandom, "HeroRandom"}, {GameBonusPosition::SoldierGuarantee, "SoldierGuarantee"},
              {GameBonusPosition::SoldierRandom, "SoldierRandom"},
              {GameBonusPosition::EquipmentGuarantee, "EquipmentGuarantee"},
              {GameBonusPosition::EquipmentRandom, "EquipmentRandom"},
              {GameBonusPosition::MainViewGuarantee, "MainViewGuarantee"},
              {GameBonusPosition::MainViewRandom, "MainViewRandom"});

// One weighted entry of a draw pool.
template <class V>
class BonusConfigItem {
public:
    int32_t Id = 0;        // the draw row's id
    int32_t Position = 0;  // a GameBonusPosition value
    int32_t Weight = 0;
    int32_t Type = 0;
    V Content{};  // the reward row

    BonusConfigItem<V> Clone() const { return *this; }
};

// Where a weighted draw gets its pool and how a drawn entry's content becomes a reward.
template <class T, class V>
class BonusFactory {
public:
    virtual ~BonusFactory() = default;
    // The whole pool, fresh entries on every call.
    virtual std::vector<BonusConfigItem<V>> LoadBonusList() = 0;
    virtual std::shared_ptr<BonusResult<T>> CreateFrom(const V& model) = 0;
};

// May answer a draw itself or swap candidates before the weighted pick.
template <class T, class V>
class BonusResultInterceptor {
public:
    virtual ~BonusResultInterceptor() = default;
    // A non-null answer replaces the draw.
    virtual std::shared_ptr<BonusResult<T>> GetBonusItem(int32_t id, int32_t position) = 0;
    // True: `altered` takes the candidate's place.
    virtual bool AlterContent(const BonusConfigItem<V>& item, BonusConfigItem<V>& altered) = 0;
};

class GameBonusFactory : public BonusFactory<std::string, RewardData> {
public:
    static constexpr std::string_view kTypeName = "GameBonusFactory";
    static GameBonusFactory& Instance();

    // The hero fragments whose draw weight falls as the player collects them.
    static const std::vector<Fragment> 不能抽到的碎片;

    // The draw pool of every normal, high and main-screen draw row, with the weights of the limited hero fragments
    // lowered by the fragments already owned.
    std::vector<BonusConfigItem<RewardData>> LoadBonusList() override;
    std::shared_ptr<BonusResult<std::string>> CreateFrom(const RewardData& model) override;
    // A reward of the row's item with its `rewardNum` parsed as a signed 64-bit integer (FormatError /
    // OverflowError when it is not one).
    std::shared_ptr<GameBonus> Create(const RewardData& model) const;

    // The adjusted weight of a limited fragment entry of weight w, with `count` fragments owned of `need`:
    // 0 when need is 1, else ceil((1 - count / (need - 1)) * w) in single precision, never below 0.
    static int32_t AdjustedWeight(int32_t need, int32_t count, int32_t w);
};
