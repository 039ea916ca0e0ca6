#pragma once
// Keeps the reward draw pool in step with hero fragment counts. Its start-up hook does nothing.
#include <string_view>

#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"

class BonusAdjust : public SingletonBase<BonusAdjust>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "BonusAdjust";
    void Initialize() override {}
};
