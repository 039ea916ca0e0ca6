#pragma once
// Side colours from GameConfig's group colours and side materials from MaterialConfig, both by side number.
#include "core/config/quillfray_config.h"

class GameQuillfrayConfig : public IQuillfrayConfig {
public:
    // ArgumentError for a side outside the colour list.
    qf::Color GetColor(int group) override;
    // Null for a side outside the material list.
    std::shared_ptr<const qf::Material> GetMaterial(int group) override;
};
