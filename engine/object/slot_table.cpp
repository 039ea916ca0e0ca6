// Handles: the slot table, slot reuse with generations, and engine-object identity.
#include <cstdint>
#include <vector>

#include "engine/base/errors.h"
#include "engine/object/world.h"

namespace qf {

namespace detail {

std::vector<Slot>& SlotTable() {
    // Never destroyed: handles may be tested during static destruction.
    static auto* table = new std::vector<Slot>(1);
    return *table;
}

namespace {
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

// Empties a slot and gives it the next generation. A slot whose generation would wrap is retired for good, so a
// handle from 2^32 lifetimes ago can never see a newcomer.
void FreeSlot(uint32_t index) {
    Slot& slot = SlotTable()[index];
    slot.ptr = nullptr;
    if (++slot.generation == 0) return;
    FreeSlots().push_back(index);
}
}  // namespace

void ThrowMissing(bool wasEmpty) {
    if (wasEmpty) throw MissingReferenceError("the reference is not set to an object");
    throw MissingReferenceError("the object has been destroyed but is still being accessed");
}

}  // namespace detail

EngineObject::EngineObject() = default;
EngineObject::EngineObject(const EngineObject&) : std::enable_shared_from_this<EngineObject>() {}
EngineObject::~EngineObject() {
    // An object dropped without being destroyed (world teardown) frees its slot here.
    if (index_ != 0 && !destroyed_) {
        auto& table = detail::SlotTable();
        if (index_ < table.size() && table[index_].ptr == this) detail::FreeSlot(index_);
    }
}

struct EngineAccess {
    static void Register(EngineObject& e) {
        auto& table = detail::SlotTable();
        auto& free = detail::FreeSlots();
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            if (table.size() >= UINT32_MAX - 1) throw OverflowError("too many engine objects");
            index = static_cast<uint32_t>(table.size());
            table.push_back({});
        }
        table[index].ptr = &e;
        e.index_ = index;
        e.generation_ = table[index].generation;
        e.destroyed_ = false;
    }
    static void Release(EngineObject& e) {
        if (e.destroyed_) return;
        e.destroyed_ = true;
        auto& table = detail::SlotTable();
        if (e.index_ != 0 && e.index_ < table.size() && table[e.index_].ptr == &e) detail::FreeSlot(e.index_);
    }
};

namespace detail {

void World::Register(EngineObject& e) {
    ++HierarchyCounter();
    EngineAccess::Register(e);
}
void World::Release(EngineObject& e) {
    ++HierarchyCounter();
    EngineAccess::Release(e);
}

}  // namespace detail
}  // namespace qf
