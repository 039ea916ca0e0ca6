#pragma once
// The battlefield's cell grid: square cells in the horizontal plane of its object, cell (0, 0) with its left-bottom
// corner at the object's origin, x along the object's local X and y along its local Z. It converts between cells and
// world positions and keeps one integer per cell (debugging only). `Field` is a trigger volume sized in cells of a
// grid that lists the units standing inside it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "battlefield/grid/int_vectors.h"
#include "combat/targeting/combat_context.h"
#include "engine/base/enum_info.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"

class Character;

class GridSystem : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GridSystem";

    enum class Mode : int32_t { LeftBottom = 0, Center = 1 };

    int32_t width = 0;
    int32_t height = 0;
    float cellSize = 1;
    // Drawing the grid in an editor view; kept as a setting, nothing draws it here.
    bool preview = false;
    // [width][height], all 0 once the component has started; empty before.
    std::vector<std::vector<int32_t>> gridArray;

    template <class V>
    void Describe(V& v) {
        v("width", width);
        v("height", height);
        v("cellSize", cellSize);
        v("preview", preview);
    }

    // The default grid of the process: the first grid made while no live default exists; null when none is alive.
    static GridSystem* Default();

    // The transform applied to (x × cellSize, 0, y × cellSize); in Center mode (cellSize / 2, 0, cellSize / 2) is then
    // added in world axes. Any cell is accepted, inside the grid or not.
    qf::Vector3 GetWorldPosition(int32_t x, int32_t y, Mode mode = Mode::LeftBottom) const;
    // The cell under a world position (floor of the local coordinates over cellSize), inside the grid or not.
    void GetXY(qf::Vector3 worldPosition, int32_t& x, int32_t& y) const;
    // Stores the value for a cell inside the grid; does nothing outside (or before the grid has started).
    void SetValue(int32_t x, int32_t y, int32_t value);
    void SetValue(qf::Vector3 worldPosition, int32_t value);
    // The cell's value; -1 outside the grid (or before the grid has started).
    int32_t GetValue(int32_t x, int32_t y) const;
    int32_t GetValue(qf::Vector3 worldPosition) const;

    bool Contains(int32_t x, int32_t y) const;

    void OnCreate() override;
    void OnStart() override;
    // The debug click: a press marks the cell under the pointer's ray hit with 10.
    void OnUpdate() override;

private:
    static qf::Ref<GridSystem> _firstInstance;
    friend void InstallGridModule();
};
QF_ENUM_NAMES(GridSystem::Mode, "Mode", {GridSystem::Mode::LeftBottom, "LeftBottom"},
              {GridSystem::Mode::Center, "Center"});

// Registers the default grid's reset with the engine; idempotent.
void InstallGridModule();

// A trigger volume `gridSize` cells large that lists the units inside it, one entry per collider inside.
class Field : public qf::Component, public qf::ITriggerBegin, public qf::ITriggerEnd, public IUnitField {
public:
    static constexpr std::string_view kTypeName = "Field";

    qf::Ref<GridSystem> gridSystem;
    Vector3Int gridSize{1, 1, 1};
    Vector3Int _lastGridSize;
    std::vector<qf::Ref<Character>> _characters;

    template <class V>
    void Describe(V& v) {
        v("gridSystem", gridSystem);
        v("gridSize", gridSize);
    }

    const std::vector<qf::Ref<Character>>& Characters() const override { return _characters; }

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(const qf::TriggerContact& contact) override;
    void OnTriggerEnd(const qf::TriggerContact& contact) override;

private:
    void ApplySize();
    struct Entered {
        qf::Ref<qf::Collider> collider;
        qf::Ref<Character> unit;
    };
    std::vector<Entered> entered_;
};
