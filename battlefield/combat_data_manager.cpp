#include "battlefield/combat_data_manager.h"

#include "core/framework/singleton_registry.h"

CombatDataManager& CombatDataManager::Instance() {
    return SingletonSlot<CombatDataManager>::Get([] { return new CombatDataManager(); });
}
