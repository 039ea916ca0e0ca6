#pragma once
// Rewards: an item id of the item table and a signed 64-bit amount, plus the weighted draw-pool entry and the
// factory that turns reward rows into rewards.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/config/config_records.h"
#include "engine/base/enum_info.h"

// The abstract reward: a kind and an amount. Merge and Multiply build new rewards and never change their operands.
template <class T>
class BonusResult {
public:
    static constexpr char OrChar = '|';
    static constexpr char AndChar = '&';

    BonusResult(T type, int64_t amount) : BonusType(std::move(type)), Amount(amount) {}
    virtual ~BonusResult() = default;

    T BonusType;
    int64_t Amount = 0;

    virtual std::shared_ptr<BonusResult<T>> Merge(const BonusResult<T>& other) const = 0;
    virtual std::shared_ptr<BonusResult<T>> Multiply(float mul) const = 0;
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

class GameBonusFactory {
public:
    static constexpr std::string_view kTypeName = "GameBonusFactory";
    static GameBonusFactory& Instance();

    // A reward of the row's item with its `rewardNum` parsed as a signed 64-bit integer (FormatError /
    // OverflowError when it is not one).
    std::shared_ptr<GameBonus> CreateFrom(const RewardData& model) const;
};
