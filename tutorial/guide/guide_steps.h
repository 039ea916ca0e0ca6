#pragma once
// The two step kinds: a dialog played line by line over a dimmed screen, and a focus on one element with a text and
// a pulsing hand (or a custom view) that waits for the player to press it.
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "tutorial/guide/guide_manager.h"
#include "tutorial/guide/guide_presenter.h"

class DialogStep : public GuideStep {
public:
    // The least time a line stays, in seconds.
    static constexpr float MAX_WAIT_TIME = 1.0f;
    DialogStep(int guidId, std::vector<ScriptData> scriptDatas, Condition needShow, Action beforeShow = {},
               Action afterShow = {}, ResetAction reset = {});
    qf::Routine Show(qf::Strong<GuideTrigger> trigger, qf::Strong<GuidePresenter> presenter) override;
    const std::vector<ScriptData>& scripts() const { return _scripts; }

private:
    float _waitTime = 0;
    std::vector<ScriptData> _scripts;
};

class FocusAndTextStep : public GuideStep {
public:
    static constexpr float MAX_WAIT_TIME = 1.0f;
    FocusAndTextStep(int guidId, std::string text, Condition needShow, Action beforeShow = {}, Action afterShow = {},
                     ResetAction reset = {});
    qf::Routine Show(qf::Strong<GuideTrigger> trigger, qf::Strong<GuidePresenter> presenter) override;
    const std::string& text() const { return _text; }

    // The step ends only after a press on the focused element.
    bool onlyClickFocus = true;
    // Dim the whole screen and focus nothing (clears onlyClickFocus for good when shown).
    bool onlyDim = false;
    // The text box's anchored position for the first show only.
    qf::Vector2 offset;

private:
    std::string _text;
    float _waitTime = 0;
};
