// The battle controller on the fixture level: the scene start, the template hand-over, the battle start on every
// hint end and the level-up after a win.
#include <gtest/gtest.h>

#include <vector>

#include "battlefield/flow/defend_play_controller.h"
#include "core/config/character_mapping.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/gm.h"
#include "core/framework/scene_data_holder.h"
#include "engine/base/errors.h"
#include "engine/content/kv_store.h"
#include "engine/render/drag_camera.h"
#include "tests/battlefield/battle_stage.h"

namespace {

using battle_stage::Stage;

// Wires a DefendPlayController to a stage's loader and canvases, plus a main UI object and a drag
// camera of its own. Construction alone does not play the scene start: each test runs one frame
// afterwards, and whatever the start reads, such as the stored level, has to be set before that
// frame.
struct Controller {
    explicit Controller(Stage& stage) {
        qf::Object& o = qf::Object::Create("Controller");
        ui = &qf::Object::Create("MainUI");
        // Hidden at first, so that a test can tell that the scene start showed it.
        ui->SetActive(false);
        drag = &qf::Object::Create("Camera").AddComponent<qf::DragCamera>();
        play = &o.AddComponent<DefendPlayController>();
        play->levelLoader = qf::Ref<LevelLoader>(stage.loader);
        play->mainUI = qf::Ref<qf::Object>(ui);
        play->cameraPivotScript = qf::Ref<qf::Component>(drag);
        // Canvas 0 is the player's and canvas 1 the enemy's; the template test relies on this
        // order.
        play->playerDrawCanvas = qf::Ref<DrawCanvas>(stage.canvases[0]);
        play->enemyDrawCanvas = qf::Ref<DrawCanvas>(stage.canvases[1]);
    }
    DefendPlayController* play = nullptr;
    qf::Object* ui = nullptr;
    qf::DragCamera* drag = nullptr;
};

TEST(DefendPlayControllerTest, TheSceneStartBuildsShowsAndAnnounces) {
    Stage stage;
    SceneDataHolder::Put("Level", 1);
    std::vector<EventArgs> starts;
    auto onStart = EventManager::OnEventHandler::FromClosure(
        [&](const EventDesc<>&, const EventArgs& a) { starts.push_back(a); });
    // The listener goes in before the frame that starts the controller, because the announcement
    // is broadcast during that frame and would otherwise be missed.
    EventManager::Instance().AddListener(EventDictionary::event_GameSceneStart, onStart);
    Controller c(stage);
    qf::RunFrames(1);
    EXPECT_NE(stage.builder->object().Find("Level1"), nullptr);
    EXPECT_TRUE(c.ui->activeOwn());
    EXPECT_FALSE(c.drag->enabled());
    // The count is asserted before the first entry is indexed; the one argument of the event is
    // the level number put into the holder above.
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(starts[0].size(), 1u);
    EXPECT_EQ(starts[0][0].AsInt32(), 1);

    // Every hint end starts the battle again.
    int battleStarts = 0;
    auto onBattle = EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs&) { ++battleStarts; });
    EventManager::Instance().AddListener(EventDictionary::event_BattleStart, onBattle);
    EventDictionary::uiEvent_StartHint_Hide.Broadcast();
    EventDictionary::uiEvent_StartHint_Hide.Broadcast();
    EXPECT_EQ(battleStarts, 2);

    // A win advances the level once; a loss does not.
    const int32_t level = PrefsDataManager::Instance().Level;
    // The event's argument names the winner. The checks are relative to the level stored
    // beforehand: from level 3, an enemy win leaves 3 and the player win that follows gives 4.
    EventDictionary::event_BattleOver.Broadcast(CharacterGroupDict::Enemy);
    EXPECT_EQ(PrefsDataManager::Instance().Level.Get(), level);
    EventDictionary::event_BattleOver.Broadcast(CharacterGroupDict::Player);
    EXPECT_EQ(PrefsDataManager::Instance().Level.Get(), level + 1);
}

TEST(DefendPlayControllerTest, ACardSetsThePlayersTemplateAndInGmModeTheEnemysToo) {
    for (bool gm : {false, true}) {
        Stage stage;
        // The mode is set before the controller is built, and each pass gets a new stage so that
        // no template carries over from the other pass.
        GM::Instance().Enabled = gm;
        Controller c(stage);
        qf::RunFrames(1);
        auto archer = CharacterMapping::GetCharacterPrefab(DrawItem::Archer);
        // Cleared so that a null afterwards proves the card did not touch the enemy canvas; a
        // template left from the setup could hide the difference between the two modes.
        stage.canvases[1]->prefab = nullptr;
        EventDictionary::uiEvent_SelectUnit.Broadcast(archer);
        EXPECT_EQ(stage.canvases[0]->prefab, archer);
        EXPECT_EQ(stage.canvases[1]->prefab, gm ? archer : nullptr) << gm;
    }
}

TEST(DefendPlayControllerTest, ALevelOfAnotherTypeIsACastFailure) {
    Stage stage;
    SceneDataHolder::Put("Level", std::string("1"));
    // The default of 1 does not cover a value of the wrong type: the stored string "1" is neither
    // converted nor replaced, and the read throws.
    EXPECT_THROW(SceneDataHolder::GetInt("Level", 1), qf::InvalidCastError);
    // Capture starts after the direct read above, so the logged error can only come from the
    // controller's own start.
    qf::ScopedLogCapture log;
    Controller c(stage);
    // The exception does not leave RunFrames. It ends up in the log, and the start stops before
    // the level is built.
    qf::RunFrames(1);
    EXPECT_EQ(stage.builder->object().Find("Level1"), nullptr);
    EXPECT_TRUE(log->ContainsPart("InvalidCastError"));
}

}  // namespace
