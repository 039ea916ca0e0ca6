// Image effects on cameras (every frame, headless, camera order) and render targets as camera targets.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/image_effect.h"
#include "engine/render/render_target.h"
#include "support/recorder.h"

using qf::test::Journal;

namespace {

// A mask effect: with a material and the mask on, writes "_Radius" and draws the frame through it.
struct MaskEffect : qf::Component, qf::IImageEffect {
    // May stay null, as it does for the effects here that set only a label; the frame then passes
    // through unchanged.
    std::shared_ptr<qf::Material> material;
    bool maskEnable = true;
    float radius = 0;
    std::string label = "mask";
    // Writes to the journal before choosing a branch, so the entry proves the call whichever way
    // the frame goes. The radius is set before the draw, because the draw goes through that
    // material.
    void OnImageEffect(qf::ImageEffectPass& pass) override {
        Journal().push_back(label + "@" + pass.camera().object().name());
        if (material && maskEnable) {
            material->SetFloat("_Radius", radius);
            pass.Through(material);
        } else {
            pass.PassThrough();
        }
    }
};

// Throws before calling anything on the pass, which is why its record ends up with Kind::None.
struct ThrowingEffect : qf::Component, qf::IImageEffect {
    void OnImageEffect(qf::ImageEffectPass&) override { throw std::runtime_error("broken effect"); }
};

class ImageEffects : public ::testing::Test {
protected:
    // The journal is shared between tests, so entries left by an earlier one have to go first.
    void SetUp() override {
        qf::InstallRenderData();
        Journal().clear();
    }
    qf::TestWorld world;
};

TEST_F(ImageEffects, RunOncePerCameraPerFrameInCameraOrderWithTheirWritesVisible) {
    auto& ui = qf::Object::Create("UiCam");
    // Created first but given the higher order, so the expected sequence can only come from the
    // order value and not from creation.
    ui.AddComponent<qf::Camera>().order = 5;
    ui.AddComponent<MaskEffect>().label = "ui";
    auto& main = qf::Object::Create("MainCam");
    main.AddComponent<qf::Camera>().order = -1;
    auto& mask = main.AddComponent<MaskEffect>();
    mask.material = std::make_shared<qf::Material>();
    mask.radius = 3.5f;
    main.AddComponent<ThrowingEffect>();
    auto& off = main.AddComponent<MaskEffect>();
    off.label = "off";
    off.SetEnabled(false);

    qf::ScopedLogCapture log;
    world.Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"mask@MainCam", "ui@UiCam", "mask@MainCam", "ui@UiCam"}));
    EXPECT_FLOAT_EQ(mask.material->GetFloat("_Radius"), 3.5f);
    // Two frames have run, yet there are two records and not four: the list covers the latest
    // frame only, one entry for the mask and one for the throwing effect.
    auto& records = main.Get<qf::Camera>()->imageEffects();
    ASSERT_EQ(records.size(), 2u) << "the disabled effect is skipped, the throwing one recorded";
    EXPECT_EQ(records[0].kind, qf::ImageEffectPass::Kind::Material);
    EXPECT_EQ(records[0].material, mask.material);
    EXPECT_EQ(records[1].kind, qf::ImageEffectPass::Kind::None);
    EXPECT_EQ(log->Count("Exception: broken effect"), 0u);
    // One throwing effect over two frames gives two errors.
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 2u) << "each throw is logged and the frame goes on";

    // Mask off: the frame passes unchanged. A disabled camera runs no effects.
    mask.maskEnable = false;
    ui.Get<qf::Camera>()->SetEnabled(false);
    Journal().clear();
    world.Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"mask@MainCam"}));
    EXPECT_EQ(main.Get<qf::Camera>()->imageEffects()[0].kind, qf::ImageEffectPass::Kind::PassThrough);
}

TEST_F(ImageEffects, RenderTargetGivesTheCameraItsSizeAndAspect) {
    auto& cam = qf::Object::Create("Portrait").AddComponent<qf::Camera>();
    EXPECT_EQ(cam.pixelWidth(), 720);
    auto rt = std::make_shared<qf::RenderTarget>(256, 256, 16);
    EXPECT_EQ(rt->format(), qf::RenderTargetFormat::RGBA8) << "the default format";
    // The new size applies at once, without a frame in between.
    cam.target = rt;
    EXPECT_EQ(cam.pixelWidth(), 256);
    // The centre pixel of the target looks straight ahead; its right edge at 45 degrees for a square 90-degree view.
    cam.fieldOfView = 90;
    auto centre = cam.ScreenRay({128, 128});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    // Pixel 256 is the right edge. Half of 90 degrees is 45, whose tangent is 1, and the square
    // target has an aspect of 1, so x equals z.
    auto edge = cam.ScreenRay({256, 128});
    EXPECT_NEAR(edge.direction.x, edge.direction.z, 1e-5f);
    // The reverse of the edge ray: from a camera at the origin looking along +z, (1, 0, 1) lies
    // exactly on the 45 degree edge.
    EXPECT_NEAR(cam.WorldToScreenPoint({1, 0, 1}).x, 256.0f, 1e-3f);
    // The camera still holds the target here. Release acts on the target's own state, and the
    // shared object stays readable through rt.
    rt->Release();
    EXPECT_TRUE(rt->released());
}

}  // namespace
