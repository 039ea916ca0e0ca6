/*
 * Supplies side colours and materials from two maps that a test can edit at any time, because the
 * scoped holder shares the installed object. Leaving the scope installs null, not whatever was
 * there before.
 */
#pragma once
// A side-colour and side-material source for tests, installed for the fixture's lifetime.
#include <map>
#include <memory>

#include "core/config/quillfray_config.h"

class FakeSideConfig : public IQuillfrayConfig {
public:
    std::map<int, qf::Color> colors{{0, qf::Color(0, 0, 1, 1)}, {1, qf::Color(1, 0, 0, 1)}};
    std::map<int, std::shared_ptr<const qf::Material>> materials;
    // Throws std::out_of_range for a group not in the map, while an unlisted material comes back
    // as null.
    qf::Color GetColor(int group) override { return colors.at(group); }
    std::shared_ptr<const qf::Material> GetMaterial(int group) override {
        auto it = materials.find(group);
        return it == materials.end() ? nullptr : it->second;
    }
};

class ScopedSideConfig {
public:
    ScopedSideConfig() : config(std::make_shared<FakeSideConfig>()) { QuillfrayConfig::Init(config); }
    ~ScopedSideConfig() { QuillfrayConfig::Init(nullptr); }
    std::shared_ptr<FakeSideConfig> config;
};
