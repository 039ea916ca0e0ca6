/*
 * Fills the settings controls once at creation from the app version, the game config and the audio
 * and vibration managers, then lets each switch write straight through to its manager. The view
 * keeps no copy of the settings, so there is nothing to save when it closes.
 */
#include "ui/settings/setting_view.h"

#include "core/config/game_config.h"
#include "core/media/audio_manager.h"
#include "core/media/game_vibrate_manager.h"
#include "engine/content/resources.h"
#include "engine/frame/app.h"
#include "ui/popups/dialog_utils.h"

namespace {

std::shared_ptr<const GameConfig> Config() { return qf::Resources::Load<GameConfig>("Configs/GameConfig"); }

}  // namespace

void SettingView::OnCreate() {
    if (qf::UIText* t = 版本号.tryGet()) t->SetText("v" + qf::App::version());
    if (qf::UIText* t = 内测QQ群.tryGet())
        if (auto config = Config()) t->SetText(config->playerGroupLabel + config->playerGroupNumber);
    if (qf::UIToggle* t = 音乐.tryGet()) {
        // The stored value goes in without notification and before the listener is added, so
        // showing it is not taken for a tap by the player.
        t->SetOnWithoutNotify(AudioManager::Instance().OpenMusic());
        t->changed.Add([](bool on) { AudioManager::Instance().OpenMusic(on); });
    }
    if (qf::UIToggle* t = 音效.tryGet()) {
        t->SetOnWithoutNotify(AudioManager::Instance().OpenAudio());
        t->changed.Add([](bool on) { AudioManager::Instance().OpenAudio(on); });
    }
    if (qf::UIToggle* t = 震动.tryGet()) {
        t->SetOnWithoutNotify(GameVibrateManager::Instance().Enabled.Get());
        t->changed.Add([](bool on) { GameVibrateManager::Instance().Enabled.Set(on); });
    }
}

void SettingView::复制() {
    auto config = Config();
    // A config that does not load gives an empty string here instead of a null dereference.
    qf::App::SetClipboard(config ? config->playerGroupNumber : std::string());
    DialogUtils::ShowTextTips("已复制", false);
}
