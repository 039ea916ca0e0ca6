#pragma once
// The built level as the HUD receives it, and the base points an arena model carries.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/ui/controls.h"

// The level root and each side's ink gauge (side number -> the gauge view's progress bar).
class LevelEntity {
public:
    static constexpr std::string_view kTypeName = "LevelEntity";
    qf::Ref<qf::Object> level;
    std::map<int32_t, qf::Ref<qf::UIProgressBar>> inkProgressors;
};

// On every arena model: where the home bases stand, index = side.
class LevelInfo : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "LevelInfo";
    std::vector<qf::Ref<qf::Object>> basePositions;

    template <class V>
    void Describe(V& v) {
        v("basePositions", basePositions);
    }
};
