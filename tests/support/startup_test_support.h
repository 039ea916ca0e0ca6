#pragma once
// Test set-up shared by the start-up tests: the resources root for the scope's lifetime.
#include <string>

#include "engine/content/resources.h"

class ScopedResourcesRoot {
public:
    explicit ScopedResourcesRoot(std::string root) : previous_(qf::Resources::root()) {
        qf::Resources::SetRoot(std::move(root));
    }
    ~ScopedResourcesRoot() { qf::Resources::SetRoot(previous_); }
    ScopedResourcesRoot(const ScopedResourcesRoot&) = delete;
    ScopedResourcesRoot& operator=(const ScopedResourcesRoot&) = delete;

private:
    std::string previous_;
};

inline std::string ShippedAssets() {
    return std::string(QF_SOURCE_DIR) + "/assets";
}
