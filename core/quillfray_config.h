#pragma once
// The hook through which combat code asks for a side's colour and material without knowing the game's assets.
#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"

class IQuillfrayConfig {
public:
    virtual ~IQuillfrayConfig() = default;
    virtual qf::Color GetColor(int group) = 0;
    // The material's resource path, or none.
    virtual std::optional<std::string> GetMaterial(int group) = 0;
};

class QuillfrayConfig {
public:
    static void Init(std::shared_ptr<IQuillfrayConfig> impl);
    // InvalidOperationError before Init.
    static qf::Color GetColor(int group);
    static std::optional<std::string> GetMaterial(int group);

private:
    static inline std::shared_ptr<IQuillfrayConfig> _impl;
};
