#pragma once
// Widgets that follow a value: a picture chosen by index, and a rectangle that keeps another one's size.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

// Shows sprites[index] on image at the first frame and whenever index changes. An index outside the list clears the
// image (one warning per change) rather than failing every frame.
class ImageSwitcher : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ImageSwitcher";
    struct Sprite {
        std::shared_ptr<const qf::SpriteAtlas> atlas;
        std::string name;
        template <class V>
        void Describe(V& v) {
            v("atlas", atlas);
            v("name", name);
        }
    };
    qf::Ref<qf::UIImage> image;
    std::vector<Sprite> sprites;
    int index = 0;
    int _lastIndex = -1;

    template <class V>
    void Describe(V& v) {
        v("image", image);
        v("sprites", sprites);
        v("index", index);
    }
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowIndex();
};

// Each frame: its own size becomes the target's size plus padding (along its anchors), and the target is placed at
// (left - right, bottom - top).
class SameSizeAs : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SameSizeAs";
    qf::Ref<qf::UIRect> _self;
    qf::Ref<qf::UIRect> target;
    qf::Vector2 padding{0, 0};
    float top = 0, bottom = 0, left = 0, right = 0;

    template <class V>
    void Describe(V& v) {
        v("target", target);
        v("padding", padding);
        v("top", top);
        v("bottom", bottom);
        v("left", left);
        v("right", right);
    }
    void OnStart() override;
    void OnUpdate() override;
};
