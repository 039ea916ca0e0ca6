#pragma once
// A scene singleton that hears the battle's start and end; it keeps no account yet, so its handler does nothing.
// Its first instance lives for the rest of the run.
#include <string_view>

#include "core/framework/event_bus.h"
#include "core/framework/singleton_base.h"

class AccountSystem : public SingletonBase<AccountSystem> {
public:
    static constexpr std::string_view kTypeName = "AccountSystem";

    void Handler(const EventDesc<>& descriptor, const EventArgs& arguments);

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};
