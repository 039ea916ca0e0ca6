#pragma once
// Offline income's scene-object manager. Its start-up hook does nothing.
#include <string_view>

#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"

class OfflineManager : public SingletonBase<OfflineManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "OfflineManager";
    void Initialize() override {}
};
