/*
 * Holds the one installed implementation and forwards both queries to it, throwing through Require
 * while there is none.
 */
#include "core/config/quillfray_config.h"

#include "core/framework/singleton_registry.h"
#include "engine/base/errors.h"

namespace {
IQuillfrayConfig& Require(const std::shared_ptr<IQuillfrayConfig>& impl) {
    if (!impl) throw qf::InvalidOperationError("QuillfrayConfig used before Init");
    return *impl;
}
}  // namespace

void QuillfrayConfig::Init(std::shared_ptr<IQuillfrayConfig> impl) {
    // Once this hook has run, queries throw again until the next Init.
    RegisterSingleton([] { _impl.reset(); });
    _impl = std::move(impl);
}
qf::Color QuillfrayConfig::GetColor(int group) {
    return Require(_impl).GetColor(group);
}
std::shared_ptr<const qf::Material> QuillfrayConfig::GetMaterial(int group) {
    return Require(_impl).GetMaterial(group);
}
