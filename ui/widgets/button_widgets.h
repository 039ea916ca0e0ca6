#pragma once
// Small shared UI pieces: the grey look of an image, the base of a button's behaviour, the unit-card button, and
// the link that shows a camera's picture in a raw image.
#include <vector>
#include <memory>
#include <string_view>

#include "core/config/draw_item.h"
#include "engine/object/component.h"
#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

class ImageUtils {
public:
    static constexpr std::string_view kGrayMaterial = "Materials/Gray";
    // Grey: the image takes the material "Materials/Gray" (loaded on each call); not grey: its default material.
    static void SetGray(qf::UIGraphic& image, bool gray);
};

// The base of a button's behaviour: at creation it binds the object's button to Function.
class ButtonBehaviour : public qf::Component {
public:
    qf::Ref<qf::Object> root;  // kept for the layouts; not read
    qf::Ref<qf::UIButton> button;

    virtual void Function() = 0;
    // Enabled: the image normal and the button on; disabled: the image grey and the button off.
    void EnableButton(bool enabled);

    template <class V>
    void DescribeButtonBehaviour(V& v) {
        v("root", root);
    }
    void OnCreate() override;
};

// A card button of a unit kind in the battle; its tap does nothing of its own.
class UnitCardButton : public ButtonBehaviour {
public:
    static constexpr std::string_view kTypeName = "UnitCardButton";
    DrawItem item = DrawItem::Infantry;
    qf::Ref<qf::Object> controller;

    void Function() override {}
    template <class V>
    void Describe(V& v) {
        DescribeButtonBehaviour(v);
        v("item", item);
        v("controller", controller);
    }
};

// Shows what a camera sees in a raw image, through a render target made at the start when none is given.
class ConnectRawImageAndCamera : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ConnectRawImageAndCamera";

    qf::Ref<qf::UIRawImage> outputImage;
    qf::Ref<qf::Camera> renderCamera;
    // Width, height and depth bits of the render target made at the start.
    std::vector<int> textureWidthHeightDepth{256, 256, 16};
    qf::RenderTargetFormat renderTextureFormat = qf::RenderTargetFormat::Default;
    std::shared_ptr<qf::RenderTarget> _renderTexture;

    template <class V>
    void Describe(V& v) {
        v("outputImage", outputImage);
        v("renderCamera", renderCamera);
        v("textureWidthHeightDepth", textureWidthHeightDepth);
        v("renderTextureFormat", renderTextureFormat);
    }
    void OnStart() override;
    void OnDestroyed() override;
};
