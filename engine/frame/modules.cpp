// The registry of engine facilities: one reset list and one teardown list for the whole engine.
#include "engine/frame/modules.h"

#include <vector>

#include "engine/base/isolate.h"
#include "engine/content/resources.h"
#include "engine/content/scene_hooks.h"
#include "engine/frame/app_hooks.h"
#include "engine/frame/engine_hooks.h"
#include "engine/frame/input.h"

namespace qf {

namespace {

struct Module {
    std::string name;
    std::function<void()> reset;
    std::function<void()> teardown;
};

// The kernel's facilities come first, in this order; everything registered later follows them.
std::vector<Module> KernelModules() {
    // clang-format off
    return {
        {"scenes", detail::ScenesReset, {}},
        {"engine", detail::EngineReset, {}},
        {"input", Input::Reset, {}},
        {"app", detail::AppReset, {}},
        {"resources", Resources::ClearCache, Resources::ClearCache},
    };
    // clang-format on
}

std::vector<Module>& Modules() {
    // Never freed, like the rest of the engine's state.
    static auto* modules = new std::vector<Module>(KernelModules());
    return *modules;
}

}  // namespace

void RegisterEngineModule(std::string name, std::function<void()> reset, std::function<void()> teardown) {
    auto& modules = Modules();
    for (auto& m : modules) {
        if (m.name == name) {
            m.reset = std::move(reset);
            m.teardown = std::move(teardown);
            return;
        }
    }
    modules.push_back({std::move(name), std::move(reset), std::move(teardown)});
}

namespace detail {

void ResetEngineModules() {
    // Copy: a reset may register or replace a facility.
    const std::vector<Module> modules = Modules();
    for (const auto& m : modules)
        if (m.reset) Isolated(m.reset);
}

void TeardownEngineModules() {
    const std::vector<Module> modules = Modules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it)
        if (it->teardown) Isolated(it->teardown);
}

}  // namespace detail
}  // namespace qf
