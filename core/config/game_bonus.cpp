#include "core/config/game_bonus.h"

#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/text.h"

std::shared_ptr<BonusResult<std::string>> GameBonus::Merge(const BonusResult<std::string>& other) const {
    return std::make_shared<GameBonus>(BonusType, qf::CheckedAdd64(Amount, other.Amount));
}

std::shared_ptr<BonusResult<std::string>> GameBonus::Multiply(float mul) const {
    const float product = static_cast<float>(Amount) * mul;
    return std::make_shared<GameBonus>(BonusType, qf::CheckedToInt64(static_cast<double>(product)));
}

GameBonusFactory& GameBonusFactory::Instance() {
    static GameBonusFactory instance;
    return instance;
}

std::shared_ptr<GameBonus> GameBonusFactory::CreateFrom(const RewardData& model) const {
    return std::make_shared<GameBonus>(model.item_ID, qf::ParseInt64(model.rewardNum));
}
