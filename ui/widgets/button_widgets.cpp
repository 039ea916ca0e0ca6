/*
 * Implements the grey look, the link from a button's click to Function, and a render target shared
 * by a camera and a raw image. The target is attached in OnStart and taken off again in
 * OnDestroyed.
 */
#include "ui/widgets/button_widgets.h"

#include "engine/content/resources.h"
#include "engine/object/object.h"

void ImageUtils::SetGray(qf::UIGraphic& image, bool gray) {
    image.material = gray ? qf::Resources::Load<qf::Material>(kGrayMaterial) : nullptr;
}

void ButtonBehaviour::OnCreate() {
    qf::UIButton* b = object().Get<qf::UIButton>();
    // Without a button nothing is bound, and EnableButton then changes only the image.
    if (!b) return;
    button = qf::Ref<qf::UIButton>(b);
    qf::Ref<ButtonBehaviour> self(this);
    b->clicked.Add([self] {
        if (ButtonBehaviour* s = self.tryGet()) s->Function();
    });
}

void ButtonBehaviour::EnableButton(bool enabled) {
    if (auto* image = object().Get<qf::UIImage>()) ImageUtils::SetGray(*image, !enabled);
    if (qf::UIButton* b = button.tryGet()) b->SetEnabled(enabled);
}

void ConnectRawImageAndCamera::OnStart() {
    if (!_renderTexture) {
        auto at = [&](size_t i, int fallback) {
            // Missing entries fall back one by one: a list of just 512 gives 512 by 256 with depth
            // 0.
            return i < textureWidthHeightDepth.size() ? textureWidthHeightDepth[i] : fallback;
        };
        _renderTexture = std::make_shared<qf::RenderTarget>(at(0, 256), at(1, 256), at(2, 0), renderTextureFormat);
    }
    if (qf::Camera* camera = renderCamera.tryGet()) camera->target = _renderTexture;
    if (qf::UIRawImage* image = outputImage.tryGet()) image->renderTexture = _renderTexture;
}

void ConnectRawImageAndCamera::OnDestroyed() {
    if (!_renderTexture) return;
    // Cleared only if it is still this target, so one set later by other code stays.
    if (qf::Camera* camera = renderCamera.tryGet(); camera && camera->target == _renderTexture) camera->target = nullptr;
    if (qf::UIRawImage* image = outputImage.tryGet(); image && image->renderTexture == _renderTexture)
        image->renderTexture = nullptr;
    // Both users are detached before the release. A target given from outside is released here
    // too.
    _renderTexture->Release();
    _renderTexture = nullptr;
}
