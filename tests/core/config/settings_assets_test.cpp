// Settings assets and their lookups, sprite atlases, effect templates and job-type icons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "combat/unit/register.h"
#include "core/config/character_mapping.h"
#include "core/config/config_manager.h"
#include "core/config/config_records.h"
#include "core/config/game_config.h"
#include "core/config/game_quillfray_config.h"
#include "core/config/job_quality_mapper.h"
#include "core/config/quillfray_config.h"
#include "core/media/effect_manager.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/currency_utils.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/world_modules.h"
#include "support/startup_test_support.h"

namespace {

// A resources folder written by the test.
class TempAssets {
public:
    // The process id separates test programs running at the same time, and the counter separates
    // folders within one program. Clearing the folder first removes what an earlier process with
    // the same id may have left behind.
    TempAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("qf_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() {
        // Passing ec makes a failed removal report through it instead of throwing; a filesystem
        // error leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Root() const { return root_.string(); }
    // Creates missing parent folders and replaces an existing file, so a test can overwrite an
    // asset that SetUp wrote. This changes the disk only: an asset already loaded stays in the
    // cache until Reload.
    void Write(const std::string& rel, const std::string& text) const {
        auto p = root_ / std::filesystem::u8path(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path root_;
};

std::string Rgba(float r, float g, float b, float a = 1) {
    return "[" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," + std::to_string(a) + "]";
}

// The fields argument is pasted in as raw JSON and must already be a complete value. No check is
// made here, which lets a test pass fields that do not suit the type.
std::string Settings(const std::string& type, const std::string& fields) {
    return "{\"type\":\"" + type + "\",\"fields\":" + fields + "}";
}

// Gives each test a reset world and a small set of settings files in a folder of its own. Nearly
// every entry is built to expose one lookup rule, such as duplicates that show which entry wins
// and references that lead nowhere. Tests add or replace files before the first load, or call
// Reload afterwards.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qf::ResetWorld();
        // The settings types are registered before any test loads a file, since the loader picks
        // the type from the "type" text in the JSON.
        RegisterGameSettings();
        // The root settings reach the other five through $asset references. MaterialConfig is not
        // among them.
        assets.Write("Configs/GameConfig.json",
                     Settings("GameConfig", R"({"groupConfig":{"$asset":"Configs/GroupConfig"},)"
                                            R"("economyConfig":{"$asset":"Configs/EconomyConfig"},)"
                                            R"("qualityConfig":{"$asset":"Configs/QualityConfig"},)"
                                            R"("aiConfig":{"$asset":"Configs/AIConfig"},)"
                                            R"("characterMapping":{"$asset":"Configs/CharacterMapping"}})"));
        // The second entry says group 0: the list is indexed by position, not by that field.
        assets.Write("Configs/GroupConfig.json",
                     Settings("GroupConfig", "{\"colorMapping\":[{\"group\":0,\"color\":" + Rgba(0, 0, 1) +
                                                 "},{\"group\":0,\"color\":" + Rgba(1, 0, 0) + "}]}"));
        assets.Write("Materials/Blue.json", R"({"type":"Material","shader":"unit"})");
        assets.Write("Materials/Red.json", R"({"type":"Material","shader":"unit"})");
        assets.Write("Configs/MaterialConfig.json",
                     Settings("MaterialConfig",
                              R"({"groupMaterials":[{"$asset":"Materials/Blue"},{"$asset":"Materials/Red"}]})"));
        // Both entries carry quality 2. Unlike the group colours, these are found by that field,
        // so the first colour must win and other qualities must miss.
        assets.Write("Configs/QualityConfig.json",
                     Settings("QualityConfig", "{\"qualityColors\":[{\"quality\":2,\"color\":" + Rgba(0.5f, 0, 1) +
                                                   "},{\"quality\":2,\"color\":" + Rgba(0, 1, 0) + "}]}"));
        assets.Write("Atlases/Common.json",
                     R"({"type":"SpriteAtlas","texture":"t.png","sprites":{"gold":[0,0,8,8],"gold_big":[8,0,8,8],)"
                     R"("diamond":[16,0,8,8],"diamond_second":[24,0,8,8]}})");
        // Gold (0) has both icons. Diamond (1) appears twice and has no big icon, which sets up
        // the fallback and the first-entry rule together.
        assets.Write(
            "Configs/EconomyConfig.json",
            Settings("EconomyConfig",
                     R"({"icons":[{"id":0,"smallIcon":{"atlas":{"$asset":"Atlases/Common"},"sprite":"gold"},)"
                     R"("bigIcon":{"atlas":{"$asset":"Atlases/Common"},"sprite":"gold_big"}},)"
                     R"({"id":1,"smallIcon":{"atlas":{"$asset":"Atlases/Common"},"sprite":"diamond"}},)"
                     R"({"id":1,"smallIcon":{"atlas":{"$asset":"Atlases/Common"},"sprite":"diamond_second"}}]})"));
        assets.Write("Configs/AIConfig.json",
                     Settings("AIConfig", R"({"combatAiModeItems":[{"combatMode":1,"soldierAI":{"$asset":"AI/Normal"}}]})"));
        assets.Write("AI/Normal.json", R"({"type":"BehaviourTree","root":{"node":"Succeed"}})");
        // Units/Infantry is named but has no template file, and the second Archer entry points to
        // a missing one. If a later entry won, the Archer lookup would fail.
        assets.Write(
            "Configs/CharacterMapping.json",
            Settings("CharacterMapping", R"({"prefabConfig":[{"type":"Infantry","prefab":"Units/Infantry"},)"
                              R"({"type":"Archer","prefab":"Units/Archer"},{"type":"Archer","prefab":"Units/Nope"}],)"
                              R"("heroPrefabConfig":[{"type":"Ostrel","prefab":"Units/Archer"}]})"));
        assets.Write("Units/Archer.json", R"({"type":"Template","root":{"name":"Archer"}})");
        QuillfrayConfig::Init(std::make_shared<GameQuillfrayConfig>());
    }
    void TearDown() override {
        // The hook is static state, so it is removed here to keep it from reaching the next test.
        QuillfrayConfig::Init(nullptr);
        qf::ResetWorld();
    }
    // A fresh resources root (an empty cache) with what SetUp wrote.
    void Reload() {
        // The old root ends before the new one is made. Plain assignment would construct the new
        // one first and destroy the old one after it, leaving the two scopes overlapping.
        root_.reset();
        root_ = std::make_unique<ScopedResourcesRoot>(assets.Root());
    }

    // Declared before root_, whose initializer calls assets.Root(). Destruction runs in reverse,
    // so the resources root is released before the folder is deleted.
    TempAssets assets;
    std::unique_ptr<ScopedResourcesRoot> root_ = std::make_unique<ScopedResourcesRoot>(assets.Root());
    qf::ScopedLogCapture log_;
};

TEST_F(SettingsTest, SideColoursAreIndexedByPositionAndAnUnknownSideIsAnError) {
    EXPECT_EQ(QuillfrayConfig::GetColor(0), qf::Color(0, 0, 1));
    EXPECT_EQ(QuillfrayConfig::GetColor(1), qf::Color(1, 0, 0));
    // Both ends of the range are checked: with two colours, 2 is the first index past the list.
    EXPECT_THROW(QuillfrayConfig::GetColor(2), qf::ArgumentError);
    EXPECT_THROW(QuillfrayConfig::GetColor(-1), qf::ArgumentError);
}

TEST_F(SettingsTest, SideMaterialsOutsideTheListAreNull) {
    ASSERT_NE(QuillfrayConfig::GetMaterial(0), nullptr);
    // The JSON holds no name, so the material takes it from its file, Materials/Blue.
    EXPECT_EQ(QuillfrayConfig::GetMaterial(0)->name(), "Blue");
    EXPECT_EQ(QuillfrayConfig::GetMaterial(1)->name(), "Red");
    // An index outside the list is a null result here, where GetColor throws for the same numbers.
    EXPECT_EQ(QuillfrayConfig::GetMaterial(-1), nullptr);
    EXPECT_EQ(QuillfrayConfig::GetMaterial(2), nullptr);
}

TEST_F(SettingsTest, TheHookMustBeInstalledFirst) {
    // Undoes the Init call of SetUp, leaving no hook behind the static functions.
    QuillfrayConfig::Init(nullptr);
    EXPECT_THROW(QuillfrayConfig::GetColor(0), qf::InvalidOperationError);
    EXPECT_THROW(QuillfrayConfig::GetMaterial(0), qf::InvalidOperationError);
}

TEST_F(SettingsTest, QualityColoursTakeTheFirstEntryAndMissBlack) {
    auto quality = ConfigManager::GameConfig()->qualityConfig;
    ASSERT_NE(quality, nullptr);
    qf::Color c;
    EXPECT_TRUE(quality->TryGetColor(Quality::Epic, c));
    EXPECT_EQ(c, qf::Color(0.5f, 0, 1));
    // Set to white first, so that finding black afterwards proves the failed lookup wrote it.
    c = qf::Color::white();
    EXPECT_FALSE(quality->TryGetColor(Quality::Legend, c));
    EXPECT_EQ(c, qf::Color::black());

    // As a screen colours a soldier's name: with the record's 32-bit quality field.
    struct Case {
        int32_t quality;
        bool found;
        qf::Color color;
    };
    const Case cases[] = {
        {2, true, qf::Color(0.5f, 0, 1)}, {3, false, qf::Color::black()},         {-1, false, qf::Color::black()},
        {5, false, qf::Color::black()},   {INT32_MAX, false, qf::Color::black()},
    };
    for (const Case& k : cases) {
        SoldierData row;
        // The record's plain integer goes in without a cast. Numbers that are no Quality value,
        // such as -1, 5 and INT32_MAX, must miss like an absent entry.
        row.quality = k.quality;
        c = qf::Color::white();
        EXPECT_EQ(quality->TryGetColor(row.quality, c), k.found) << k.quality;
        EXPECT_EQ(c, k.color) << k.quality;
    }
}

TEST_F(SettingsTest, CurrencyIconsFallBackToTheSmallIcon) {
    auto economy = ConfigManager::GameConfig()->economyConfig;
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
        // For Diamond with big set, the search stops at the first entry with id 1, finds no big
        // icon there and returns its small one, "diamond", never "diamond_second".
        const qf::Sprite* icon = economy->GetIcon(c.id, c.big);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->name, c.sprite);
    }
    // A currency without an entry gives null and not an error.
    EXPECT_EQ(economy->GetIcon(static_cast<CurrencyId>(7), false), nullptr);
    // The record stores the enum number, in which Diamond is 1. The item table's id for Diamond is
    // "3", so the two must not be mixed.
    EXPECT_EQ(CurrencyUtils::Id(Currency{1, 50}), CurrencyId::Diamond);
}

TEST_F(SettingsTest, TemplatePathsAreKeptForLaterAndMissingAssetsGiveNothing) {
    ASSERT_NE(ConfigManager::AiConfig()->combatAiModeItems.at(0).soldierAI, nullptr);
    EXPECT_EQ(ConfigManager::AiConfig()->combatAiModeItems.at(0).soldierAI->path(), "AI/Normal");
    // The unit template does not exist here: the mapping still loads, the path is resolved when asked for.
    EXPECT_EQ(ConfigManager::CharacterMapping()->prefabConfig.at(0).prefab, "Units/Infantry");

    // Templates resolve when asked for: the first entry of a kind wins; a kind without an entry and a path without a
    // template are errors naming them.
    ASSERT_NE(CharacterMapping::GetCharacterPrefab(DrawItem::Archer), nullptr);
    EXPECT_EQ(CharacterMapping::GetCharacterPrefab(DrawItem::Archer)->path(), "Units/Archer");
    // Heroes are looked up in heroPrefabConfig, a list separate from the one for unit kinds; both
    // may name the same template.
    EXPECT_EQ(CharacterMapping::GetCharacterPrefab(HeroItem::Ostrel)->path(), "Units/Archer");
    // The entry exists but its file does not, so the message must give the path. The next block
    // has no entry at all, so there the message must give the kind.
    try {
        CharacterMapping::GetCharacterPrefab(DrawItem::Infantry);
        ADD_FAILURE() << "a path without a template";
    } catch (const qf::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("Units/Infantry"), std::string::npos) << e.what();
    }
    try {
        CharacterMapping::GetCharacterPrefab(DrawItem::Rocket);
        ADD_FAILURE() << "a kind without an entry";
    } catch (const qf::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("Rocket"), std::string::npos) << e.what();
    }
    EXPECT_THROW(CharacterMapping::GetCharacterPrefab(HeroItem::Brannoc), qf::KeyNotFoundError);

    // Deleting the files is not enough, because the settings loaded above are still cached; the
    // Reload below makes the loss visible.
    std::filesystem::remove(std::filesystem::path(assets.Root()) / "Configs/GameConfig.json");
    std::filesystem::remove(std::filesystem::path(assets.Root()) / "Configs/MaterialConfig.json");
    Reload();
    // The root settings themselves come back as null when missing, while the calls that need
    // something inside them throw.
    EXPECT_EQ(ConfigManager::GameConfig(), nullptr);
    EXPECT_THROW(ConfigManager::AiConfig(), qf::MissingReferenceError);
    EXPECT_THROW(QuillfrayConfig::GetColor(0), qf::MissingReferenceError);
    EXPECT_THROW(QuillfrayConfig::GetMaterial(0), qf::MissingReferenceError);
}

TEST_F(SettingsTest, ABrokenAssetNamesItsPath) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"wrong field type", Settings("GroupConfig", R"({"colorMapping":[{"group":"one"}]})")},
        {"unknown field", Settings("GroupConfig", R"({"colours":[]})")},
        {"not JSON", "{not json"},
        {"missing referenced asset", Settings("GroupConfig", R"({"colorMapping":[]})")},
    };
    // The last case replaces GameConfig.json and nothing restores it, so it has to stay last: a
    // case after it would fail on the broken reference instead of on its own text.
    for (const Case& c : cases) {
        // Wrapped in std::string because comparing two const char* values would compare addresses.
        if (std::string(c.what) == "missing referenced asset") {
            assets.Write("Configs/GameConfig.json",
                         Settings("GameConfig", R"({"groupConfig":{"$asset":"Configs/Nope"}})"));
        }
        assets.Write("Configs/GroupConfig.json", c.text);
        // Drops the cached assets so that the text just written is what the next call parses.
        Reload();
        try {
            QuillfrayConfig::GetColor(0);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const qf::JsonError& e) {
            // Checks for the folder part only, since the file at fault differs: GroupConfig in the
            // first three cases, the missing Configs/Nope in the last.
            EXPECT_NE(std::string(e.what()).find("Configs/"), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(SettingsTest, ShippedAssetsCoverBothSidesEveryCurrencyAndEveryQuality) {
    RegisterCombatComponents();  // the shipped AI settings name trees built from the combat tasks
    // Takes over from the temporary folder until the end of the test, and goes out of scope before
    // the fixture's own root.
    ScopedResourcesRoot shipped(ShippedAssets());
    for (int side : {0, 1}) {
        EXPECT_NO_THROW(QuillfrayConfig::GetColor(side));
        EXPECT_NE(QuillfrayConfig::GetMaterial(side), nullptr);
    }
    auto game = ConfigManager::GameConfig();
    ASSERT_NE(game, nullptr);
    for (CurrencyId id : {CurrencyId::Gold, CurrencyId::Diamond})
        for (bool big : {false, true}) EXPECT_NE(game->economyConfig->GetIcon(id, big), nullptr);
    qf::Color c;
    // Goes through the enum's own value list, so a Quality value added later fails here until the
    // shipped colours include it.
    for (Quality q : qf::EnumInfo<Quality>::Values()) EXPECT_TRUE(game->qualityConfig->TryGetColor(q, c));
    EXPECT_FALSE(ConfigManager::CharacterMapping()->prefabConfig.empty());
    EXPECT_FALSE(ConfigManager::AiConfig()->combatAiModeItems.empty());
    // SetUp has already registered the settings; after this second call the factory settings must
    // still load.
    RegisterGameSettings();
    EXPECT_NE(qf::Resources::Load<CharacterFactoryConfig>("Configs/CharacterFactoryConfig"), nullptr);
}

// ---- sprites ----

TEST_F(SettingsTest, SpriteLookupsByAtlasAndName) {
    assets.Write(
        "SpriteMapping.json",
        Settings("SpriteMapping", R"({"SpriteAtlas":[{"$asset":"Atlases/Card"},{"$asset":"Atlases/Common"}]})"));
    assets.Write("Atlases/Card.json",
                 R"({"type":"SpriteAtlas","texture":"c.png","sprites":{"job_1":[0,0,8,8],"job_2":[8,0,8,8]}})");
    SpriteAtlasManager& sprites = SpriteAtlasManager::Instance();
    // Reads SpriteMapping.json, so the mapping and the Card atlas have to be written before this
    // call.
    sprites.Initialize();
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Info, "图集资源加载成功"));
    EXPECT_EQ(sprites.GetSpriteAtlas().size(), 2u);
    ASSERT_NE(sprites.GetSprite("Card", "job_2"), nullptr);
    EXPECT_EQ(sprites.GetSprite("Card", "job_2")->name, "job_2");
    // The sprite gold exists in Common, but the search does not go beyond the atlas that was
    // named.
    EXPECT_EQ(sprites.GetSprite("Card", "gold"), nullptr);
    EXPECT_EQ(sprites.GetSprite("Nope", "gold"), nullptr);
    EXPECT_EQ(sprites.GetSpriteAtlas("Nope"), nullptr);

    // Starts with one null entry to tell replacing from appending: a size of 2 after the call
    // means the null is gone.
    std::vector<const qf::Sprite*> list{nullptr};
    EXPECT_EQ(sprites.GetSprites("Card", list), 2);
    EXPECT_EQ(list.size(), 2u);  // replaced
    // Filling a list from an unknown atlas throws, although GetSprite and GetSpriteAtlas return
    // null for one.
    EXPECT_THROW(sprites.GetSprites("Nope", list), qf::KeyNotFoundError);
    std::vector<const qf::Sprite*> all{nullptr};
    // The result counts the sprites added, 2 from Card and 4 from Common, and leaves out the null
    // already in the list.
    EXPECT_EQ(sprites.GetSprites(all), 6);
    ASSERT_EQ(all.size(), 7u);  // appended after what the list held, atlas by atlas
    // Index 0 is still the null, so Card fills 1 and 2, and Common starts at 3.
    EXPECT_EQ(all[1]->atlas, sprites.GetSpriteAtlas("Card").get());
    EXPECT_EQ(all[3]->atlas, sprites.GetSpriteAtlas("Common").get());

    // Job icons come from the Card atlas under the name job_ plus the job's number, so Range (2)
    // gives job_2.
    EXPECT_EQ(JobTypeMapper::GetIcon(JobType::Range), sprites.GetSprite("Card", "job_2"));
    EXPECT_EQ(JobTypeMapper::GetIcon(1), sprites.GetSprite("Card", "job_1"));
    // This atlas holds only job_1 and job_2, so the icon of another job is null.
    EXPECT_EQ(JobTypeMapper::GetIcon(JobType::Auxiliary), nullptr);
}

TEST_F(SettingsTest, AnAtlasListedTwiceIsAFault) {
    assets.Write(
        "SpriteMapping.json",
        Settings("SpriteMapping", R"({"SpriteAtlas":[{"$asset":"Atlases/Common"},{"$asset":"Atlases/Common"}]})"));
    EXPECT_THROW(SpriteAtlasManager::Instance().Initialize(), qf::ConfigError);
    // The duplicate stops the setup before the success message is logged.
    EXPECT_FALSE(log_->Contains("图集资源加载成功"));
}

TEST_F(SettingsTest, ShippedSpriteMappingHoldsTheAtlasesTheItemTableNames) {
    ScopedResourcesRoot shipped(ShippedAssets());
    SpriteAtlasManager& sprites = SpriteAtlasManager::Instance();
    sprites.Initialize();
    for (const char* atlas : {"Common", "Card", "HeroView", "Map"}) EXPECT_NE(sprites.GetSpriteAtlas(atlas), nullptr);
    for (int j = 1; j <= 4; ++j) EXPECT_NE(JobTypeMapper::GetIcon(j), nullptr) << j;
    EXPECT_NE(sprites.GetSprite("Card", "card_infantry"), nullptr);
    // Every icon of the shipped item table and of the test data's item table is found.
    for (const std::string& table : {std::string(QF_SOURCE_DIR) + "/data/Configs/实体物件表.json",
                                     std::string(QF_TEST_FIXTURES) + "/data/Configs/实体物件表.json"}) {
        // The table's file name is not ASCII, so it goes through u8path to be read as UTF-8 on
        // each platform.
        std::ifstream in(std::filesystem::u8path(table), std::ios::binary);
        ASSERT_TRUE(in) << table;
        // The extra parentheses around the first argument are needed: without them the line would
        // declare a function.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const qf::Json rows = qf::ParseJson(text);
        for (const auto& [key, row] : rows.items()) {
            const std::string atlas = row.at("iconAtlas").get<std::string>();
            const std::string icon = row.at("iconName").get<std::string>();
            EXPECT_NE(sprites.GetSprite(atlas, icon), nullptr)
                << table << ": item " << key << " " << atlas << "/" << icon;
        }
    }
}

// ---- effects ----

TEST_F(SettingsTest, EffectsRegisterWhenTheManagerStartsAndTheLaterDuplicateWins) {
    // Both files have a root named boom, and the child's name tells which of them was kept.
    // Effects are keyed by the root object's name, not by the file name.
    assets.Write("Effects/a_first.json", R"({"type":"Template","root":{"name":"boom","children":[{"name":"old"}]}})");
    assets.Write("Effects/b_second.json", R"({"type":"Template","root":{"name":"boom","children":[{"name":"new"}]}})");
    // Lies in a subfolder and must be registered as well, under paodan_effect.
    assets.Write("Effects/Sub/paodan.json", R"({"type":"Template","root":{"name":"paodan_effect"}})");
    EffectManager& effects = EffectManager::Instance();
    effects.Initialize();
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Info, "特效管理器初始化成功"));
    EXPECT_FALSE(effects.GetEffect("boom").alive());  // not started yet: nothing registered
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Error, "特效资源丢失"));

    // The manager starts during this frame, and only then are the templates registered.
    qf::Engine::Step(1.0 / 60);
    auto names = effects.GetEffectRegister();
    // Sorted because the order of registered names is not part of what is checked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"boom", "paodan_effect"}));
    qf::Ref<qf::Object> copy = effects.GetEffect("boom");
    ASSERT_TRUE(copy.alive());
    ASSERT_EQ(copy.get()->childCount(), 1);
    EXPECT_EQ(copy.get()->GetChild(0).name(), "new");
    // GetEffectPre returns the template itself, whose path confirms that b_second replaced
    // a_first.
    EXPECT_EQ(effects.GetEffectPre("boom")->path(), "Effects/b_second");
}

TEST_F(SettingsTest, EffectCopiesAreIndependentAndUnknownNamesLogAnError) {
    assets.Write("Effects/paodan.json",
                 R"({"type":"Template","root":{"name":"paodan_effect","children":[{"name":"flash"}]}})");
    EffectManager& effects = EffectManager::Instance();
    // Instance() comes before the step so that the manager exists to be started in this frame. No
    // Initialize call is needed for the effects to register.
    qf::Engine::Step(1.0 / 60);
    qf::Ref<qf::Object> a = effects.GetEffect("paodan_effect");
    qf::Ref<qf::Object> b = effects.GetEffect("paodan_effect");
    ASSERT_TRUE(a.alive());
    ASSERT_TRUE(b.alive());
    EXPECT_NE(a.get(), b.get());
    // Renaming the child of one copy must leave the other's child as flash, so the copies share no
    // objects.
    a.get()->GetChild(0).SetName("moved");
    EXPECT_EQ(b.get()->GetChild(0).name(), "flash");
    // Destroying a copy must affect neither the other copy nor the registered template.
    qf::DestroyNow(*a.get());
    EXPECT_TRUE(b.alive());
    EXPECT_NE(effects.GetEffectPre("paodan_effect"), nullptr);

    // Clears what was logged so far, so the count of 2 below comes from the two failed calls
    // alone.
    log_->Clear();
    EXPECT_FALSE(effects.GetEffect("missing").alive());
    EXPECT_EQ(effects.GetEffectPre("missing"), nullptr);
    EXPECT_EQ(log_->Count("特效资源丢失"), 2u);
}

TEST_F(SettingsTest, ShippedEffectsHoldTheProjectileExplosion) {
    // The shipped effects carry particles and end themselves with a combat component, as the game registers them.
    qf::InstallWorldModules();
    // Done before the shipped templates are loaded, because they name these component types.
    RegisterCombatComponents();
    ScopedResourcesRoot shipped(ShippedAssets());
    EffectManager& effects = EffectManager::Instance();
    qf::Engine::Step(1.0 / 60);
    EXPECT_TRUE(effects.GetEffect("paodan_effect").alive());
}

}  // namespace
