#pragma once
// The stored vibration switch of the settings view. No event of the game vibrates the device: the handler of the
// damage and explosion events is empty, and the switch reaches no output.
#include <string_view>

#include "core/framework/event_bus.h"
#include "core/framework/pref_value.h"
#include "core/framework/singleton_base.h"

class GameVibrateManager : public SingletonBase<GameVibrateManager> {
public:
    static constexpr std::string_view kTypeName = "GameVibrateManager";

    PrefBool Enabled{"GameVibrateManager.Enabled", false};

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnEvent(const EventDesc<>& eventDesc, const EventArgs& data);
    bool subscribed_ = false;
};
