/*
 * Drives the input controller with scripted pointer events and checks the strokes, units, trails
 * and draw counts that follow. The fixture builds a field with a drawing area for each side, seen
 * by a camera from above, and turns world points into screen points for the events. Scripted
 * events take effect only as frames run, so a test queues them, runs frames and then looks at the
 * result. Drawing also needs the battle start event, which a test sends through Start.
 */
#include "battlefield/input/input_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "battlefield/battlefield_test_support.h"
#include "battlefield/combat_data_manager.h"
#include "core/framework/event_dictionary.h"
#include "engine/pool/pools.h"
#include "engine/ui/ui.h"

namespace {

using qf::Vector3;

qf::InputEvent At(qf::InputEvent::Kind kind, qf::Vector2 p) {
    return {kind, qf::Key::None, p};
}

// The members are built in the order they are declared, and that order matters: the field comes
// first, the canvases need the template and the parent object, and the input needs the canvases
// and the lines.
struct InputControllerTest : ::testing::Test {
    bftest::BattlefieldField field;
    std::shared_ptr<const qf::Template> infantry = bftest::UnitTemplate();
    qf::Object& units = qf::Object::Create("Units");
    bftest::Canvases canvases = bftest::MakeCanvases(infantry, nullptr, &units);
    LinesEffect& lines = bftest::MakeLines();
    InputController& input = bftest::MakeInput(*canvases.group, lines);
    qf::Camera& camera = bftest::TopCamera();

    void SetUp() override {
        // The player's area covers z 0 to 10 and the enemy's z 20 to 30. The strip between them
        // belongs to neither, and tests use it to leave the areas.
        bftest::Area(0, Vector3(0, 0, 0), Vector3(16, 0, 10));
        bftest::Area(1, Vector3(0, 0, 20), Vector3(16, 0, 30));
        for (DrawCanvas* c : {canvases.player, canvases.enemy}) {
            // A spacing of 1 makes unit counts easy to derive: a straight stroke of length 3 gives
            // 4 units. The pool of 1000 keeps ink from limiting the strokes unless a test lowers
            // it.
            c->_space = 1;
            c->inkPool->SetInkPoolMax(1000);
            c->inkPool->FillUp();
        }
        CombatDataManager::Instance().Initialize();
        EventDictionary::event_GameSceneStart.Broadcast();
        qf::RunFrames(1);
    }
    void Start() {
        EventDictionary::event_BattleStart.Broadcast();
        qf::RunFrames(1);
    }
    qf::Vector2 Screen(Vector3 w) const { return bftest::ScreenOf(camera, w); }
    // Press at the first point next frame, one move per frame through the others, release at the last one frame after.
    void Stroke(const std::vector<Vector3>& points, bool release = true) {
        qf::Input::ScriptIn(1, At(qf::InputEvent::Kind::PointerDown, Screen(points.front())));
        for (size_t i = 1; i < points.size(); ++i)
            qf::Input::ScriptIn(static_cast<int>(i) + 1, At(qf::InputEvent::Kind::PointerMove, Screen(points[i])));
        if (release)
            qf::Input::ScriptIn(static_cast<int>(points.size()) + 1,
                                At(qf::InputEvent::Kind::PointerUp, Screen(points.back())));
        // Seven points take eight frames: the press, six moves and the release. Without a release
        // the last frame still runs, with the pointer held down.
        qf::RunFrames(static_cast<int>(points.size()) + 1);
    }
    static std::vector<Vector3> Line(Vector3 from, Vector3 to, int steps) {
        std::vector<Vector3> out;
        // Yields steps + 1 points, both ends included.
        for (int i = 0; i <= steps; ++i) out.push_back(Vector3::Lerp(from, to, static_cast<float>(i) / steps));
        return out;
    }
    // Counts only units placed directly under the "Units" object, so characters elsewhere in the
    // scene do not disturb the numbers.
    std::vector<Character*> Units(int side) const {
        std::vector<Character*> out;
        for (Character* c : qf::FindAll<Character>())
            if (c->group == side && c->object().parent() == &units) out.push_back(c);
        return out;
    }
    int DrawCount() const { return CombatDataManager::Instance().GetLastCombatData()->playerRecord.drawCount; }
};

TEST_F(InputControllerTest, NothingBeforeTheBattleStartsThenTheFirstUnitStandsAtThePress) {
    // The same stroke is made before and after the start, so the battle start event is the only
    // difference between the two results.
    Stroke(Line(Vector3(3, 0, 3), Vector3(6, 0, 3), 6));
    EXPECT_TRUE(Units(0).empty());
    EXPECT_FALSE(input.CanDraw());
    EXPECT_EQ(DrawCount(), 0);
    Start();
    EXPECT_TRUE(input.CanDraw());
    Stroke(Line(Vector3(3, 0, 3), Vector3(6, 0, 3), 6));
    auto row = Units(0);
    ASSERT_EQ(row.size(), 4u) << "3 units of distance at spacing 1, plus the one at the press";
    EXPECT_NEAR(row.front()->object().position().x, 3, 1e-3);
    EXPECT_NEAR(row.front()->object().position().z, 3, 1e-3);
    EXPECT_NEAR(row.back()->object().position().x, 6, 1e-3);
    EXPECT_EQ(DrawCount(), 1);
    EXPECT_FALSE(input.drawing());
}

TEST_F(InputControllerTest, LeavingTheDrawingLayerEndsTheStrokeUntilTheNextPress) {
    Start();
    // Onto the obstacle block (no drawing area there), then back onto the area without lifting.
    std::vector<Vector3> path = Line(Vector3(4, 0, 6), Vector3(7, 0, 6), 3);
    // At z 14 the point lies beyond the player's area, which ends the stroke. The points after it
    // are back on the area but come without a new press, so they must add nothing to the 4 units.
    path.push_back(Vector3(7, 0, 14));
    for (Vector3 p : Line(Vector3(4, 0, 8), Vector3(10, 0, 8), 6)) path.push_back(p);
    Stroke(path, false);
    EXPECT_EQ(Units(0).size(), 4u) << "the stroke spawned when it left the area";
    EXPECT_FALSE(input.drawing());
    EXPECT_EQ(DrawCount(), 1);
    // The release after it counts again, and so does a tap off the areas.
    qf::Input::ScriptIn(1, At(qf::InputEvent::Kind::PointerUp, Screen(Vector3(10, 0, 8))));  // no stroke now
    qf::RunFrames(2);
    EXPECT_EQ(Units(0).size(), 4u);
    EXPECT_EQ(DrawCount(), 2);
    // A press and release at z 15, between the areas: the draw count rises although no unit
    // appears.
    Stroke({Vector3(4, 0, 15)});
    EXPECT_EQ(DrawCount(), 3);
    EXPECT_EQ(Units(0).size(), 4u);
}

TEST_F(InputControllerTest, PointerOverUiStartsNothingAndHoldingOverUiNeitherSamplesNorEnds) {
    qf::RegisterUIComponents();
    qf::Object& ui = qf::Object::Create("Canvas");
    ui.AddComponent<qf::UICanvas>().FitScreen();
    qf::UIRouter::Ensure();
    qf::Object& bar = qf::Object::Create("Bar", ui);
    auto& rect = bar.AddComponent<qf::UIRect>();
    rect.SetSizeDelta({720, 200});
    rect.SetAnchoredPosition({0, -540});  // the bottom 200 pixels: world z below 5.25
    bar.AddComponent<qf::UIImage>();
    Start();

    // Starts at z 2 under the bar and moves out to z 8 on the free area; leaving the bar must not
    // begin a stroke late.
    Stroke(Line(Vector3(4, 0, 2), Vector3(4, 0, 8), 6));
    EXPECT_TRUE(Units(0).empty()) << "a press over UI starts nothing";

    // Started on the area, dragged over the bar and back: the samples over the bar are skipped.
    std::vector<Vector3> path = {Vector3(8, 0, 8.5f), Vector3(8, 0, 3), Vector3(8, 0, 2.5f), Vector3(8, 0, 6.25f)};
    Stroke(path, false);
    EXPECT_TRUE(input.drawing()) << "holding over UI does not end the stroke";
    // Read while the stroke is still held, because these are the queued places that become units
    // at the release below.
    auto queued = canvases.player->soldierPoss;
    ASSERT_EQ(queued.size(), 3u) << "the start, then 2 units over the 2.25 from (8, 8.5) to (8, 6.25)";
    for (const Vector3& q : queued) EXPECT_GE(q.z, 6.2f);
    qf::Input::ScriptIn(1, At(qf::InputEvent::Kind::PointerUp, Screen(Vector3(8, 0, 6.25f))));
    qf::RunFrames(2);
    EXPECT_EQ(Units(0).size(), 3u);
}

TEST_F(InputControllerTest, TheAreaNamesTheSide) {
    Start();
    // Two units of length at z 25, inside the enemy's area, give 3 units for side 1 and none for
    // side 0.
    Stroke(Line(Vector3(3, 0, 25), Vector3(5, 0, 25), 4));
    EXPECT_TRUE(Units(0).empty());
    EXPECT_EQ(Units(1).size(), 3u);
    EXPECT_EQ(input.drawCanvas.tryGet(), canvases.enemy);
}

TEST_F(InputControllerTest, EmptyPoolKillsTheTrailAndANewOneStartsWhenInkIsBack) {
    Start();
    DrawCanvas& player = *canvases.player;
    // In this mode units appear during the stroke, which is why 4 of them can be counted further
    // down before the release.
    player.generateModel = DrawCanvas::GenerateModel::NormalGenerate;
    player.inkPool->capacity = 10;  // two units at 5, not refilling
    std::vector<Vector3> path = Line(Vector3(2, 0, 5), Vector3(8, 0, 5), 6);
    // The press and one move use up the 10 ink, and the pointer stays down so the stroke can
    // continue.
    Stroke(std::vector<Vector3>(path.begin(), path.begin() + 2), false);
    ASSERT_FALSE(player.HasInk());
    EXPECT_FALSE(input.currentLine.alive()) << "the trail is gone";
    EXPECT_TRUE(input.drawing()) << "the stroke goes on";
    qf::LineDrawer* first = nullptr;
    // Keeps the address of the old trail, so that the new one can be told apart from it.
    for (auto& l : lines.linePool) first = l.tryGet();
    ASSERT_NE(first, nullptr);
    player.inkPool->capacity = 100;
    // Two more samples on the same path: each adds a unit, bringing the total from 2 to 4.
    qf::Input::ScriptIn(1, At(qf::InputEvent::Kind::PointerMove, Screen(path[2])));
    qf::Input::ScriptIn(2, At(qf::InputEvent::Kind::PointerMove, Screen(path[3])));
    qf::RunFrames(2);
    ASSERT_TRUE(input.currentLine.alive()) << "ink is back: a new trail";
    EXPECT_NE(input.currentLine.tryGet(), first) << "the old one is still fading";
    EXPECT_EQ(input.currentLine->positionCount(), 3) << "two points at the first sample, one more after";
    EXPECT_EQ(Units(0).size(), 4u);
    qf::Input::ScriptIn(1, At(qf::InputEvent::Kind::PointerUp, Screen(path[3])));
    qf::RunFrames(1);
    EXPECT_EQ(DrawCount(), 1);
}

TEST_F(InputControllerTest, TrailFadesForFourSecondsThenIsTakenAgainFresh) {
    qf::LineDrawer* a = lines.CreateLine();
    ASSERT_NE(a, nullptr);
    // Gives the trail some points, so that the count of 0 after it is taken again proves they were
    // cleared.
    a->SetPositions({Vector3(1, 0, 1), Vector3(2, 0, 2)});
    lines.OverLine(*a);
    qf::RunSeconds(2);
    EXPECT_LT(a->startColor().a, 1);
    EXPECT_GT(a->startColor().a, 0);
    qf::LineDrawer* b = lines.CreateLine();
    EXPECT_NE(b, a) << "a fading line is not taken again";
    // Together with the 2 s above this makes 4.1 s, just past the end of the fade.
    qf::RunSeconds(2.1);
    EXPECT_FALSE(a->object().activeOwn());
    EXPECT_EQ(a->startColor().a, 0);
    // The second line was never handed to OverLine, so it is still in use and the faded one is the
    // one to be returned.
    qf::LineDrawer* again = lines.CreateLine();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->positionCount(), 0);
    EXPECT_EQ(again->startWidth, 0.3f);
    EXPECT_EQ(again->endWidth, 0.1f);
    EXPECT_EQ(again->startColor(), qf::Color(1, 1, 1, 1));
    EXPECT_EQ(again->endColor(), qf::Color(0, 0, 1, 1));
    EXPECT_EQ(again->object().parent(), &lines.object());
}

}  // namespace
