#pragma once
// The start-up component placed in the main scene: runs the one-time start-up when created and, before its first
// frame, hands the game's ad UI to the ad facade and removes itself. Every later copy (the scene loaded again) only
// repeats the hand-over.
#include <string_view>

#include "engine/object/component.h"

class GameInitializeComponent : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GameInitializeComponent";

protected:
    void OnCreate() override;
    void OnStart() override;
};
