/*
 * Checks reading of shipped data files, paths in the persistent folder and the scope object that
 * redirects both roots. The fixture writes a small data tree into a temporary folder and then
 * points the global roots at it, so the static calls under test resolve there. The roots are
 * restored before the tree is deleted. The last test uses no files and checks only how nested
 * scopes stack and unwind.
 */
#include "engine/content/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/base/errors.h"

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qf_data_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Three mark bytes plus seven characters of JSON make the ten bytes that ReadBytes
        // reports; ReadText returns only the seven.
        Write("Configs/GameConfig.json", "\xEF\xBB\xBF{\"a\":1}");
        Write("Levels/Obstacles/锯子.json", "{}");
        Write("Ad/adInfo.csv", "id,name\n");
        // The "save" folder is only named here and not created, which leaves that to EnsureRoot.
        scoped_ = std::make_unique<qf::ScopedDataFolder>(root_.string(), (root_ / "save").string());
    }
    void TearDown() override {
        scoped_.reset();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of TearDown.
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        fs::create_directories((root_ / rel).parent_path());
        // Binary mode writes the bytes as given, including the mark.
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    fs::path root_;
    std::unique_ptr<qf::ScopedDataFolder> scoped_;
};

TEST_F(DataFolderTest, ReadsTextWithoutTheByteOrderMark) {
    EXPECT_EQ(qf::DataFolder::ReadText("Configs/GameConfig.json"), "{\"a\":1}");
    EXPECT_EQ(qf::DataFolder::ReadBytes("Configs/GameConfig.json").size(), 10u);  // the bytes keep it
    EXPECT_EQ(qf::DataFolder::ReadText("Levels/Obstacles/锯子.json"), "{}");
    EXPECT_EQ(qf::DataFolder::ReadText("Ad/adInfo.csv"), "id,name\n");
    EXPECT_EQ(qf::SkipByteOrderMark("\xEF\xBB"), "\xEF\xBB");  // a partial mark is text
}

TEST_F(DataFolderTest, PathsAndExistence) {
    EXPECT_EQ(qf::DataFolder::FullPath("Configs/GameConfig.json"), root_.string() + "/Configs/GameConfig.json");
    EXPECT_TRUE(qf::DataFolder::Exists("Levels/Obstacles/锯子.json"));
    EXPECT_FALSE(qf::DataFolder::Exists("Levels/Obstacles/跳台.json"));
    EXPECT_FALSE(qf::DataFolder::Exists("Configs"));  // a folder is not a file
    EXPECT_EQ(qf::PersistentFolder::FullPath("prefs.db"), root_.string() + "/save/prefs.db");
    qf::PersistentFolder::EnsureRoot();
    EXPECT_TRUE(fs::is_directory(root_ / "save"));
}

TEST_F(DataFolderTest, MissingFilesThrowIOErrorNamingThePath) {
    // A folder name has to fail like a missing file, with the full path in the message.
    for (const char* rel : {"Configs/Missing.json", "Configs"}) {
        try {
            qf::DataFolder::ReadText(rel);
            FAIL() << rel;
        } catch (const qf::IOError& e) {
            EXPECT_NE(std::string(e.what()).find(qf::DataFolder::FullPath(rel)), std::string::npos) << e.what();
        }
        EXPECT_THROW(qf::DataFolder::ReadBytes(rel), qf::IOError);
    }
}

TEST(ScopedDataFolderTest, RestoresThePreviousRoots) {
    std::string data = qf::DataFolder::root(), save = qf::PersistentFolder::root();
    {
        qf::ScopedDataFolder scoped("/tmp/a", "/tmp/b");
        EXPECT_EQ(qf::DataFolder::root(), "/tmp/a");
        EXPECT_EQ(qf::PersistentFolder::root(), "/tmp/b");
        // With one argument only the data root changes, and the persistent root stays at the outer
        // scope's "/tmp/b". At the closing brace the scopes unwind in reverse order, back to the
        // saved roots.
        qf::ScopedDataFolder onlyData("/tmp/c");
        EXPECT_EQ(qf::PersistentFolder::root(), "/tmp/b");
    }
    EXPECT_EQ(qf::DataFolder::root(), data);
    EXPECT_EQ(qf::PersistentFolder::root(), save);
}

}  // namespace
