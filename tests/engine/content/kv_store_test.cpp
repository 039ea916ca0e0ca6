/*
 * Checks a typed key-value store in memory and in SQLite, from single entries to damaged files.
 * One parameterized suite runs the same expectations against both back ends, and the later tests
 * work on the SQLite file itself. They look at it from outside, through separate connections, file
 * copies, a killed child process or deliberate damage, so that the store's own view is not the
 * only evidence. The global current store is tested with nested scopes that must put the previous
 * one back.
 */
#include "engine/content/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"

namespace fs = std::filesystem;

namespace {

// A fresh temporary folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "qf_kv_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Only builds the path; neither the file nor its parent folder is created.
    std::string File(const std::string& rel) const { return (path_ / rel).string(); }

private:
    fs::path path_;
};

// Runs SQL on a store file through a separate connection (to plant rows the store itself never writes).
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message belongs to SQLite and is freed next, so it is copied first. It stays null when
    // the SQL succeeds.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Asserted last because a failed ASSERT returns at once, which would leave the connection
    // open.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Joins the first column of the rows with "|" and shows SQL NULL as "NULL". SQL that does not
// compile gives an empty string.
std::string RawQueryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (!out.empty()) out += "|";
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            out += t ? reinterpret_cast<const char*>(t) : "NULL";
        }
    }
    // The statement has to go before the connection, since sqlite3_close refuses while one is
    // open. Finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// ---- behaviour every back end shares ----

struct Backend {
    const char* name;
    // Receives the test's folder so that a file store can live in it; the memory store ignores it.
    std::function<std::shared_ptr<qf::KeyValueStore>(const TempDir&)> make;
};

// GoogleTest finds this by its name and prints the back end's name for the parameter.
void PrintTo(const Backend& b, std::ostream* os) {
    *os << b.name;
}

class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    // Declared before the store because the store is made from it, and members are destroyed in
    // reverse: the store goes first, then its folder.
    TempDir dir;
    std::shared_ptr<qf::KeyValueStore> store = GetParam().make(dir);
};

TEST_P(KeyValueStoreTest, TypedEntriesReadTheDefaultThroughAnotherType) {
    auto& s = *store;
    s.SetInt("n", 5);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "text");
    EXPECT_EQ(s.GetInt("n"), 5);
    EXPECT_EQ(s.GetFloat("f"), 2.5f);
    EXPECT_EQ(s.GetString("s"), "text");

    // Reading through another type does not convert: the int 5 is not returned as 5.0 or "5". The
    // caller gets the default, while HasKey still reports the entry.
    EXPECT_EQ(s.GetFloat("n", -1), -1);
    EXPECT_EQ(s.GetString("n", "d"), "d");
    EXPECT_EQ(s.GetInt("f", 7), 7);
    EXPECT_EQ(s.GetInt("s", 7), 7);
    EXPECT_EQ(s.GetString("s", std::nullopt), "text");
    for (const char* key : {"n", "f", "s"}) EXPECT_TRUE(s.HasKey(key)) << key;

    // Writing through another type replaces the entry.
    s.SetString("n", "now text");
    EXPECT_EQ(s.GetInt("n", -3), -3);
    EXPECT_EQ(s.GetString("n"), "now text");
}

TEST_P(KeyValueStoreTest, AbsentKeysAndNullStrings) {
    auto& s = *store;
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetInt("missing", -9), -9);
    EXPECT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(s.GetString("missing"), "");
    // A nullopt default tells an absent key from an empty string, which the plain call above
    // cannot do.
    EXPECT_EQ(s.GetString("missing", std::nullopt), std::nullopt);

    // Storing nullopt is not a delete: the key exists afterwards and reads as an empty string, not
    // as the default.
    s.SetString("cleared", std::nullopt);
    EXPECT_TRUE(s.HasKey("cleared"));
    EXPECT_EQ(s.GetString("cleared", std::nullopt), "");
}

TEST_P(KeyValueStoreTest, AnyUtf8KeyIsItsOwnEntry) {
    auto& s = *store;
    // Quotes would break SQL built by pasting keys in, and "%" and "_" would match other keys in a
    // LIKE pattern. The empty string is a key too.
    const std::string keys[] = {
        "兑换金币_3", "Currency:1",      "it's",          "a\"b", "'; DROP TABLE kv; --", "%", "_",
        "",           "key with spaces", "GuideStep_7501"};
    int i = 0;
    // Every key gets its own number before any is read, so two keys sharing an entry would show up
    // as a wrong number for the earlier one.
    for (const auto& k : keys) s.SetInt(k, ++i);
    i = 0;
    for (const auto& k : keys) EXPECT_EQ(s.GetInt(k, -1), ++i) << k;
    EXPECT_FALSE(s.HasKey("兑换金币"));
    s.DeleteKey("'; DROP TABLE kv; --");
    EXPECT_FALSE(s.HasKey("'; DROP TABLE kv; --"));
    EXPECT_TRUE(s.HasKey("it's"));
}

TEST_P(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    auto& s = *store;
    s.SetInt("a", 1);
    s.SetString("b", "x");
    s.DeleteKey("a");
    // Deleting an absent key is allowed and does nothing.
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    s.SetInt("after", 2);
    EXPECT_EQ(s.GetInt("after"), 2);
}

TEST_P(KeyValueStoreTest, NumbersKeepTheirExactValues) {
    auto& s = *store;
    // The values are compared for equality, so no digits may be lost on the way through the store.
    // 16777217 does not fit a float and is already 16777216 here, on both sides of the comparison.
    const float floats[] = {0.1f, -3.4028235e38f, 1e-45f, std::numeric_limits<float>::infinity(), 16777217.0f};
    int i = 0;
    for (float f : floats) s.SetFloat("f" + std::to_string(i++), f);
    i = 0;
    for (float f : floats) EXPECT_EQ(s.GetFloat("f" + std::to_string(i++)), f);
    // NaN differs from itself, hence isnan. SQLite turns a NaN bound as a double into NULL, so
    // getting it back from a file does not come for free.
    s.SetFloat("nan", std::nanf(""));
    EXPECT_TRUE(std::isnan(s.GetFloat("nan", 0)));
    s.SetInt("min", std::numeric_limits<int32_t>::min());
    s.SetInt("max", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int32_t>::max());
}

// The last argument names each test after its back end, so failures read as Memory or Sqlite.
INSTANTIATE_TEST_SUITE_P(
    Backends, KeyValueStoreTest,
    ::testing::Values(Backend{"Memory", [](const TempDir&) { return std::make_shared<qf::MemoryKeyValueStore>(); }},
                      Backend{"Sqlite",
                              [](const TempDir& d) {
                                  return std::make_shared<qf::SqliteKeyValueStore>(d.File("save/prefs.db"));
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the SQLite file ----

TEST(SqliteKeyValueStoreTest, SurvivesAReopenAndUsesTheDocumentedSchema) {
    TempDir dir;
    const std::string path = dir.File("存档/深/prefs.db");  // the directory is created
    {
        // Each block closes its store at the brace, so the next one sees only what reached the
        // file. Save is not called: the setters and deletes have to persist without it.
        qf::SqliteKeyValueStore s(path);
        s.SetInt("Currency:1", 120);
        s.SetFloat("volume", 0.75f);
        s.SetString("名字", "玩家");
        s.SetString("gone", "x");
        s.DeleteKey("gone");
    }
    {
        qf::SqliteKeyValueStore s(path);
        EXPECT_EQ(s.GetInt("Currency:1"), 120);
        EXPECT_EQ(s.GetFloat("volume"), 0.75f);
        EXPECT_EQ(s.GetString("名字"), "玩家");
        EXPECT_FALSE(s.HasKey("gone"));
        s.DeleteAll();
    }
    {
        qf::SqliteKeyValueStore s(path);
        EXPECT_FALSE(s.HasKey("Currency:1"));
        s.SetInt("Currency:1", 3);
        s.SetString("名字", std::nullopt);
        // WAL mode is recorded in the database file, so a separate connection reports it as well.
        EXPECT_EQ(RawQueryText(path, "PRAGMA journal_mode"), "wal");
    }
    EXPECT_EQ(RawQueryText(path, "SELECT name || ':' || type FROM pragma_table_info('kv') ORDER BY cid"),
              "key:TEXT|type:INT|i:INT|f:REAL|s:TEXT");
    // The type column tells which value column counts: 1 goes with i and 3 with s. The second row
    // ends in an empty text and not "-", so a nullopt string is stored as "" and not as NULL.
    EXPECT_EQ(RawQueryText(path,
                           "SELECT key || '=' || type || ',' || ifnull(i,'-') || ',' || ifnull(s,'-') "
                           "FROM kv ORDER BY key"),
              "Currency:1=1,3,-|名字=3,-,");
}

TEST(SqliteKeyValueStoreTest, SaveBringsEveryEntryIntoTheDatabaseFile) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    qf::SqliteKeyValueStore s(path);
    for (int i = 0; i < 50; ++i) s.SetInt("k" + std::to_string(i), i);
    // The store stays open during the copy on purpose. Closing the last connection would normally
    // merge the WAL by itself and hide whether Save did it.
    s.Save();
    // A copy of the database file alone (no WAL beside it) already holds everything.
    fs::copy_file(path, dir.File("copy.db"));
    EXPECT_EQ(RawQueryText(dir.File("copy.db"), "SELECT count(*) FROM kv"), "50");
}

TEST(SqliteKeyValueStoreTest, UnreadableEntriesAreLoggedOnceAndTreatedAsAbsent) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    { qf::SqliteKeyValueStore create(path); }
    // The store created above has left an empty kv table. SQLite column types are loose, so text
    // can sit in an INT column; 1099511627776 is 2^40 and does not fit 32 bits, and 1e300 is
    // beyond the float range.
    RawExec(path,
            "INSERT INTO kv VALUES('badType', 9, 1, NULL, NULL);"
            "INSERT INTO kv VALUES('intAsText', 1, 'abc', NULL, NULL);"
            "INSERT INTO kv VALUES('intTooBig', 1, 1099511627776, NULL, NULL);"
            "INSERT INTO kv VALUES('floatTooBig', 2, NULL, 1e300, NULL);"
            "INSERT INTO kv VALUES('stringNull', 3, NULL, NULL, NULL);"
            "INSERT INTO kv VALUES('typeNull', NULL, 4, NULL, NULL);"
            "INSERT INTO kv VALUES('fine', 1, 4, NULL, NULL);");
    // Capturing starts before the store opens, so messages from opening count too.
    qf::ScopedLogCapture log;
    qf::SqliteKeyValueStore s(path);
    for (const char* key : {"badType", "intAsText", "intTooBig", "floatTooBig", "stringNull", "typeNull"}) {
        EXPECT_EQ(s.GetInt(key, -1), -1) << key;
        EXPECT_EQ(s.GetFloat(key, -1), -1) << key;
        EXPECT_EQ(s.GetString(key, std::nullopt), std::nullopt) << key;
        EXPECT_FALSE(s.HasKey(key)) << key;
        // The key has been read four ways by now, yet the message may appear only once.
        EXPECT_EQ(
            log->Count("key-value store: the entry '" + std::string(key) + "' cannot be read and is treated as absent"),
            1u)
            << key;
    }
    EXPECT_EQ(s.GetInt("fine"), 4);
    // Writing the key again repairs it.
    s.SetInt("badType", 8);
    EXPECT_EQ(s.GetInt("badType"), 8);
}

TEST(SqliteKeyValueStoreTest, AFileThatIsNoDatabaseIsAnError) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("this is not a database file, just some text that is long enough to look like a header.....", f);
        std::fclose(f);
    }
    // SQLite reads a file lazily, so opening alone would not notice the text; the constructor has
    // to touch the content to throw. OpenSave, tested further down, recovers from such a file
    // instead.
    EXPECT_THROW(qf::SqliteKeyValueStore{path}, qf::IOError);
}

// A child process writes through the store and reports each acknowledged write; it is killed mid-way. Every write
// it acknowledged must be in the file afterwards.
TEST(SqliteKeyValueStoreTest, AcknowledgedWritesSurviveAKill) {
    TempDir dir;
    const std::string path = dir.File("save/prefs.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child does not leave this loop normally. It ends by the signal or by _exit, so neither
    // the store's destructor nor the test framework's cleanup runs in it.
    if (child == 0) {
        close(fds[0]);
        qf::SqliteKeyValueStore s(path);
        for (int32_t i = 0;; ++i) {
            s.SetInt("k" + std::to_string(i), i);
            s.SetInt("last", i);
            // The number is sent only after both writes have returned, which is what makes it an
            // acknowledgement.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // Without this the parent would itself hold the pipe open for writing, and the read loop after
    // the kill would wait forever instead of reaching the end.
    close(fds[1]);
    // -1 means nothing acknowledged yet. Writes this small to a pipe are not split, so each read
    // yields one whole number.
    int32_t acknowledged = -1, value;
    while (acknowledged < 400 && read(fds[0], &value, sizeof value) == sizeof value) acknowledged = value;
    // SIGKILL cannot be caught, so the child gets no chance to close or save anything.
    kill(child, SIGKILL);
    while (read(fds[0], &value, sizeof value) == sizeof value) acknowledged = value;  // sent before the kill
    close(fds[0]);
    int status = 0;
    // Waits until the child is gone, and its file locks with it, before the file is opened again.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(acknowledged, 400);

    qf::SqliteKeyValueStore s(path);
    for (int32_t i = 0; i <= acknowledged; ++i) ASSERT_EQ(s.GetInt("k" + std::to_string(i), -1), i) << i;
    // The child may have stored a newer number than the last one it managed to report, so "last"
    // can be ahead but not behind.
    EXPECT_GE(s.GetInt("last", -1), acknowledged);
}

// ---- the game's store ----

TEST(StoreTest, CurrentNeedsAStoreAndScopesRestoreThePreviousOne) {
    // The current store is global, so it is kept here and put back at the end for the tests that
    // follow.
    auto previous = qf::Store::currentShared();
    qf::Store::Set(nullptr);
    EXPECT_THROW(qf::Store::current(), qf::InvalidOperationError);
    {
        qf::ScopedMemoryStore outer;
        qf::Store::current().SetInt("a", 1);
        {
            qf::ScopedMemoryStore inner;
            // An inner scope starts empty and hides the outer store; it does not read through to
            // it.
            EXPECT_FALSE(qf::Store::current().HasKey("a"));
        }
        EXPECT_EQ(qf::Store::current().GetInt("a"), 1);
        EXPECT_EQ(outer->size(), 1u);
    }
    EXPECT_THROW(qf::Store::current(), qf::InvalidOperationError);
    qf::Store::Set(previous);
}

}  // namespace

// ---- a damaged save ----

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening for both input and output keeps the existing content, so only the bytes from the offset
// on are replaced. The file has to exist already.
void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

constexpr int kFillers = 200;
const std::string kFillerText(300, 'x');

// A save of 20 pages of 4 KiB: the level and the wallet in the first table page, then fillers.
void WriteSave(const std::string& path) {
    // Leaving the function closes the only connection, which moves the WAL content into the main
    // file, where the damage is then done.
    qf::SqliteKeyValueStore s(path);
    s.SetInt("Level", 12);
    s.SetString("Currency:0", "1500");
    for (int i = 0; i < kFillers; ++i) s.SetString("filler" + std::to_string(i), kFillerText);
}

}  // namespace

// A save that is no database, or whose pages are damaged, starts: the damaged file is kept beside it, every row that
// can still be read is in the fresh save, and one error says so.
TEST(SaveSalvage, ADamagedSaveStartsWithEveryReadableRow) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> damage;
        // True where the damaged part lies beyond the page holding the two leading rows.
        bool keepsLevelAndWallet;
    };
    // Keeping 10 of 20 pages loses later fillers only. 2000 bytes is less than one 4096-byte page,
    // so not even the first survives. The zeroed page starts at byte 11 * 4096 = 45056, past the
    // level and the wallet.
    const Case cases[] = {
        {"truncated to half", [](const std::string& p) { fs::resize_file(p, 10 * 4096); }, true},
        {"truncated inside its first page", [](const std::string& p) { fs::resize_file(p, 2000); }, false},
        {"a zeroed page", [](const std::string& p) { WriteBytes(p, std::string(4096, '\0'), 11 * 4096); }, true},
        {"a text file",
         [](const std::string& p) {
             fs::remove(p);
             std::ofstream(p) << "level=12\ngold=1500\n";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("save.db");
        WriteSave(path);
        c.damage(path);
        // Taken after the damage and before the open, to compare with the file kept aside.
        const std::string damaged = ReadBytes(path);

        qf::ScopedLogCapture log;
        std::shared_ptr<qf::SqliteKeyValueStore> store;
        ASSERT_NO_THROW(store = qf::SqliteKeyValueStore::OpenSave(path));
        EXPECT_EQ(ReadBytes(path + ".corrupt"), damaged) << "the damaged file is kept as it was";
        if (c.keepsLevelAndWallet) {
            EXPECT_EQ(store->GetInt("Level"), 12);
            EXPECT_EQ(store->GetString("Currency:0"), "1500");
        }
        int kept = 0;
        for (int i = 0; i < kFillers; ++i) {
            const std::string key = "filler" + std::to_string(i);
            // A lost filler is acceptable, but one that is present must have its full text.
            if (!store->HasKey(key)) continue;
            ++kept;
            EXPECT_EQ(store->GetString(key), kFillerText) << key;
        }
        // Adds the level and the wallet to the fillers found, for at most 202. Where they are
        // expected to be lost, either one turning up would make the row count below differ from
        // kept.
        if (c.keepsLevelAndWallet) kept += 2;
        EXPECT_LT(kept, kFillers + 2) << "the damage cost some rows";
        const std::string rows = RawQueryText(path, "SELECT count(*) FROM kv");
        EXPECT_EQ(rows, std::to_string(kept)) << "nothing but readable rows";
        ASSERT_EQ(log->CountLevel(qf::LogLevel::Error), 1u);
        // Takes the last captured line, so the error also has to be the last thing logged.
        const std::string line = log->lines().back().text;
        EXPECT_NE(line.find("'" + path + "'"), std::string::npos) << line;
        EXPECT_NE(line.find("'" + path + ".corrupt'"), std::string::npos) << line;
        EXPECT_NE(line.find("the " + rows + " rows"), std::string::npos) << line;

        // The fresh save is sound and takes writes; opening it again changes nothing.
        store->SetInt("Level", 13);
        // Closing first lets the integrity check and the second open work on the file as it was
        // left on disk.
        store->Close();
        EXPECT_EQ(RawQueryText(path, "PRAGMA quick_check"), "ok");
        qf::ScopedLogCapture again;
        // 13 is the value written after the rescue, so this open uses the fresh save and does not
        // rescue again.
        EXPECT_EQ(qf::SqliteKeyValueStore::OpenSave(path)->GetInt("Level"), 13);
        EXPECT_EQ(again->CountLevel(qf::LogLevel::Error), 0u);
    }
}

// A second damaged save never replaces the first one kept aside.
TEST(SaveSalvage, AnEarlierDamagedFileIsNeverOverwritten) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    // The clock stands still at 10:04:05 because the names of the kept files contain the time.
    qf::ScopedWallClock clock(std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2026, 3, 1, 10, 4, 5)));
    qf::ScopedLogCapture log;
    for (const char* text : {"first damage", "second damage", "third damage"}) {
        // Overwrites the fresh save from the previous round, which was closed for that reason.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        qf::SqliteKeyValueStore::OpenSave(path)->Close();
    }
    // The plain suffix is taken first, then one with the time added. The third file meets the same
    // second, so it gets "-2" as well.
    EXPECT_EQ(ReadBytes(path + ".corrupt"), "first damage");
    EXPECT_EQ(ReadBytes(path + ".corrupt.20260301-100405"), "second damage");
    EXPECT_EQ(ReadBytes(path + ".corrupt.20260301-100405-2"), "third damage");
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 3u);
}
