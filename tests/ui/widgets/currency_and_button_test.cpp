// The currency display, the grey look and button base, and the camera-to-image link.
#include <gtest/gtest.h>

#include <memory>

#include "core/player/player_assets_manager.h"
#include "engine/render/camera.h"
#include "support/screens_test_support.h"
#include "ui/widgets/button_widgets.h"
#include "ui/widgets/currency_display.h"

namespace {

// Gives the tests a canvas to build on and helpers for the widget under test and the player's
// balance. The canvas pointer is set in SetUp, after the base fixture's own SetUp, so it is null
// before that.
class CurrencyAndButtonTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        canvas = &Canvas();
    }
    CurrencyDisplay& Display(bool autoUpdate, CurrencyId id) {
        qf::Object& o = qf::Object::Create("Display", *canvas);
        // The object stays inactive while its fields are filled in, so the component first wakes
        // with its image, text and mode in place. The self-updating test relies on this: it reads
        // the balance right after this call, with no frame run.
        o.SetActive(false);
        auto& d = o.AddComponent<CurrencyDisplay>();
        d.image = qf::Ref<qf::UIImage>(&qf::Object::Create("Icon", o).AddComponent<qf::UIImage>());
        d.text = qf::Ref<qf::UIText>(&qf::Object::Create("Count", o).AddComponent<qf::UIText>());
        d.autoUpdate = autoUpdate;
        d.currencyId = id;
        o.SetActive(true);
        return d;
    }
    // The amount is added to the balance, not set: 70 and then 30 must show as 100.
    static void Change(int32_t id, int64_t amount) {
        PlayerAssetsManager::Instance().ChangeFinancial(Currency{id, amount}, "test");
    }
    qf::Object* canvas = nullptr;
};

TEST_F(CurrencyAndButtonTest, ASelfUpdatingDisplayFollowsTheBalanceFromTheNextFrame) {
    Change(0, 70);
    CurrencyDisplay& gold = Display(true, CurrencyId::Gold);
    EXPECT_EQ(gold.text->text(), "70");
    EXPECT_EQ(gold.image->spriteName(), "gold");
    Change(0, 30);
    qf::RunFrames(1);
    EXPECT_EQ(gold.text->text(), "100");
    Change(1, 5);  // the other currency: the balance is read again, the same
    qf::RunFrames(1);
    EXPECT_EQ(gold.text->text(), "100");

    // The count is compared with itself before and after, so other subscribers to the event don't
    // matter.
    const size_t subscribers = PlayerAssetsManager::Instance().AssetEvent.size();
    qf::Destroy(gold.object());
    qf::RunFrames(1);
    EXPECT_EQ(PlayerAssetsManager::Instance().AssetEvent.size(), subscribers - 1);
    Change(0, 1);  // nobody left to tell
}

TEST_F(CurrencyAndButtonTest, APriceShowsItsMagnitudeWithThePrefixAndTheIconFollowsTheCurrency) {
    // With autoUpdate off the number comes from SetCount or SetCurrency, not from the balance.
    CurrencyDisplay& price = Display(false, CurrencyId::Gold);
    price.prefix = "x";
    price.SetCount(-150);
    qf::RunFrames(1);
    EXPECT_EQ(price.text->text(), "x150");
    // Sets amount and icon in one call; the prefix given earlier stays, hence "x20".
    price.SetCurrency(Currency{1, 20});
    qf::RunFrames(1);
    EXPECT_EQ(price.text->text(), "x20");
    EXPECT_EQ(price.image->spriteName(), "diamond");
}

TEST_F(CurrencyAndButtonTest, GreyAndBackAndTheButtonBase) {
    qf::Object& o = qf::Object::Create("Card", *canvas);
    o.SetActive(false);
    auto& image = o.AddComponent<qf::UIImage>();
    auto& button = o.AddComponent<qf::UIButton>();
    auto& card = o.AddComponent<UnitCardButton>();
    o.SetActive(true);
    // Nothing here assigned the reference: the component found the button on its own object.
    EXPECT_EQ(card.button.tryGet(), &button);
    card.EnableButton(false);
    ASSERT_NE(image.material, nullptr);
    EXPECT_EQ(image.material, qf::Resources::Load<qf::Material>("Materials/Gray"));
    EXPECT_FALSE(button.IsInteractive());
    card.EnableButton(true);
    EXPECT_EQ(image.material, nullptr);
    EXPECT_TRUE(button.IsInteractive());
    button.PerformClick();  // the unit card's tap does nothing of its own
}

TEST_F(CurrencyAndButtonTest, TheCameraDrawsIntoTheImageUntilTheLinkGoes) {
    qf::Object& camObject = qf::Object::Create("Camera");
    auto& camera = camObject.AddComponent<qf::Camera>();
    qf::Object& o = qf::Object::Create("Preview", *canvas);
    auto& raw = o.AddComponent<qf::UIRawImage>();
    auto& link = o.AddComponent<ConnectRawImageAndCamera>();
    link.outputImage = qf::Ref<qf::UIRawImage>(&raw);
    link.renderCamera = qf::Ref<qf::Camera>(&camera);
    link.textureWidthHeightDepth = {128, 64, 16};
    qf::RunFrames(1);
    ASSERT_NE(camera.target, nullptr);
    EXPECT_EQ(camera.target, raw.renderTexture);
    EXPECT_EQ(camera.target->width(), 128);
    EXPECT_EQ(camera.target->height(), 64);
    // A copy of the pointer keeps the texture reachable, so its release can be checked after the
    // camera has dropped it.
    auto target = camera.target;
    // Removes the link component alone; camera and image live on, so their cleared pointers can
    // still be read.
    qf::Destroy(link);
    qf::RunFrames(1);
    EXPECT_TRUE(target->released());
    EXPECT_EQ(camera.target, nullptr);
    EXPECT_EQ(raw.renderTexture, nullptr);
}

}  // namespace
