#pragma once
// The kinds of obstacle in a level's obstacle block. The value names are also the resource names of the obstacle
// models ("Levels/Obstacles/" + name), so the name table holds them as they are.
#include <cstdint>
#include <string_view>

#include "engine/base/enum_info.h"
#include "engine/object/component.h"

enum class ObstacleType : int32_t { 普通 = 1, 锯子 = 2, 跳台 = 3, 抓手 = 4 };
QF_ENUM_NAMES(ObstacleType, "ObstacleType", {ObstacleType::普通, "普通"}, {ObstacleType::锯子, "锯子"},
              {ObstacleType::跳台, "跳台"}, {ObstacleType::抓手, "抓手"});

// On the obstacle templates of the in-battle editor's palette: the kind the editor records for them.
class ForRecordObstacleType : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ForRecordObstacleType";
    ObstacleType obstacleType = ObstacleType::普通;
    template <class V>
    void Describe(V& v) {
        v("obstacleType", obstacleType);
    }
};
