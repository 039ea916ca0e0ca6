#pragma once
// Places the heroes of a battle. The heroes do not take the field yet: the shipped levels field no enemy hero and a
// fresh save deploys none, so CreateHero places nothing for now.
#include <string_view>

#include "core/config/combat_mode.h"
#include "engine/object/component.h"
#include "engine/object/layer_mask.h"

class LevelInfo;

class HeroBuilder : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "HeroBuilder";
    qf::LayerMask layerMask_Hero;

    template <class V>
    void Describe(V& v) {
        v("layerMask_Hero", layerMask_Hero);
    }

    void CreateHero(LevelInfo& levelInfo, CombatMode mode);
};
