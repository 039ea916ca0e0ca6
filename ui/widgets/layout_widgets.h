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

// Fits its rectangle to the screen each time it is enabled: a linear scale of the aspect, or a height or width that
// is a share of the screen's.
class SelfAdaption : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SelfAdaption";
    enum class Pattern { Linear = 0, HeightRatio = 1, WidthRatio = 2 };

    Pattern pattern = Pattern::Linear;
    float m_linear_k = 0;
    float m_linera_b = 1;  // spelling of the layouts kept
    float m_heightRatio = 1;
    float m_widthRatio = 1;

    template <class V>
    void Describe(V& v) {
        v("pattern", pattern);
        v("m_linear_k", m_linear_k);
        v("m_linera_b", m_linera_b);
        v("m_heightRatio", m_heightRatio);
        v("m_widthRatio", m_widthRatio);
    }
    void OnEnabled() override;
};

// Scales its rectangle up when it is wider than the canvas scaler's reference width (never down).
class MatchWidthScale : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MatchWidthScale";
    template <class V>
    void Describe(V&) {}
    void OnUpdate() override;
};
