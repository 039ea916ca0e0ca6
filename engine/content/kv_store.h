#pragma once
// The game's key-value store: typed entries (32-bit integer, float, string) under any UTF-8 key.
//
// - Reading a key through another type than it was last written with gives the caller's default; HasKey is true
//   whatever the type.
// - SetString with no value stores the empty text.
// - Writes go through at once: when a Set returns, the entry survives a kill of the process. Save() additionally
//   forces everything to stable storage (survives a power loss).
// - An entry that cannot be read back (damaged or edited by hand) is logged as a warning and treated as absent.
// - DeleteAll reaches the database file before it returns (a wipe is usually followed by a quit).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qf {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int32_t GetInt(const std::string& key, int32_t def = 0) = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual float GetFloat(const std::string& key, float def = 0) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::optional<std::string> GetString(const std::string& key,
                                                 std::optional<std::string> def = std::string()) = 0;
    virtual void SetString(const std::string& key, std::optional<std::string> value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() = 0;
};

// Entry types as stored (the `type` column of the SQLite store).
enum class KeyValueType : int32_t { Int = 1, Float = 2, String = 3 };

// In memory only; for unit tests.
class MemoryKeyValueStore : public KeyValueStore {
public:
    int32_t GetInt(const std::string& key, int32_t def = 0) override;
    void SetInt(const std::string& key, int32_t value) override;
    float GetFloat(const std::string& key, float def = 0) override;
    void SetFloat(const std::string& key, float value) override;
    std::optional<std::string> GetString(const std::string& key,
                                         std::optional<std::string> def = std::string()) override;
    void SetString(const std::string& key, std::optional<std::string> value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override {}
    size_t size();

private:
    struct Entry {
        KeyValueType type;
        int32_t i = 0;
        float f = 0;
        std::string s;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

namespace detail {
struct RawKvRow;  // a row of the file with its columns as stored (salvage)
}

// A SQLite file, one row per key. Inspect a save with
//   sqlite3 <file> "SELECT key, type, i, f, s FROM kv"
// Schema:
//   CREATE TABLE kv(key TEXT PRIMARY KEY, type INT, i INT, f REAL, s TEXT)
//   type 1 = integer in `i` (32-bit range), 2 = float in `f` (a NaN, which SQLite cannot hold as REAL, is stored as
//   f NULL with s 'NaN'), 3 = string in `s`; the other columns of a row are NULL.
// The file runs in WAL mode with synchronous=NORMAL: every Set is its own committed transaction before it returns;
// Save() runs a full checkpoint, which syncs the database file. Keys and values are always bound as statement
// parameters. Failures of the database itself (disk full, file not a database) throw IOError.
class SqliteKeyValueStore : public KeyValueStore {
public:
    // Opens or creates the file, creating its directory when missing. IOError when it cannot.
    explicit SqliteKeyValueStore(const std::string& path);

    // Opens the game's save. A file that is no database or fails SQLite's quick check is kept beside it as
    // "<file>.corrupt" (or "<file>.corrupt.<yyyyMMdd-HHmmss>" when that name is taken), every row of it that can
    // still be read is copied into a fresh file at `path`, and one error names both files and the rows kept.
    // IOError when the folder cannot be written or the file cannot be opened for another reason.
    static std::shared_ptr<SqliteKeyValueStore> OpenSave(const std::string& path);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    int32_t GetInt(const std::string& key, int32_t def = 0) override;
    void SetInt(const std::string& key, int32_t value) override;
    float GetFloat(const std::string& key, float def = 0) override;
    void SetFloat(const std::string& key, float value) override;
    std::optional<std::string> GetString(const std::string& key,
                                         std::optional<std::string> def = std::string()) override;
    void SetString(const std::string& key, std::optional<std::string> value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;
    // Checkpoints and closes the file; later calls throw InvalidOperationError. Called by the destructor.
    void Close();
    const std::string& path() const { return path_; }

private:
    struct Row;
    void InsertRaw(const std::vector<detail::RawKvRow>& rows);
    std::optional<Row> ReadRow(const std::string& key);
    void Write(const std::string& key, KeyValueType type, const int32_t* i, const double* f, const std::string* s);
    void Check(int rc, const char* what);
    void Prepare(sqlite3_stmt** stmt, const char* sql);
    void RequireOpen();

    std::mutex mutex_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unordered_set<std::string> reportedKeys_;  // unreadable entries already logged (once per key)
};

// The store the game uses.
class Store {
public:
    // InvalidOperationError when none is set.
    static KeyValueStore& current();
    // The same store as a shared reference; null when none is set.
    static std::shared_ptr<KeyValueStore> currentShared();
    static void Set(std::shared_ptr<KeyValueStore> store);
};

// Installs a fresh MemoryKeyValueStore for the scope's lifetime and restores the previous store (tests).
class ScopedMemoryStore {
public:
    ScopedMemoryStore();
    ~ScopedMemoryStore();
    ScopedMemoryStore(const ScopedMemoryStore&) = delete;
    ScopedMemoryStore& operator=(const ScopedMemoryStore&) = delete;
    MemoryKeyValueStore& operator*() { return *store_; }
    MemoryKeyValueStore* operator->() { return store_.get(); }

private:
    std::shared_ptr<MemoryKeyValueStore> store_;
    std::shared_ptr<KeyValueStore> previous_;
};

}  // namespace qf
