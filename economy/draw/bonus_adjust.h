#pragma once
// Keeps the reward draw pool in step with the limited hero fragments: the pool's weights depend on how many of
// those fragments the player owns, so a change of their count throws the cached pool away.
#include <string>
#include <string_view>
#include <vector>

#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"

class BonusAdjust : public SingletonBase<BonusAdjust>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "BonusAdjust";
    void Initialize() override {}

    // The unit item ids of the limited fragments, computed on each read.
    static std::vector<std::string> 不能抽的碎片();

protected:
    // Adds the fragment-change handler, kept for the run.
    void OnStart() override;
};
