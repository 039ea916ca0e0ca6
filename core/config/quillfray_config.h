#pragma once
// The hook through which combat code asks for a side's colour and material without knowing the game's assets.
#include <memory>

#include "engine/base/math.h"
#include "engine/content/resources.h"

class IQuillfrayConfig {
public:
    virtual ~IQuillfrayConfig() = default;
    virtual qf::Color GetColor(int group) = 0;
    // Null when the side has no material.
    virtual std::shared_ptr<const qf::Material> GetMaterial(int group) = 0;
};

class QuillfrayConfig {
public:
    static void Init(std::shared_ptr<IQuillfrayConfig> impl);
    // InvalidOperationError before Init.
    static qf::Color GetColor(int group);
    static std::shared_ptr<const qf::Material> GetMaterial(int group);

private:
    static inline std::shared_ptr<IQuillfrayConfig> _impl;
};
