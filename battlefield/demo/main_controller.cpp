#include "battlefield/demo/main_controller.h"

#include "core/config/config_data.h"
#include "core/framework/scene_data_holder.h"
#include "core/player/prefs_data_manager.h"

void MainController::SetLevelData(int32_t level) {
    SceneDataHolder::Put("Level", ConfigData::Instance().GetLevelData(level).level);
}

void MainController::OnStart() {
    // After a failed start-up the tables are empty and the start-up's line stays the last one: nothing to name.
    if (ConfigData::Instance().levelData.empty()) return;
    SetLevelData(PrefsDataManager::Instance().Level);
    for (const auto& t : 实例化的对象)
        if (t) qf::Instantiate(*t);
}
