#pragma once
// Boots the main scene: tells the battle scene which level to build and creates the main scene's extra objects.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/template.h"
#include "engine/object/component.h"

class MainController : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MainController";

    std::vector<std::shared_ptr<const qf::Template>> 实例化的对象;

    template <class V>
    void Describe(V& v) {
        v("实例化的对象", 实例化的对象);
    }

    // Puts the level number of the level's table row (the last row beyond the table) under "Level" in the scene data.
    static void SetLevelData(int32_t level);

protected:
    void OnStart() override;
};
