// Registered top-level asset kinds (naming, caching, self-loading), the safe file-path resolver and texture
// objects in material slots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/errors.h"
#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/render/texture.h"

namespace fs = std::filesystem;

namespace {

// {"type": "Chain", "next": path or null}: loads the next asset while it is read.
struct ChainAsset : qf::Asset {
    // Stays null when the document has no "next" or a null one. The shared pointer keeps the rest
    // of the chain alive.
    std::shared_ptr<const qf::Asset> next;
};

// Gives each test its own temporary folder as the resource root and a registered "Chain" kind
// whose loader calls back into the resource system.
class AssetKinds : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qf_kinds_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of a string,
        // not a literal.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        qf::Resources::SetRoot(root_.string());
        qf::Resources::RegisterKind("Chain", [](const qf::Json& doc, const std::string& path) {
            auto a = std::make_shared<ChainAsset>();
            if (doc.contains("next") && doc["next"].is_string()) {
                // This load runs while the outer asset is still being read, which is how a file
                // can come to request itself.
                a->next = qf::Resources::LoadAsset(doc["next"].get<std::string>());
                if (!a->next) throw qf::JsonError(path + ".next: no asset");
            }
            return std::shared_ptr<qf::Asset>(a);
        });
    }
    void TearDown() override {
        // The root is global state, so it is put back before the folder it points to disappears.
        qf::Resources::SetRoot("assets");
        fs::remove_all(root_);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(root_ / rel) << text;
    }
    qf::TestWorld world;
    fs::path root_;
};

TEST_F(AssetKinds, ARegisteredKindIsNamedCachedAndMayLoadOthers) {
    Write("Fx/Tail.json", R"({"type": "Chain"})");
    Write("Fx/Head.json", R"({"type": "Chain", "next": "Fx/Tail"})");
    auto head = qf::Resources::Load<ChainAsset>("Fx/Head");
    ASSERT_TRUE(head);
    // The name is the last part of the path without folder or extension; the kind is the
    // registered string.
    EXPECT_EQ(head->name(), "Head");
    EXPECT_EQ(head->kind(), "Chain");
    EXPECT_EQ(head->next, qf::Resources::LoadAsset("Fx/Tail")) << "the loaded asset is the cached one";
    EXPECT_EQ(qf::Resources::Load<ChainAsset>("Fx/Head"), head);
    // The name is refused at registration, so the factory given here does not run.
    EXPECT_THROW(qf::Resources::RegisterKind("Material", [](const qf::Json&, const std::string&) {
                     return std::shared_ptr<qf::Asset>();
                 }),
                 qf::ArgumentError);
}

TEST_F(AssetKinds, APathThatLoadsItselfIsALoadError) {
    Write("Loop/A.json", R"({"type": "Chain", "next": "Loop/B"})");
    Write("Loop/B.json", R"({"type": "Chain", "next": "Loop/A"})");
    try {
        // Loading A asks for B, and B asks for A again while A is unfinished. That third request
        // throws, and the message has to pass through both outer loads unchanged, with the whole
        // route in it.
        qf::Resources::LoadAsset("Loop/A");
        FAIL() << "expected a JsonError";
    } catch (const qf::JsonError& e) {
        EXPECT_STREQ(e.what(), "Loop/A: loads itself (Loop/A -> Loop/B -> Loop/A)");
    }
    // Nothing half-loaded stays behind: once the cycle is broken both load.
    Write("Loop/B.json", R"({"type": "Chain"})");
    EXPECT_TRUE(qf::Resources::LoadAsset("Loop/A"));
}

TEST_F(AssetKinds, FilePathsFollowTheResourcePathRules) {
    // Two dots are refused only as a whole path part, so "a..b.png" passes while
    // "Textures/../../x" does not. Empty parts, a trailing slash, absolute paths and drive paths
    // with backslashes yield no value.
    struct Case {
        const char* rel;
        bool ok;
    } cases[] = {{"Textures/Card.png", true}, {"a..b.png", true},   {"", false},        {"/etc/passwd", false},
                 {"../secret.png", false},    {"Textures/../../x", false}, {"Textures//x.png", false},
                 {"Textures/", false},        {"C:\\x.png", false}};
    for (const Case& c : cases) {
        // None of these files is written, so a value means the path is well formed, not that the
        // file exists.
        auto p = qf::Resources::FilePath(c.rel);
        EXPECT_EQ(p.has_value(), c.ok) << c.rel;
        if (p) {
            EXPECT_EQ(*p, root_ / c.rel);
        }
    }
}

TEST_F(AssetKinds, MaterialSlotsHoldTextureObjectsOrPaths) {
    qf::Material m;
    auto atlas = std::make_shared<qf::Texture>(1024, 1024);
    // A path is set first to show that the object replaces it, since a slot holds one or the
    // other.
    m.SetTexture("_MainTex", "Textures/Old.png");
    m.SetTexture("_MainTex", std::shared_ptr<const qf::Texture>(atlas));
    EXPECT_EQ(m.GetTextureObject("_MainTex"), atlas);
    EXPECT_EQ(m.GetTexture("_MainTex"), "") << "an object slot has no path";
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    auto copy = m.Copy();
    EXPECT_EQ(copy->GetTextureObject("_MainTex"), atlas) << "copies share the texture object";
    // The copy has slots of its own: changing this one back to a path leaves the texture object in
    // the copy.
    m.SetTexture("_MainTex", "Textures/New.png");
    EXPECT_EQ(m.GetTexture("_MainTex"), "Textures/New.png");
    EXPECT_EQ(copy->GetTextureObject("_MainTex"), atlas);
}

}  // namespace
