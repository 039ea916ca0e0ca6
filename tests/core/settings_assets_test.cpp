// Settings assets and their lookups, sprite atlases, effect templates and job-type icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/config_manager.h"
#include "core/currency_utils.h"
#include "core/effect_manager.h"
#include "core/game_quillfray_config.h"
#include "core/job_type_icon.h"
#include "core/quillfray_config.h"
#include "core/settings_assets.h"
#include "core/sprite_atlas_manager.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

// A resources folder written by the test.
class TempAssets {
public:
    // The process id separates test programs running side by side, and the counter separates
    // several folders within one program. A leftover folder of the same name is cleared first, so
    // a test starts from an empty one.
    TempAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("qf_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() {
        // The overload taking an error code does not report a failed removal by throwing, which
        // matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Root() const { return root_.string(); }
    void Write(const std::string& rel, const std::string& text) const {
        // Paths are taken as UTF-8 whatever the platform's own narrow encoding is, and missing
        // parent folders are created.
        auto p = root_ / std::filesystem::u8path(rel);
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the code under test reads it. Binary mode keeps the bytes as given.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path root_;
};

// Builds a colour as JSON text. Numbers come out with six decimals, so 0.5 is written as 0.500000;
// a colour that needs more digits would not compare equal after loading.
std::string Rgba(float r, float g, float b, float a = 1) {
    return "{\"r\":" + std::to_string(r) + ",\"g\":" + std::to_string(g) + ",\"b\":" + std::to_string(b) +
           ",\"a\":" + std::to_string(a) + "}";
}

// Fixture that fills a temporary folder with a small set of assets and points the settings lookups
// at it. The values include duplicate entries and missing fields that the tests rely on.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs after the members are built, so the lookups already point at the still empty folder
        // when the files are written.
        qf::ResetWorld();
        // The main asset holds references to the others as paths without the .json ending. The
        // material list is not among them and is found by its own path.
        assets.Write("Configs/GameConfig.json",
                     R"({"groupConfig":{"path":"Configs/GroupConfig"},"economyConfig":{"path":"Configs/EconomyConfig"},)"
                     R"("qualityConfig":{"path":"Configs/QualityConfig"},"aiConfig":{"path":"Configs/AIConfig"},)"
                     R"("characterMapping":{"path":"Configs/CharacterMapping"}})");
        // The second entry says group 0: the list is indexed by position, not by that field.
        assets.Write("Configs/GroupConfig.json", "{\"colorMapping\":[{\"group\":0,\"color\":" + Rgba(0, 0, 1) +
                                                     "},{\"group\":0,\"color\":" + Rgba(1, 0, 0) + "}]}");
        assets.Write("Configs/MaterialConfig.json", R"({"groupMaterials":["Materials/Blue","Materials/Red"]})");
        // Both entries claim quality 2. The first must win, and the other qualities have no
        // colour.
        assets.Write("Configs/QualityConfig.json", "{\"qualityColors\":[{\"quality\":2,\"color\":" + Rgba(0.5f, 0, 1) +
                                                       "},{\"quality\":2,\"color\":" + Rgba(0, 1, 0) + "}]}");
        // Currency 1 has no big icon and appears twice, for the fallback and for the first-entry
        // rule.
        assets.Write("Configs/EconomyConfig.json",
                     R"({"icons":[{"id":0,"smallIcon":{"atlas":"Common","sprite":"gold"},)"
                     R"("bigIcon":{"atlas":"Common","sprite":"gold_big"}},)"
                     R"({"id":1,"smallIcon":{"atlas":"Common","sprite":"diamond"}},)"
                     R"({"id":1,"smallIcon":{"atlas":"Common","sprite":"diamond_second"}}]})");
        assets.Write("Configs/AIConfig.json", R"({"combatAiModeItems":[{"combatMode":1,"soldierAI":"AI/Normal"}]})");
        assets.Write("Configs/CharacterMapping.json", R"({"prefabConfig":[{"type":"Infantry","prefab":"Units/Infantry"}]})");
        // The static lookups of QuillfrayConfig go through this hook, so without it they throw.
        QuillfrayConfig::Init(std::make_shared<GameQuillfrayConfig>());
    }
    void TearDown() override {
        // The hook is global, so it is taken out again; otherwise the next test would start with
        // this one's.
        QuillfrayConfig::Init(nullptr);
        qf::ResetWorld();
    }
    TempAssets assets;
    // Must stay below the folder it is built from. Members are destroyed in reverse order, so the
    // lookups let go of the folder before it is deleted.
    ScopedSettingsRoot root_{assets.Root()};
    qf::ScopedLogCapture log_;
};

TEST_F(SettingsTest, SideColoursAreIndexedByPositionAndAnUnknownSideIsAnError) {
    EXPECT_EQ(QuillfrayConfig::GetColor(0), qf::Color(0, 0, 1));
    EXPECT_EQ(QuillfrayConfig::GetColor(1), qf::Color(1, 0, 0));
    // The list has two entries, so 2 is the first index past the end. Materials, below, answer the
    // same mistake with no value instead of an error.
    EXPECT_THROW(QuillfrayConfig::GetColor(2), qf::ArgumentError);
    EXPECT_THROW(QuillfrayConfig::GetColor(-1), qf::ArgumentError);
}

TEST_F(SettingsTest, SideMaterialsOutsideTheListAreNone) {
    EXPECT_EQ(QuillfrayConfig::GetMaterial(0), "Materials/Blue");
    EXPECT_EQ(QuillfrayConfig::GetMaterial(1), "Materials/Red");
    EXPECT_EQ(QuillfrayConfig::GetMaterial(-1), std::nullopt);
    EXPECT_EQ(QuillfrayConfig::GetMaterial(2), std::nullopt);
}

TEST_F(SettingsTest, TheHookMustBeInstalledFirst) {
    // Undoes what SetUp installed, to get the state before start-up.
    QuillfrayConfig::Init(nullptr);
    EXPECT_THROW(QuillfrayConfig::GetColor(0), qf::InvalidOperationError);
    EXPECT_THROW(QuillfrayConfig::GetMaterial(0), qf::InvalidOperationError);
}

TEST_F(SettingsTest, QualityColoursTakeTheFirstEntryAndMissBlack) {
    auto quality = ConfigManager::GameConfig()->qualityConfig.Get();
    ASSERT_NE(quality, nullptr);
    qf::Color c;
    EXPECT_TRUE(quality->TryGetColor(Quality::Epic, c));
    EXPECT_EQ(c, qf::Color(0.5f, 0, 1));
    // Starting from white proves that a miss writes black into the output and does not leave it as
    // it was.
    c = qf::Color::white();
    EXPECT_FALSE(quality->TryGetColor(Quality::Legend, c));
    EXPECT_EQ(c, qf::Color::black());
}

TEST_F(SettingsTest, CurrencyIconsFallBackToTheSmallIcon) {
    auto economy = ConfigManager::GameConfig()->economyConfig.Get();
    ASSERT_NE(economy, nullptr);
    struct Case {
        CurrencyId id;
        bool big;
        const char* sprite;
    };
    const Case cases[] = {
        {CurrencyId::Gold, true, "gold_big"},
        {CurrencyId::Gold, false, "gold"},
        {CurrencyId::Diamond, true, "diamond"},  // no big icon set, and the first entry wins
        {CurrencyId::Diamond, false, "diamond"},
    };
    for (const Case& c : cases) {
        const SpriteRef* icon = economy->GetIcon(c.id, c.big);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->sprite, c.sprite);
    }
    // A currency without an entry gives a null pointer, which callers have to check before using
    // the icon.
    EXPECT_EQ(economy->GetIcon(static_cast<CurrencyId>(7), false), nullptr);
    EXPECT_EQ(CurrencyUtils::Id(Currency{1, 50}), CurrencyId::Diamond);
}

TEST_F(SettingsTest, ReferencesResolveWhenAskedAndMissingAssetsGiveNothing) {
    EXPECT_EQ(ConfigManager::AiConfig()->combatAiModeItems.at(0).soldierAI, "AI/Normal");
    EXPECT_EQ(ConfigManager::CharacterMapping()->prefabConfig.at(0).prefab, "Units/Infantry");
    // Read on every access: an edited asset is seen at once.
    assets.Write("Configs/MaterialConfig.json", R"({"groupMaterials":["Materials/Green"]})");
    EXPECT_EQ(QuillfrayConfig::GetMaterial(0), "Materials/Green");
    // The rewritten list has one entry, so index 1, which gave a material before, is now out of
    // range.
    EXPECT_EQ(QuillfrayConfig::GetMaterial(1), std::nullopt);

    // With the main asset gone, asking for it gives null, while lookups that have to pass through
    // it throw.
    std::filesystem::remove(std::filesystem::path(assets.Root()) / "Configs/GameConfig.json");
    EXPECT_EQ(ConfigManager::GameConfig(), nullptr);
    EXPECT_THROW(ConfigManager::AiConfig(), qf::MissingReferenceError);
    EXPECT_THROW(QuillfrayConfig::GetColor(0), qf::MissingReferenceError);
}

TEST_F(SettingsTest, ABrokenAssetNamesItsPath) {
    // Well-formed JSON with a text where a number belongs. The error has to name the asset, since
    // the message is the clue to which file to mend.
    assets.Write("Configs/GroupConfig.json", R"({"colorMapping":[{"group":"one"}]})");
    try {
        QuillfrayConfig::GetColor(0);
        // Without this line the test would pass when nothing is thrown at all.
        FAIL() << "no error";
    } catch (const qf::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("Configs/GroupConfig"), std::string::npos) << e.what();
    }
    // Text that is not JSON at all ends in the same error type as a wrong field type.
    assets.Write("Configs/GroupConfig.json", "{not json");
    EXPECT_THROW(QuillfrayConfig::GetColor(0), qf::JsonError);
}

TEST_F(SettingsTest, ShippedAssetsCoverBothSidesEveryCurrencyAndEveryQuality) {
    // Points the lookups at the real asset folder for this test, so a gap in the shipped data
    // fails here and not in the running game.
    ScopedSettingsRoot shipped(std::string(QF_SOURCE_DIR) + "/assets");
    for (int side : {0, 1}) {
        EXPECT_NO_THROW(QuillfrayConfig::GetColor(side));
        EXPECT_TRUE(QuillfrayConfig::GetMaterial(side).has_value());
    }
    auto game = ConfigManager::GameConfig();
    ASSERT_NE(game, nullptr);
    // Currencies are listed by hand, so a new one must be added here.
    for (CurrencyId id : {CurrencyId::Gold, CurrencyId::Diamond}) EXPECT_NE(game->economyConfig.Get()->GetIcon(id, true), nullptr);
    qf::Color c;
    // Qualities are taken from the enum itself, so a new value without a colour makes this fail
    // without any edit to the test.
    for (Quality q : qf::EnumInfo<Quality>::Values()) EXPECT_TRUE(game->qualityConfig.Get()->TryGetColor(q, c));
    EXPECT_FALSE(ConfigManager::CharacterMapping()->prefabConfig.empty());
    EXPECT_FALSE(ConfigManager::AiConfig()->combatAiModeItems.empty());
}

// ---- sprites ----

TEST_F(SettingsTest, SpriteLookupsByAtlasAndName) {
    // The mapping gives file paths, but sprites are looked up by the name inside each atlas file:
    // file A is known as Card and file B as Common.
    assets.Write("SpriteMapping.json", R"({"SpriteAtlas":[{"path":"Atlases/A"},{"path":"Atlases/B"}]})");
    assets.Write("Atlases/A.json", R"({"name":"Card","sprites":[{"name":"job_1"},{"name":"job_2"}]})");
    assets.Write("Atlases/B.json", R"({"name":"Common","sprites":[{"name":"gold"}]})");
    SpriteAtlasManager& sprites = SpriteAtlasManager::Instance();
    sprites.Initialize();
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Info, "图集资源加载成功"));
    EXPECT_EQ(sprites.GetSpriteAtlas().size(), 2u);
    ASSERT_NE(sprites.GetSprite("Card", "job_2"), nullptr);
    EXPECT_EQ(sprites.GetSprite("Card", "job_2")->atlas, "Card");
    // The sprite exists, but in the other atlas; a lookup does not search beyond the atlas it was
    // given.
    EXPECT_EQ(sprites.GetSprite("Card", "gold"), nullptr);
    EXPECT_EQ(sprites.GetSprite("Nope", "gold"), nullptr);
    EXPECT_EQ(sprites.GetSpriteAtlas("Nope"), nullptr);

    std::vector<const Sprite*> list;
    EXPECT_EQ(sprites.GetSprites("Card", list), 2);
    // Listing an unknown atlas throws, whereas the single lookups above return null for it.
    EXPECT_THROW(sprites.GetSprites("Nope", list), qf::KeyNotFoundError);
    // The list starts with one null entry to show that the call adds to it. The return value
    // counts the 3 sprites added, not the 4 now held, and they follow the order of the mapping.
    std::vector<const Sprite*> all{nullptr};
    EXPECT_EQ(sprites.GetSprites(all), 3);
    ASSERT_EQ(all.size(), 4u);  // appended after what the list held
    EXPECT_EQ(all[1]->name, "job_1");
    EXPECT_EQ(all[3]->name, "gold");

    // The icon name is made from the number of the job type, so Range, number 2, finds job_2. A
    // type without such a sprite gives null.
    EXPECT_EQ(JobTypeIcon::GetIcon(JobType::Range), sprites.GetSprite("Card", "job_2"));
    EXPECT_EQ(JobTypeIcon::GetIcon(1), sprites.GetSprite("Card", "job_1"));
    EXPECT_EQ(JobTypeIcon::GetIcon(JobType::Auxiliary), nullptr);
}

TEST_F(SettingsTest, TwoAtlasesOfOneNameAreAFault) {
    assets.Write("SpriteMapping.json", R"({"SpriteAtlas":[{"path":"Atlases/A"},{"path":"Atlases/B"}]})");
    assets.Write("Atlases/A.json", R"({"name":"Card"})");
    assets.Write("Atlases/B.json", R"({"name":"Card"})");
    // The paths differ and the names inside clash. Names are the lookup key, so loading stops with
    // an error and the success line must not be logged.
    EXPECT_THROW(SpriteAtlasManager::Instance().Initialize(), qf::ConfigError);
    EXPECT_FALSE(log_->Contains("图集资源加载成功"));
}

TEST_F(SettingsTest, ShippedSpriteMappingHoldsEveryIconTheItemTableNames) {
    ScopedSettingsRoot shipped(std::string(QF_SOURCE_DIR) + "/assets");
    SpriteAtlasManager& sprites = SpriteAtlasManager::Instance();
    sprites.Initialize();
    for (const char* atlas : {"Common", "Card", "HeroView", "Map"}) EXPECT_NE(sprites.GetSpriteAtlas(atlas), nullptr);
    // The four job types by number; the index is printed to show which icon is missing.
    for (int j = 1; j <= 4; ++j) EXPECT_NE(JobTypeIcon::GetIcon(j), nullptr) << j;
    EXPECT_NE(sprites.GetSprite("Card", "card_infantry"), nullptr);
}

// ---- effects ----

TEST_F(SettingsTest, EffectsRegisterWhenTheManagerStartsAndTheLaterDuplicateWins) {
    // Both files register the name boom, and the child object tells them apart. The file names put
    // the old one first, so the later file is the one that must remain.
    assets.Write("Effects/a_first.json", R"({"name":"boom","children":[{"name":"old"}]})");
    assets.Write("Effects/b_second.json", R"({"name":"boom","children":[{"name":"new"}]})");
    assets.Write("Effects/paodan.json", R"({"name":"paodan_effect"})");
    EffectManager& effects = EffectManager::Instance();
    effects.Initialize();
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Info, "特效管理器初始化成功"));
    EXPECT_FALSE(effects.GetEffect("boom").alive());  // not yet started: nothing registered
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Error, "特效资源丢失"));

    // One engine step lets the manager start, and that is when the effect files are registered.
    // Code that asks earlier gets an empty reference and an error in the log.
    qf::Engine::Step(1.0 / 60);
    // The duplicate replaced the earlier entry, so the name is listed once.
    EXPECT_EQ(effects.GetEffectRegister(), (std::vector<std::string>{"boom", "paodan_effect"}));
    qf::Ref<qf::Object> pre = effects.GetEffectPre("boom");
    ASSERT_TRUE(pre.alive());
    ASSERT_EQ(pre.get()->childCount(), 1);
    EXPECT_EQ(pre.get()->GetChild(0).name(), "new");
}

TEST_F(SettingsTest, EffectCopiesAreIndependentAndUnknownNamesLogAnError) {
    assets.Write("Effects/paodan.json", R"({"name":"paodan_effect","children":[{"name":"flash"}]})");
    EffectManager& effects = EffectManager::Instance();
    // Fetching the instance and stepping once is enough for effects to be registered; Initialize
    // is not called here.
    qf::Engine::Step(1.0 / 60);
    qf::Ref<qf::Object> a = effects.GetEffect("paodan_effect");
    qf::Ref<qf::Object> b = effects.GetEffect("paodan_effect");
    ASSERT_TRUE(a.alive());
    ASSERT_TRUE(b.alive());
    // Each request makes a new copy, and both differ from the template that GetEffectPre returns.
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a.get(), effects.GetEffectPre("paodan_effect").get());
    a.get()->SetName("moved");
    // Renaming and destroying one copy must reach neither the other copy nor the template, or
    // later requests would hand out damaged effects.
    qf::DestroyNow(*a.get());
    EXPECT_TRUE(b.alive());
    EXPECT_EQ(b.get()->childCount(), 1);
    EXPECT_TRUE(effects.GetEffectPre("paodan_effect").alive());

    // Empties the log so that the count below covers just these two misses, one line for each
    // lookup.
    log_->Clear();
    EXPECT_FALSE(effects.GetEffect("missing").alive());
    EXPECT_FALSE(effects.GetEffectPre("missing").alive());
    EXPECT_EQ(log_->Count("特效资源丢失"), 2u);
}

}  // namespace
