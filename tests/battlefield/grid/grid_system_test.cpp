/*
 * Checks the battlefield grid: reading and writing cells, converting between cells and world
 * points, choosing the default grid, marking a cell with the pointer, and the Field volume that
 * lists the units inside it. World x maps to the first cell index and world z to the second. Grids
 * and fields need frames to do their work, so the tests change the scene, run the world on and
 * then look; only the conversions and the choice of default are read without a frame. The default
 * grid is shared state that ends with the world.
 */
#include "battlefield/grid/grid_system.h"

#include <gtest/gtest.h>

#include "battlefield/register.h"
#include "combat/unit/character.h"
#include "engine/frame/input.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/world_modules.h"

namespace {

// The world is a member, so it exists before SetUp installs the modules and registers the
// components that the tests add to objects.
struct GridTest : ::testing::Test {
    qf::TestWorld world;
    void SetUp() override {
        qf::InstallWorldModules();
        RegisterBattlefieldComponents();
    }
    // Width, height and cell size are set after the component is added, so tests that use the
    // cells run a frame before touching them.
    static GridSystem& Grid(int width = 4, int height = 6, float cell = 1, const char* name = "Grid") {
        qf::Object& o = qf::Object::Create(name);
        auto& g = o.AddComponent<GridSystem>();
        g.width = width;
        g.height = height;
        g.cellSize = cell;
        return g;
    }
};

TEST_F(GridTest, CellsOutsideTheGridReadMinusOneAndIgnoreWrites) {
    GridSystem& g = Grid();
    world.Frames(1);
    // One probe lies just past each edge of the 4 by 6 grid, whose valid indices are 0 to 3 and 0
    // to 5.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 6}, {0, -1}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        g.SetValue(x, y, 7);
        EXPECT_EQ(g.GetValue(x, y), -1);
    }
    g.SetValue(3, 5, 7);
    EXPECT_EQ(g.GetValue(3, 5), 7);
    // World points are floored to their cell, so (3.5, 5.9) reads cell (3, 5), which was written
    // by index above.
    EXPECT_EQ(g.GetValue(qf::Vector3(3.5f, 0, 5.9f)), 7);
    g.SetValue(qf::Vector3(0.2f, 0, 0.2f), 4);
    EXPECT_EQ(g.GetValue(0, 0), 4);
}

TEST_F(GridTest, ConversionsFloorAndCentreOffsetsStayInWorldAxes) {
    GridSystem& g = Grid();
    int x = 0, y = 0;
    // Truncation would turn -0.01 into 0 and make a point left of the grid look like part of its
    // first column.
    g.GetXY(qf::Vector3(-0.01f, 0, 0), x, y);
    EXPECT_EQ(x, -1) << "floor, not truncation";
    EXPECT_EQ(y, 0);
    EXPECT_EQ(g.GetWorldPosition(3, 5, GridSystem::Mode::LeftBottom), qf::Vector3(3, 0, 5));
    EXPECT_EQ(g.GetWorldPosition(3, 5, GridSystem::Mode::Center), qf::Vector3(3.5f, 0, 5.5f));
    EXPECT_EQ(g.GetWorldPosition(4, 6), qf::Vector3(4, 0, 6)) << "the far corner converts too";

    GridSystem& turned = Grid(4, 6, 2, "Turned");
    turned.object().SetPosition(qf::Vector3(10, 1, 0));
    // After a quarter turn about Y, the corner of cell (1, 0) lies one cell of size 2 along local
    // X, so it moves from (10, 1, 0) to (10, 1, -2).
    turned.object().SetRotation(qf::Quaternion::Euler(0, 90, 0));
    qf::Vector3 corner = turned.GetWorldPosition(1, 0, GridSystem::Mode::LeftBottom);
    qf::Vector3 centre = turned.GetWorldPosition(1, 0, GridSystem::Mode::Center);
    // Local X turns to world -Z.
    EXPECT_TRUE(qf::Vector3::Approximately(corner, qf::Vector3(10, 1, -2))) << corner.x << " " << corner.z;
    // The half-cell offset is added along world X and Z and does not turn with the grid; a rotated
    // offset would be (1, 0, -1).
    EXPECT_TRUE(qf::Vector3::Approximately(centre - corner, qf::Vector3(1, 0, 1)));
    // The way back does undo the rotation: the point is 2.5 along local X and 0.5 along local Z,
    // which divided by the cell size of 2 floors to (1, 0).
    turned.GetXY(qf::Vector3(10.5f, 1, -2.5f), x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
}

TEST_F(GridTest, FirstLiveGridIsTheDefault) {
    GridSystem& first = Grid();
    GridSystem& second = Grid();
    EXPECT_EQ(GridSystem::Default(), &first);
    // The second grid is still alive but is not promoted; only a newly made grid fills the vacant
    // place.
    qf::DestroyNow(first.object());
    EXPECT_EQ(GridSystem::Default(), nullptr) << "a destroyed default counts as none";
    (void)second;
    GridSystem& third = Grid();
    EXPECT_EQ(GridSystem::Default(), &third) << "the next grid made takes over";
    qf::ResetWorld();
    EXPECT_EQ(GridSystem::Default(), nullptr);
}

TEST_F(GridTest, PressMarksTheCellUnderThePointerAndTheOriginOnAMiss) {
    GridSystem& g = Grid(10, 10);
    qf::Object& ground = qf::Object::Create("Ground");
    // The box reaches from 3 to 7 in x and z with its top at height 0, so it covers only the
    // middle of the 10 by 10 grid and leaves cells where a press hits nothing.
    ground.SetPosition(qf::Vector3(5, -0.5f, 5));
    ground.AddComponent<qf::BoxCollider>().SetSize(qf::Vector3(4, 1, 4));
    qf::Object& cam = qf::Object::Create("Camera");
    cam.SetTag("MainCamera");
    cam.SetPosition(qf::Vector3(5, 20, 5));
    // Looking straight down without perspective, a press at a projected screen point goes back
    // down through the same x and z.
    cam.SetRotation(qf::Quaternion::Euler(90, 0, 0));
    auto& camera = cam.AddComponent<qf::Camera>();
    camera.orthographic = true;
    world.Frames(1);
    qf::Vector3 s = camera.WorldToScreenPoint(qf::Vector3(6.5f, 0, 5.5f));
    // Input is scripted relative to the current frame: the press comes in the next one and the
    // release in the one after, and the three frames run below cover both.
    qf::Input::ScriptIn(1, {qf::InputEvent::Kind::PointerDown, qf::Key::None, {s.x, s.y}});
    qf::Input::ScriptIn(2, {qf::InputEvent::Kind::PointerUp, qf::Key::None, {s.x, s.y}});
    world.Frames(3);
    EXPECT_EQ(g.GetValue(6, 5), 10);
    EXPECT_EQ(g.GetValue(0, 0), 0);
    // The point lies inside the grid but off the ground box, so the press has no hit and its own
    // cell (1, 1) stays 0.
    qf::Vector3 off = camera.WorldToScreenPoint(qf::Vector3(1, 0, 1));
    qf::Input::ScriptIn(1, {qf::InputEvent::Kind::PointerDown, qf::Key::None, {off.x, off.y}});
    world.Frames(2);
    EXPECT_EQ(g.GetValue(0, 0), 10) << "a miss marks the origin's cell";
    EXPECT_EQ(g.GetValue(1, 1), 0);
}

TEST_F(GridTest, FieldScalesByCellsAndListsUnitsPerCollider) {
    GridSystem& g = Grid(10, 10, 2);
    qf::Object& fo = qf::Object::Create("Field");
    fo.AddComponent<qf::BoxCollider>().SetTrigger(true);
    auto& field = fo.AddComponent<Field>();
    // The scale is the size in cells times the cell size of 2: (2, 1, 3) gives (4, 2, 6).
    field.gridSize = {2, 1, 3};
    world.Frames(1);
    EXPECT_EQ(field.gridSystem.tryGet(), &g) << "the default grid is taken";
    EXPECT_EQ(fo.localScale(), qf::Vector3(4, 2, 6));
    field.gridSize = {1, 1, 1};
    // Assigning gridSize alone changes nothing yet, so code that needs the new extent has to wait
    // a frame.
    EXPECT_EQ(fo.localScale(), qf::Vector3(4, 2, 6));
    world.Frames(1);
    EXPECT_EQ(fo.localScale(), qf::Vector3(2, 2, 2)) << "re-applied in the next frame";

    // A unit with two colliders inside.
    qf::Object& unit = qf::Object::Create("Unit");
    // The unit starts well outside the volume, so the list is seen empty before it enters.
    unit.SetPosition(qf::Vector3(0, 0, 30));
    unit.AddComponent<qf::RigidBody>().SetKinematic(true);
    auto& character = unit.AddComponent<Character>();
    unit.AddComponent<qf::SphereCollider>().SetRadius(0.3f);
    // The part has no Character of its own, yet its collider still adds an entry. Users of the
    // list must therefore expect the same unit more than once.
    qf::Object& part = qf::Object::Create("Part", unit);
    part.AddComponent<qf::SphereCollider>().SetRadius(0.3f);
    world.Frames(2);
    EXPECT_TRUE(field.Characters().empty());
    unit.SetPosition(qf::Vector3::zero());
    world.Frames(3);
    ASSERT_EQ(field.Characters().size(), 2u) << "one entry per collider inside";
    EXPECT_EQ(field.Characters()[0].tryGet(), &character);
    // Switching a part off counts as its collider leaving. The unit stays listed through its
    // remaining collider until that one moves out too.
    part.SetActive(false);
    world.Frames(3);
    EXPECT_EQ(field.Characters().size(), 1u) << "one exit removes one entry";
    unit.SetPosition(qf::Vector3(0, 0, 30));
    world.Frames(3);
    EXPECT_TRUE(field.Characters().empty());
}

}  // namespace
