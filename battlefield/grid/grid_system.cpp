/*
 * Converts between cells and world positions through the object's transform, so the grid may be
 * moved or rotated. The world-position overloads reduce to the cell ones through GetXY, and those
 * check the bounds. The first living grid becomes the process default, which a Field without a
 * grid of its own picks up at start. A Field scales its object to its size in cells and follows
 * trigger events with two lists: the units that readers see, and the collider that brought each
 * one in.
 */
#include "battlefield/grid/grid_system.h"

#include <algorithm>
#include <cmath>

#include "combat/unit/character.h"
#include "engine/frame/input.h"
#include "engine/frame/modules.h"
#include "engine/object/object.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

qf::Ref<GridSystem> GridSystem::_firstInstance;

void InstallGridModule() {
    // The lambda touches a private static, which the friend declaration of this function permits.
    qf::RegisterEngineModule("GridSystem", [] { GridSystem::_firstInstance.reset(); });
}

GridSystem* GridSystem::Default() {
    return _firstInstance.tryGet();
}

void GridSystem::OnCreate() {
    InstallGridModule();
    // A destroyed default counts as none, so the first grid of each scene takes over.
    if (!_firstInstance.alive()) _firstInstance = qf::Ref<GridSystem>(this);
}

void GridSystem::OnStart() {
    // Clamping turns a negative size into an empty array; cast directly to size_t it would become
    // a huge count.
    gridArray.assign(static_cast<size_t>(std::max(width, 0)), std::vector<int32_t>(std::max(height, 0), 0));
}

bool GridSystem::Contains(int32_t x, int32_t y) const {
    return x >= 0 && x < width && y >= 0 && y < height;
}

qf::Vector3 GridSystem::GetWorldPosition(int32_t x, int32_t y, Mode mode) const {
    qf::Vector3 p =
        object().TransformPoint(qf::Vector3(static_cast<float>(x) * cellSize, 0, static_cast<float>(y) * cellSize));
    if (mode == Mode::Center) p = p + qf::Vector3(cellSize / 2, 0, cellSize / 2);
    return p;
}

void GridSystem::GetXY(qf::Vector3 worldPosition, int32_t& x, int32_t& y) const {
    qf::Vector3 local = object().InverseTransformPoint(worldPosition);
    // Floor rather than a plain cast, which rounds towards zero: with cellSize 1 a local x of -0.3
    // gives column -1, not 0, so points just outside the grid are not taken for its first column.
    x = static_cast<int32_t>(std::floor(local.x / cellSize));
    y = static_cast<int32_t>(std::floor(local.z / cellSize));
}

void GridSystem::SetValue(int32_t x, int32_t y, int32_t value) {
    // Contains looks at the configured size, the second test at the array itself, which is still
    // empty before OnStart.
    if (!Contains(x, y) || static_cast<size_t>(x) >= gridArray.size()) return;
    gridArray[static_cast<size_t>(x)][static_cast<size_t>(y)] = value;
}

void GridSystem::SetValue(qf::Vector3 worldPosition, int32_t value) {
    int32_t x = 0, y = 0;
    GetXY(worldPosition, x, y);
    SetValue(x, y, value);
}

int32_t GridSystem::GetValue(int32_t x, int32_t y) const {
    if (!Contains(x, y) || static_cast<size_t>(x) >= gridArray.size()) return -1;
    return gridArray[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

int32_t GridSystem::GetValue(qf::Vector3 worldPosition) const {
    int32_t x = 0, y = 0;
    GetXY(worldPosition, x, y);
    return GetValue(x, y);
}

void GridSystem::OnUpdate() {
    if (!qf::Input::pointerPressed()) return;
    qf::Camera* camera = qf::Camera::Main();
    if (!camera) return;
    // A miss leaves the hit zeroed, so the origin's cell is marked then (debugging only).
    qf::RayHit hit;
    qf::Physics::CastRay(camera->ScreenRay(qf::Input::pointerPosition()), hit, 10000);
    SetValue(hit.point, 10);
}

// ---- Field ----

void Field::OnStart() {
    if (!gridSystem.alive())
        if (GridSystem* d = GridSystem::Default()) gridSystem = qf::Ref<GridSystem>(d);
    ApplySize();
}

void Field::OnUpdate() {
    // Only gridSize is watched; a changed cellSize takes effect when ApplySize next runs.
    if (!(gridSize == _lastGridSize)) ApplySize();
}

void Field::ApplySize() {
    GridSystem* grid = gridSystem.tryGet();
    // Without a live grid a cell counts as one unit.
    float cell = grid ? grid->cellSize : 1.0f;
    object().SetLocalScale(qf::Vector3(static_cast<float>(gridSize.x) * cell, static_cast<float>(gridSize.y) * cell,
                                       static_cast<float>(gridSize.z) * cell));
    _lastGridSize = gridSize;
}

void Field::OnTriggerBegin(const qf::TriggerContact& contact) {
    qf::Object* other = contact.otherObject.tryGet();
    if (!other) return;
    // The collider may sit on a child of the unit, so the search goes up through the parents.
    Character* unit = other->FindInParents<Character>();
    if (!unit) return;
    _characters.emplace_back(unit);
    entered_.push_back({contact.other, qf::Ref<Character>(unit)});
}

void Field::OnTriggerEnd(const qf::TriggerContact& contact) {
    // Matched by the collider seen at the begin: the other side may be destroyed by now.
    auto entry =
        std::find_if(entered_.begin(), entered_.end(), [&](const Entered& e) { return e.collider == contact.other; });
    // Colliders without a unit were never recorded, so their end changes nothing.
    if (entry == entered_.end()) return;
    // Copied first, because the erase invalidates the iterator.
    qf::Ref<Character> unit = entry->unit;
    entered_.erase(entry);
    // Removes a single occurrence: a unit with two colliders inside is listed twice and stays
    // listed until both have left.
    auto it = std::find(_characters.begin(), _characters.end(), unit);
    if (it != _characters.end()) _characters.erase(it);
}
