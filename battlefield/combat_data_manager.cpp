#include "battlefield/combat_data_manager.h"

CombatDataManager& CombatDataManager::Instance() {
    static CombatDataManager instance;
    return instance;
}
