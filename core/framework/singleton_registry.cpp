#include "core/framework/singleton_registry.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<void (*)()>& Listed() {
    static std::vector<void (*)()>* list = new std::vector<void (*)()>();  // outlives static destruction
    return *list;
}

}  // namespace

void RegisterSingleton(void (*forget)()) {
    auto& list = Listed();
    if (!forget || std::find(list.begin(), list.end(), forget) != list.end()) return;
    list.push_back(forget);
}

void ForgetAllSingletons() {
    // A copy: a forget function may make (and so list) another singleton.
    const std::vector<void (*)()> list = Listed();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}
