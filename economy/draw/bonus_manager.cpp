/*
 * Supplies the single GameBonusManager through its SingletonSlot and makes the GameBonusFactory
 * singleton the source of its pool.
 */
#include "economy/draw/bonus_manager.h"

#include "core/framework/singleton_registry.h"

GameBonusManager& GameBonusManager::Instance() {
    return SingletonSlot<GameBonusManager>::Get([] { return new GameBonusManager(); });
}

BonusFactory<std::string, RewardData>& GameBonusManager::Factory() {
    return GameBonusFactory::Instance();
}
