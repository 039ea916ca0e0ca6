/*
 * Prices a unit by reading the soldier kind from the holder on the same object, choosing a level
 * by side and asking SoldierDataManager for the cost at that level.
 */
#include "battlefield/ink/ink_consumer.h"

#include "combat/unit/draw_item_holder.h"
#include "core/config/config_data.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"

float InkConsumer::GetConsumeInk(int32_t group) {
    const DrawItemHolder* holder = Get<DrawItemHolder>();
    if (!holder) throw qf::MissingReferenceError("InkConsumer needs a DrawItemHolder on its unit template");
    drawItem = holder->drawItem;
    int32_t level = 0;
    if (group == 0) {
        level = SoldierDataManager::Instance().GetSoldierLevel(drawItem);
    } else if (group == 1) {
        level = ConfigData::Instance().GetLevelData(PrefsDataManager::Instance().Level).enemyLevel;
    } else {
        return consumeInk;
    }
    // Stored because the branch for other sides returns this field; until a first computation it
    // holds the configured value.
    consumeInk = SoldierDataManager::Instance().GetInkCost(level, drawItem);
    return consumeInk;
}
