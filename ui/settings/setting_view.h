#pragma once
// The settings popup's content: the build's version, the player-group line with its copy button, and the music,
// sound and vibration switches, written through at once.
#include <string_view>

#include "engine/object/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

class SettingView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SettingView";

    qf::Ref<qf::UIText> 版本号;
    qf::Ref<qf::UIText> 内测QQ群;
    qf::Ref<qf::UIToggle> 音乐;
    qf::Ref<qf::UIToggle> 音效;
    qf::Ref<qf::UIToggle> 震动;

    // Puts the player-group number on the clipboard and shows the tip "已复制".
    void 复制();

    template <class V>
    void Describe(V& v) {
        v("版本号", 版本号);
        v("内测QQ群", 内测QQ群);
        v("音乐", 音乐);
        v("音效", 音效);
        v("震动", 震动);
    }
    void OnCreate() override;
};
