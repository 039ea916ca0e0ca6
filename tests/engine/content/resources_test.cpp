// Resources by path and folder, asset kinds, settings, templates with $ref/$asset, and load errors.
#include "engine/content/resources.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "support/recorder.h"

using qf::test::Journal;
using Strings = std::vector<std::string>;

namespace {

// A component with a single field, small enough for the tests to use as the target of references
// and as the type named in broken template texts.
struct Weapon : qf::Component {
    int damage = 0;
    template <class V>
    void Describe(V& v) {
        // The string is the key looked up in the asset's "fields" object. A template that writes
        // "dmg" instead is refused with "Weapon has no field 'dmg'", so renaming a key here breaks
        // the fixture assets that use it.
        v("damage", damage);
    }
};

// A plain struct, not a component. Its own Describe lets it be nested as a field of UnitBrain, and
// the reference inside it is resolved like one at the top level.
struct Stats {
    int armor = 0;
    qf::Ref<qf::Object> owner;
    template <class V>
    void Describe(V& v) {
        v("armor", armor);
        v("owner", owner);
    }
};

// Gathers the kinds of field a template can fill: numbers, text, a vector, a colour, references to
// an object and to a component, a list of references, a shared asset and a nested struct. A new
// kind of field can be covered by adding a member and its line in Describe.
struct UnitBrain : qf::Component {
    float speed = 0;
    int hp = 0;
    std::string title;
    qf::Vector3 offset;
    qf::Color tint;
    qf::Ref<qf::Object> body;
    qf::Ref<Weapon> weapon;
    std::vector<qf::Ref<qf::Object>> parts;
    std::shared_ptr<const qf::Material> skin;
    Stats stats;
    // What the creation callback saw: fields and references are in place before it runs.
    bool sawWeapon = false;
    // The alive() test comes first so that damage is read only through a live reference. The 7 has
    // to come from the asset: had the weapon's fields not been filled yet, damage would still be 0
    // and the flag would stay false.
    void OnCreate() override { sawWeapon = weapon.alive() && weapon->damage == 7; }
    template <class V>
    void Describe(V& v) {
        v("speed", speed);
        v("hp", hp);
        v("title", title);
        v("offset", offset);
        v("tint", tint);
        v("body", body);
        v("weapon", weapon);
        v("parts", parts);
        v("skin", skin);
        v("stats", stats);
    }
};

// A settings asset whose two callbacks write to the shared journal, so that a test can count how
// often it was enabled and disabled rather than only see that it loaded.
struct GameConfig : qf::Settings {
    int startGold = 0;
    std::shared_ptr<const qf::Template> prefab;
    std::vector<std::string> names;
    void OnEnabled() override { Journal().push_back("config enabled"); }
    void OnDisabled() override { Journal().push_back("config disabled"); }
    template <class V>
    void Describe(V& v) {
        v("startGold", startGold);
        v("prefab", prefab);
        v("names", names);
    }
};

class ResourcesTest : public ::testing::Test {
protected:
    // The journal is cleared because it is shared between tests. The types are registered before
    // any load, since a template naming an unregistered component type fails with "unknown
    // component type".
    void SetUp() override {
        Journal().clear();
        qf::Components::Register<Weapon>();
        qf::Components::Register<UnitBrain>();
        qf::Resources::RegisterSettings<GameConfig>("GameConfig");
        // Asset paths in the tests are relative to this folder and carry no file extension.
        qf::Resources::SetRoot(std::string(QF_TEST_FIXTURES) + "/engine_assets");
    }
    // The root is static state that outlives the fixture, so it is put back here; otherwise tests
    // running later in the same process would look for their assets among the fixtures.
    void TearDown() override { qf::Resources::SetRoot("assets"); }
    qf::TestWorld world;
    qf::ScopedLogCapture log;
};

TEST_F(ResourcesTest, LoadByPathGivesNullForMissingOrOtherKind) {
    auto gray = qf::Resources::Load<qf::Material>("Materials/Gray");
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->name(), "Gray");
    EXPECT_EQ(gray->shader(), "ui/gray");
    EXPECT_FLOAT_EQ(gray->GetFloat("_Radius"), 0.5f);
    EXPECT_EQ(gray->GetColor("_BaseColor"), qf::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(gray->GetTexture("_MainTex"), "Textures/white.png");
    // Comparing shared pointers compares addresses, so this holds only if both loads gave the very
    // same object, not two equal ones.
    EXPECT_EQ(qf::Resources::Load<qf::Material>("Materials/Gray"), gray) << "cached";
    auto copy = gray->Copy();
    copy->SetFloat("_Radius", 2);
    EXPECT_FLOAT_EQ(gray->GetFloat("_Radius"), 0.5f) << "a copy never changes the shared asset";

    EXPECT_EQ(qf::Resources::Load<qf::Material>("Materials/Missing"), nullptr);
    // The asset exists, as the load above showed, so the null here comes from the kind not
    // matching and not from a missing file.
    EXPECT_EQ(qf::Resources::Load<qf::Template>("Materials/Gray"), nullptr) << "another kind";
    EXPECT_NE(qf::Resources::Load<qf::Template>("Levels/Obstacles/锯子"), nullptr);

    auto atlas = qf::Resources::Load<qf::SpriteAtlas>("Atlases/Card");
    ASSERT_TRUE(atlas);
    // ASSERT ends the test on failure, which keeps the next line from reading through a null
    // sprite.
    ASSERT_NE(atlas->GetSprite("hero_2"), nullptr);
    EXPECT_EQ(atlas->GetSprite("hero_2")->rect, qf::Rect(64, 0, 64, 64));
    EXPECT_EQ(atlas->GetSprite("nope"), nullptr);
    auto clip = qf::Resources::Load<qf::AudioClip>("Audio/click");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

// A path is judged by how it is written, not by where it would end up:
// "Materials/../Materials/Gray" names an asset that does exist, yet it counts as absent.
// Backslashes and doubled slashes are refused in the same way.
TEST_F(ResourcesTest, PathsLeavingTheAssetsRootCountAsAbsent) {
    for (const char* p : {"../engine_assets/Materials/Gray", "/etc/passwd", "Materials/../Materials/Gray",
                          "Materials//Gray", "Materials\\Gray", ""}) {
        EXPECT_EQ(qf::Resources::LoadAsset(p), nullptr) << p;
    }
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "resource path outside the assets folder: /etc/passwd"));
    // Folder lookups obey the same rule, but answer with an empty list instead of null.
    EXPECT_TRUE(qf::Resources::LoadAll<qf::Template>("../engine_assets").empty());
}

// The order compares characters by their code, so upper case comes before lower case: in
// "Effects/Sub/c" the 'S' (83) sorts ahead of the 'a' (97) in "Effects/a". An order that ignored
// case would put "Effects/a" first.
TEST_F(ResourcesTest, LoadAllIsSortedByRelativePathAndFiltersByKind) {
    auto effects = qf::Resources::LoadAll<qf::Template>("Effects");
    Strings paths;
    for (auto& t : effects) paths.push_back(t->path());
    EXPECT_EQ(paths, (Strings{"Effects/Sub/c", "Effects/a", "Effects/z"}));
    // The trailing slash is accepted. The folder also holds the three templates listed above, and
    // the kind asked for leaves just the one material.
    auto mats = qf::Resources::LoadAll<qf::Material>("Effects/");
    ASSERT_EQ(mats.size(), 1u);
    EXPECT_EQ(mats[0]->shader(), "a") << "a leading byte-order mark is skipped";
    EXPECT_TRUE(qf::Resources::LoadAll<qf::Template>("NoSuchFolder").empty());
}

TEST_F(ResourcesTest, SettingsAreEnabledOnFirstLoadAndDisabledOnReset) {
    auto config = qf::Resources::Load<GameConfig>("Configs/GameConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->startGold, 100);
    EXPECT_EQ(config->names, (Strings{"a", "b"}));
    ASSERT_TRUE(config->prefab);
    EXPECT_EQ(config->prefab->rootName(), "Soldier");
    // The second load finds the settings already enabled, so the journal still has one entry.
    qf::Resources::Load<GameConfig>("Configs/GameConfig");
    EXPECT_EQ(Journal(), (Strings{"config enabled"}));
    // The reset disables the settings although config still points at them, so OnDisabled does not
    // wait for the last reference to go.
    qf::ResetWorld();
    EXPECT_EQ(Journal(), (Strings{"config enabled", "config disabled"}));
}

// Makes two copies of one template and a third from a live object, then checks that references
// inside a copy lead to that copy's own tree while assets stay shared between them.
TEST_F(ResourcesTest, TemplateInstantiateBuildsTheTreeAndResolvesReferences) {
    auto tpl = qf::Resources::Load<qf::Template>("Units/Soldier");
    ASSERT_TRUE(tpl);
    qf::Object& a = qf::Instantiate(*tpl);
    // The position and rotation given here replace those of the template's root, whereas the first
    // copy keeps the template's turn of 90 degrees about y.
    qf::Object& b = qf::Instantiate(*tpl, qf::Vector3(0, 0, 9), qf::Quaternion::identity());
    EXPECT_EQ(a.name(), "Soldier(Clone)");
    EXPECT_EQ(a.tag(), "Player");
    EXPECT_EQ(a.layer(), 3);
    // An angle read back from a rotation carries rounding, hence the tolerance of 0.001 instead of
    // an exact comparison.
    EXPECT_NEAR(a.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(b.position(), qf::Vector3(0, 0, 9));
    auto* brain = a.Get<UnitBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_FLOAT_EQ(brain->speed, 2.5f);
    EXPECT_EQ(brain->hp, 30);
    EXPECT_EQ(brain->title, "步兵");
    EXPECT_EQ(brain->offset, qf::Vector3(0, 1, 0));
    EXPECT_EQ(brain->tint, qf::Color(1, 0, 0, 1));
    // The path starts below the object it is called on, so the root's own name is not part of it.
    // Inactive objects are found too, as the next check needs.
    qf::Object* body = a.Find("Model/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->activeOwn());
    EXPECT_EQ(brain->body.get(), body) << "$ref points into this copy";
    EXPECT_EQ(brain->weapon.get(), body->Get<Weapon>());
    EXPECT_FALSE(brain->weapon->enabled());
    EXPECT_TRUE(brain->sawWeapon) << "references resolve before OnCreate";
    EXPECT_EQ(brain->parts.size(), 2u);
    // A reference may lead back to the root of the copy itself, here from a component sitting on
    // that root.
    EXPECT_EQ(brain->parts[0].get(), &a);
    EXPECT_EQ(brain->parts[1].get(), a.Find("Model"));
    EXPECT_EQ(brain->stats.armor, 4);
    EXPECT_EQ(brain->stats.owner.get(), a.Find("Model"));
    EXPECT_EQ(brain->skin, qf::Resources::Load<qf::Material>("Materials/Gray")) << "$asset is the shared asset";
    EXPECT_NE(b.Get<UnitBrain>()->body.get(), body) << "each copy has its own tree";

    // A live copy of a template instance remaps too.
    qf::Object& c = qf::Instantiate(a);
    EXPECT_EQ(c.Get<UnitBrain>()->body.get(), c.Find("Model/Body"));
}

// Registering a scene asset already reads it: the execution order it lists is in force before the
// scene is loaded, and a missing asset throws at registration, not at the load.
TEST_F(ResourcesTest, SceneAssetsBuildTheirRootsWithTheSceneLoadRules) {
    qf::RegisterSceneAsset("Battle", "Scenes/Battle");
    EXPECT_EQ(qf::ExecutionOrder::Get("Weapon"), -50);
    qf::Scenes::LoadNow("Battle");
    EXPECT_TRUE(log->Contains(qf::LogLevel::Info, "scene loaded: Battle"));
    qf::Object* camera = qf::Object::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name(), "Main Camera");
    qf::Object* armory = qf::Object::FindNamed("Armory");
    ASSERT_NE(armory, nullptr);
    auto* brain = armory->Get<UnitBrain>();
    ASSERT_NE(brain, nullptr);
    // The weapon sits on another object of the scene, so that object and its fields had to be
    // ready before this brain's OnCreate ran.
    EXPECT_TRUE(brain->sawWeapon);
    EXPECT_EQ(brain->weapon.get(), armory->Find("Rack")->Get<Weapon>());
    EXPECT_THROW(qf::RegisterSceneAsset("None", "Scenes/None"), qf::KeyNotFoundError);
    // Scene names and the order table are static, so both are cleaned up to keep "Battle" and the
    // -50 for Weapon out of later tests.
    qf::Scenes::Unregister("Battle");
    qf::ExecutionOrder::Clear();
}

// Values are checked strictly and never bent to fit: 1.5 for an integer is not cut to 1, the text
// "5" is not read as a number, and layer 40 lies outside 0..31. Faults found while resolving
// references and assets must arrive as JsonError too, since no other exception type is caught
// here.
TEST_F(ResourcesTest, MalformedAssetsAreLoadErrorsNamingTheFault) {
    // A text to load and a fragment its error message has to contain. The row with "type" given
    // twice asks just for the path "Broken", so the wording of that message is left open.
    struct Case {
        const char* text;
        const char* part;
    } cases[] = {
        {"{\"type\": \"Template\"}", "needs a \"root\""},
        {"{\"type\": \"Nope\"}", "unknown asset type \"Nope\""},
        {"[1, 2]", "expected an object with a \"type\""},
        {"{\"type\": \"Template\", \"root\": {\"components\": [{\"type\": \"Ghost\"}]}}",
         "unknown component type \"Ghost\""},
        {"{\"type\": \"Template\", \"root\": {\"components\": [{\"type\": \"Weapon\", \"fields\": {\"dmg\": 1}}]}}",
         "Weapon has no field 'dmg'"},
        {"{\"type\": \"Template\", \"root\": {\"components\": [{\"type\": \"Weapon\", \"fields\": {\"damage\": "
         "1.5}}]}}",
         "expected integer"},
        {"{\"type\": \"Template\", \"root\": {\"components\": [{\"type\": \"UnitBrain\", \"fields\": "
         "{\"body\": {\"$ref\": \"Nowhere\"}}}]}}",
         "no object at \"Nowhere\""},
        {"{\"type\": \"Template\", \"root\": {\"components\": [{\"type\": \"UnitBrain\", \"fields\": "
         "{\"skin\": {\"$asset\": \"Materials/None\"}}}]}}",
         "no asset of the right kind at \"Materials/None\""},
        {"{\"type\": \"Template\", \"root\": {\"name\": \"A\", \"colour\": 1}}", "unknown member 'colour'"},
        {"{\"type\": \"Template\", \"root\": {\"layer\": 40}}", "expected a layer 0..31"},
        {"{\"type\": \"GameConfig\", \"fields\": {\"startGold\": \"5\"}}", "expected integer"},
        {"{\"type\": \"Template\", \"type\": \"Material\"}", "Broken"},
        {"{\"type\": \"Scene\", \"objects\": [{\"components\": [{\"type\": \"Ghost\"}]}]}",
         "unknown component type \"Ghost\""},
        {"{\"type\": \"Scene\", \"executionOrder\": {\"A\": 1.5}}", "expected integer"},
    };
    for (auto& c : cases) {
        try {
            qf::Resources::FromText(c.text, "Broken");
            // Reports the accepted text without ending the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const qf::JsonError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.part), std::string::npos) << what;
            // Searching backwards from position 0 can match at index 0 only, which makes this a
            // starts-with test.
            EXPECT_EQ(what.rfind("Broken", 0), 0u) << "the message starts with the asset path: " << what;
        }
    }
}

}  // namespace

namespace {

// A component whose declared type name differs from its class name.
struct DeclaredNameBrain : qf::Component {
    // Registration uses this name in place of the class name, so assets must write "Brain"; the
    // class name is then unknown to the lookup.
    static constexpr std::string_view kTypeName = "Brain";
    int level = 0;
    template <class V>
    void Describe(V& v) {
        v("level", level);
    }
};

TEST_F(ResourcesTest, ComponentsRegisterUnderTheirDeclaredTypeName) {
    qf::Components::Register<DeclaredNameBrain>();
    EXPECT_NE(qf::Components::Find("Brain"), nullptr);
    EXPECT_EQ(qf::Components::Find("DeclaredNameBrain"), nullptr);
    // FromText hands back an asset of whatever kind the text declares, so the cast is needed to
    // reach the template and gives null for another kind. The last argument stands in for the path
    // of a file.
    auto t = std::dynamic_pointer_cast<const qf::Template>(qf::Resources::FromText(
        R"({"type": "Template", "root": {"name": "U", "components": [{"type": "Brain", "fields": {"level": 3}}],
            "children": [{"name": "Eye", "components": [{"type": "Weapon", "fields": {"damage": 1}}]}]}})",
        "Inline/Brain"));
    ASSERT_TRUE(t);
    qf::Object& copy = qf::Instantiate(*t);
    auto* brain = copy.Get<DeclaredNameBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->typeName(), "Brain") << "the same name the template and $ref use";
    EXPECT_EQ(brain->level, 3);
}

}  // namespace
