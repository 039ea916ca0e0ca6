// Property ids and their name table.
#include "engine/render/shader_props.h"

#include <mutex>
#include <unordered_map>

#include "engine/base/name_hash.h"
#include "engine/base/log.h"

namespace qf {

namespace {
struct Table {
    std::mutex mutex;
    std::unordered_map<int32_t, std::string> names;
};
// The table is allocated on first use and never deleted, so ids can still be resolved while other
// statics are being destroyed at exit.
Table& Props() {
    static auto* t = new Table();
    return *t;
}
}  // namespace

int32_t ShaderProps::Id(std::string_view name) {
    const int32_t id = NameHash32(name);
    auto& t = Props();
    std::lock_guard lock(t.mutex);
    // try_emplace leaves an existing entry untouched, so asking again with the same name changes
    // nothing and logs nothing.
    auto [it, inserted] = t.names.try_emplace(id, name);
    if (!inserted && it->second != name)
        Log::Error("shader property \"" + std::string(name) + "\" has the same id as \"" + it->second + "\"");
    return id;
}

std::string ShaderProps::Name(int32_t id) {
    auto& t = Props();
    std::lock_guard lock(t.mutex);
    auto it = t.names.find(id);
    return it == t.names.end() ? std::string() : it->second;
}

}  // namespace qf
