#pragma once
// The closed and the open picture of a box, from the box's item id.
#include <string>
#include <string_view>

#include "engine/object/component.h"
#include "engine/ui/graphic.h"

class 宝箱图片设置 : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "宝箱图片设置";

    qf::Ref<qf::UIImage> 关闭;
    qf::Ref<qf::UIImage> 开启;

    // The closed picture is the item's icon, the open one its icon name + "_open"; a missing sprite empties its image.
    void SetItemId(const std::string& itemId);

    template <class V>
    void Describe(V& v) {
        v("关闭", 关闭);
        v("开启", 开启);
    }
};
