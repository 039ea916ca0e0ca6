#include "battlefield/demo/main_controller.h"

#include "core/config/config_data.h"
#include "core/framework/scene_data_holder.h"
#include "core/player/prefs_data_manager.h"

void MainController::SetLevelData(int32_t level) {
    SceneDataHolder::Put("Level", ConfigData::Instance().GetLevelData(level).level);
}

void MainController::OnStart() {
    SetLevelData(PrefsDataManager::Instance().Level);
    for (const auto& t : 实例化的对象)
        if (t) qf::Instantiate(*t);
}
