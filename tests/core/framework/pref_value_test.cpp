// Typed preferences over the game's key-value store: encodings, per-item keys, defaults, no caching, durability.
#include "core/framework/pref_value.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/content/kv_store.h"

namespace {

// Writes and reads typed preferences over a key-value store and checks both what a getter returns
// and what ends up stored. All tests but the last install an in-memory store first, then write
// through one side and read through the other, so an encoding fault cannot cancel itself out. The
// value stays in the store and not in the preference object, so two objects with one key see the
// same entry. The last test uses a SQLite file instead and has to put the previous store back.
TEST(PrefValueTest, BoolEncodingReadsTrueOnlyForOne) {
    qf::ScopedMemoryStore store;
    // The default is true so that a false read from the stored 2 cannot be mistaken for the
    // fallback.
    PrefBool flag("flag", true);
    EXPECT_TRUE(flag.Get()) << "absent key gives the default";
    flag.Set(false);
    EXPECT_FALSE(flag.Get());
    // The 99 is the store's own fallback; seeing it would mean the entry is absent or not an
    // integer.
    EXPECT_EQ(store->GetInt("flag", 99), 0) << "stored as the integer 0";
    flag.Set(true);
    EXPECT_EQ(store->GetInt("flag", 99), 1);
    store->SetInt("flag", 2);
    EXPECT_FALSE(flag.Get()) << "only exactly 1 reads true";
    store->SetString("flag", "1");
    EXPECT_TRUE(flag.Get()) << "an entry of another type reads as the default";
}

TEST(PrefValueTest, LongIsDecimalTextAndRejectsWhatDoesNotParse) {
    qf::ScopedMemoryStore store;
    PrefLong value("big", 42);
    struct Case {
        const char* stored;
        int64_t expected;
    };
    // An expected 42 means the text was refused as a whole: "12a" does not give 12.
    // 9223372036854775808 is one above the largest int64_t, while the same digits with a minus are
    // exactly the smallest. Surrounding spaces and a leading plus are accepted.
    for (const Case& c :
         {Case{"12a", 42}, Case{"", 42}, Case{"9223372036854775808", 42}, Case{"1.5", 42},
          Case{"-9223372036854775808", std::numeric_limits<int64_t>::min()}, Case{" 17 ", 17}, Case{"+3", 3}}) {
        store->SetString("big", c.stored);
        EXPECT_EQ(value.Get(), c.expected) << "stored text \"" << c.stored << "\"";
    }
    store->SetInt("big", 7);
    EXPECT_EQ(value.Get(), 42) << "an integer entry is not text";
    value.Set(5);
    EXPECT_EQ(store->GetString("big"), "5");
    // The smallest value has no positive counterpart in int64_t, so code that negates before
    // formatting would break on it.
    value.Set(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(value.Get(), std::numeric_limits<int64_t>::min());
}

TEST(PrefValueTest, SubKeysShareTheStoreNamespace) {
    qf::ScopedMemoryStore store;
    PrefInt level("SoldierLevel", 1);
    EXPECT_EQ(level.Get("7"), 1) << "same default as the plain key";
    level.Set("7", 4);
    // The sub-key is joined with an underscore: "SoldierLevel" and "7" give "SoldierLevel_7".
    EXPECT_EQ(store->GetInt("SoldierLevel_7", -1), 4);
    EXPECT_EQ(PrefInt("SoldierLevel_7", 0).Get(), 4) << "a preference declared with the composed key sees it";
    EXPECT_EQ(level.Get(), 1) << "the plain key is another entry";
    // The same entry would be reached from a preference "SoldierLevel_a" with sub-key "b", so keys
    // have to be chosen so that they do not meet.
    level.Set("a_b", 9);
    EXPECT_EQ(store->GetInt("SoldierLevel_a_b", -1), 9) << "no escaping";
}

TEST(PrefValueTest, NothingIsCached) {
    qf::ScopedMemoryStore store;
    PrefInt count("count", 0);
    PrefFloat ratio("ratio", 0.5f);
    PrefString name("name", std::nullopt);
    EXPECT_EQ(name.Get(), std::nullopt) << "a null default stays null";
    EXPECT_EQ(ratio.Get(), 0.5f);
    // These writes go straight to the store, past the preference objects. A getter that remembered
    // its first read would still give 0, 0.5 and null.
    store->SetInt("count", 3);
    store->SetFloat("ratio", 1.25f);
    store->SetString("name", "ink");
    // The implicit conversion reads the store in the same way as Get().
    int32_t implicitRead = count;
    EXPECT_EQ(implicitRead, 3);
    EXPECT_EQ(ratio.Get(), 1.25f);
    EXPECT_EQ(name.Get(), "ink");
    store->DeleteAll();
    EXPECT_EQ(count.Get(), 0);
}

TEST(PrefValueTest, ObjFailuresAreLoggedAndReadsFallBack) {
    qf::ScopedMemoryStore store;
    qf::ScopedLogCapture cap;
    // The two converters do not mirror each other: writing 8 gives "8", but reading wants a
    // leading '#'. That is why the last check looks at the stored text and not at Get().
    PrefObj<int32_t> obj(
        "obj",
        [](const int32_t& v) -> std::string {
            if (v < 0) throw std::runtime_error("negative");
            return std::to_string(v);
        },
        [](const std::string& text) -> int32_t {
            if (text.empty() || text[0] != '#') throw std::runtime_error("no hash");
            return std::stoi(text.substr(1));
        },
        -1);
    store->SetString("obj", "garbage");
    EXPECT_EQ(obj.Get(), -1);
    EXPECT_TRUE(cap->Contains(qf::LogLevel::Error, "反序列化失败：garbage"));
    EXPECT_TRUE(cap->ContainsPart("no hash"));

    store->SetString("obj", "#12");
    EXPECT_EQ(obj.Get(), 12);

    // Reads and writes treat failure differently: a failed read falls back to the default, a
    // failed write is logged and thrown on. The converter runs before the store is touched, so
    // "#12" stays.
    EXPECT_THROW(obj.Set(-3), std::runtime_error) << "a failed write reaches the caller";
    EXPECT_TRUE(cap->Contains(qf::LogLevel::Error, "序列化失败：-3"));
    EXPECT_EQ(store->GetString("obj"), "#12") << "nothing written";
    obj.Set(8);
    EXPECT_EQ(store->GetString("obj"), "8");
}

TEST(PrefValueTest, ObjFailuresThatAreNotStdExceptionsAreHandledAlike) {
    qf::ScopedMemoryStore store;
    qf::ScopedLogCapture cap;
    PrefObj<int32_t> obj(
        "obj", [](const int32_t&) -> std::string { throw 1; }, [](const std::string&) -> int32_t { throw 2; }, 5);
    store->SetString("obj", "text");
    EXPECT_EQ(obj.Get(), 5) << "a failed read gives the default";
    EXPECT_TRUE(cap->Contains(qf::LogLevel::Error, "反序列化失败：text"));
    EXPECT_THROW(obj.Set(4), int) << "a failed write reaches the caller unchanged";
    EXPECT_TRUE(cap->Contains(qf::LogLevel::Error, "序列化失败：4"));
    EXPECT_EQ(store->GetString("obj"), "text") << "nothing written";
}

TEST(PrefValueTest, ValuesSurviveReopeningTheStore) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("qf_pref_" + std::to_string(::getpid()));
    // Clears what an aborted run may have left. Nothing here creates the directory again, so
    // opening the store has to do it.
    fs::remove_all(dir);
    std::string path = (dir / "prefs.db").string();
    std::shared_ptr<qf::KeyValueStore> previous = qf::Store::currentShared();
    {
        auto sqlite = std::make_shared<qf::SqliteKeyValueStore>(path);
        qf::Store::Set(sqlite);
        PrefInt("Level", 1).Set(12);
        PrefBool("music", true).Set(false);
        PrefLong("stamp", 0).Set(std::numeric_limits<int64_t>::min());
        PrefString("Formation", std::nullopt).Set(std::string("[\"a\",\"b\"]"));
        PrefFloat("volume", 1).Set(0.25f);
        PrefInt("SoldierLevel", 1).Set("Infantry", 3);
        // The store is taken out of use before it is closed, so no preference can reach a closed
        // database.
        qf::Store::Set(nullptr);
        sqlite->Close();
    }
    // A second store object on the same path, so the values below must come from the file and not
    // from memory.
    auto reopened = std::make_shared<qf::SqliteKeyValueStore>(path);
    qf::Store::Set(reopened);
    // The defaults differ from the written values, so a lost entry shows up as a failure.
    EXPECT_EQ(PrefInt("Level", 1).Get(), 12);
    EXPECT_FALSE(PrefBool("music", true).Get());
    EXPECT_EQ(PrefLong("stamp", 0).Get(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(PrefString("Formation", std::nullopt).Get(), "[\"a\",\"b\"]");
    EXPECT_EQ(PrefFloat("volume", 1).Get(), 0.25f);
    EXPECT_EQ(PrefInt("SoldierLevel", 1).Get("Infantry"), 3);
    // The store is process-wide, so the one found at the start has to be back in place before this
    // one is closed and its file deleted.
    qf::Store::Set(previous);
    reopened->Close();
    fs::remove_all(dir);
}

}  // namespace
