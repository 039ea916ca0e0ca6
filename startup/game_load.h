#pragma once
// The loading scene's component: keeps the screen awake, waits 3 s of game time and asks the scene loader on its
// object to move on to the next scene.
#include <string_view>

#include "engine/object/component.h"
#include "engine/object/routine.h"

class GameLoad : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GameLoad";
    static constexpr float kWaitSeconds = 3;

protected:
    void OnStart() override;

private:
    qf::Routine Load();
};
