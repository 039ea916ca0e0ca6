#pragma once
// Starts the battle scene: builds the level, shows the battle UI, announces the scene start, turns the end of the
// start hint into the start of the battle, hands the chosen unit template to the player's canvas and advances the
// player's level after a win. A level that cannot be built sends the player back to the main scene.
#include <string_view>

#include "core/framework/event_bus.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

class LevelLoader;
class DrawCanvas;

class DefendPlayController : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DefendPlayController";
    static constexpr std::string_view kMainScene = "DemoMain";
    static constexpr bool kCopyable = false;

    qf::Ref<LevelLoader> levelLoader;
    qf::Ref<qf::Object> mainUI;
    qf::Ref<qf::Component> cameraPivotScript;
    qf::Ref<DrawCanvas> playerDrawCanvas;
    qf::Ref<DrawCanvas> enemyDrawCanvas;

    template <class V>
    void Describe(V& v) {
        v("levelLoader", levelLoader);
        v("mainUI", mainUI);
        v("cameraPivotScript", cameraPivotScript);
        v("playerDrawCanvas", playerDrawCanvas);
        v("enemyDrawCanvas", enemyDrawCanvas);
    }

    void OnSelectUnit(const EventDesc<>& descriptor, const EventArgs& arguments);
    void OnHintOver(const EventDesc<>& descriptor, const EventArgs& arguments);
    void OnBattleOver(const EventDesc<>& descriptor, const EventArgs& arguments);
    // Loads the main scene through the scene loader on this object.
    void BackMainScene();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};
