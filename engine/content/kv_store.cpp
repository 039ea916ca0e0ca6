/*
 * Stores int, float and string entries under text keys, either in a hash map or in one SQLite
 * table, and holds the process-wide pointer to the store in use. Both stores lock a non-recursive
 * mutex for the length of a get, set or delete, so these methods must not call one another. In the
 * SQLite store, gets go through ReadRow and sets through Write, which both expect the caller to
 * hold that lock. Its four statements are prepared once in the constructor and reused until Close
 * finalizes them. The store slot has a mutex of its own, which guards the pointer and not the
 * store behind it.
 */
#include "engine/content/kv_store.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace qf {

// ---------------------------------------------------------------- memory

int32_t MemoryKeyValueStore::GetInt(const std::string& key, int32_t def) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    // The type test is needed because an Entry carries all value fields: after SetFloat(key, 1.5f)
    // its i is 0, and without the test GetInt would return that 0 instead of def.
    return it != entries_.end() && it->second.type == KeyValueType::Int ? it->second.i : def;
}

void MemoryKeyValueStore::SetInt(const std::string& key, int32_t value) {
    std::lock_guard lock(mutex_);
    entries_[key] = Entry{KeyValueType::Int, value, 0, {}};
}

float MemoryKeyValueStore::GetFloat(const std::string& key, float def) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == KeyValueType::Float ? it->second.f : def;
}

void MemoryKeyValueStore::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(mutex_);
    entries_[key] = Entry{KeyValueType::Float, 0, value, {}};
}

std::optional<std::string> MemoryKeyValueStore::GetString(const std::string& key, std::optional<std::string> def) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.type == KeyValueType::String) return it->second.s;
    // def may itself be empty, which lets a caller tell a missing key from a stored empty text.
    return def;
}

void MemoryKeyValueStore::SetString(const std::string& key, std::optional<std::string> value) {
    std::lock_guard lock(mutex_);
    entries_[key] = Entry{KeyValueType::String, 0, 0, value ? std::move(*value) : std::string()};
}

bool MemoryKeyValueStore::HasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    return entries_.count(key) != 0;
}

void MemoryKeyValueStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

void MemoryKeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

size_t MemoryKeyValueStore::size() {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// ---------------------------------------------------------------- SQLite

namespace {

// Resets a prepared statement when the call using it ends, whatever way it ends.
struct StatementUse {
    // Declare it after the lock and before the first bind. Its destructor then runs while the
    // mutex is still held, and also when Check throws, so the next user of the statement finds it
    // reset and without old parameters.
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// SQLITE_STATIC makes SQLite keep the pointer without copying, so key must outlive the
// StatementUse that clears the binding. The length is passed explicitly, so the key need not end
// at a zero byte.
void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

// One decoded row. Only the value field that matches type is filled; the others keep their
// defaults.
struct SqliteKeyValueStore::Row {
    KeyValueType type = KeyValueType::Int;
    int32_t i = 0;
    float f = 0;
    std::string s;
};

SqliteKeyValueStore::SqliteKeyValueStore(const std::string& path) : path_(path) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare file name such as "save.db" has no parent path, and there is then no directory to
    // create.
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
        if (ec) throw IOError("cannot create the save directory '" + dir.string() + "': " + ec.message());
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before the close, because sqlite3_errmsg reads from the handle. A
        // failed open usually still yields a handle that has to be closed; closing null does
        // nothing.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw IOError("cannot open the key-value store '" + path + "': " + message);
    }
    try {
        // Waits up to 2000 ms for a lock held by another connection before a call fails as busy.
        sqlite3_busy_timeout(db_, 2000);
        // SQLite opens files lazily, so a file that is no database is normally noticed here and
        // not by sqlite3_open_v2.
        Check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), "enabling WAL");
        Check(sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), "setting synchronous");
        Check(sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type INT, i INT, f REAL, s TEXT)",
                           nullptr, nullptr, nullptr),
              "creating the table");
        // Preparing resolves table and column names, so the table must exist before these four
        // calls.
        Prepare(&select_, "SELECT type, i, f, s FROM kv WHERE key = ?1");
        // An update overwrites all value columns, so nothing of the old type is left: SetInt over
        // a string entry sets s back to NULL.
        Prepare(&upsert_,
                "INSERT INTO kv(key, type, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, i = excluded.i, f = excluded.f, s = excluded.s");
        Prepare(&delete_, "DELETE FROM kv WHERE key = ?1");
        Prepare(&deleteAll_, "DELETE FROM kv");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle and the statements
        // prepared so far are released here.
        Close();
        throw;
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    try {
        Close();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

void SqliteKeyValueStore::Close() {
    std::lock_guard lock(mutex_);
    // Makes a second call harmless, such as the destructor's after an explicit Close.
    if (!db_) return;
    // Statements go first: sqlite3_close refuses with a busy result while any is left. Finalizing
    // null does nothing, so a constructor that failed halfway can come through here too.
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // Closing the last connection checkpoints the WAL into the database file.
    int rc = sqlite3_close(db_);
    db_ = nullptr;
    if (rc != SQLITE_OK) Log::Error("key-value store: closing '" + path_ + "' failed: " + sqlite3_errstr(rc));
}

void SqliteKeyValueStore::Check(int rc, const char* what) {
    // sqlite3_step reports success as DONE or ROW instead of OK, so all three pass.
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
    // sqlite3_errmsg describes the latest call on the connection, so Check has to follow the call
    // it judges directly.
    throw IOError(std::string("key-value store '") + path_ + "': " + what +
                  " failed: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
}

void SqliteKeyValueStore::Prepare(sqlite3_stmt** stmt, const char* sql) {
    Check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr), "preparing a statement");
}

void SqliteKeyValueStore::RequireOpen() {
    if (!db_) throw InvalidOperationError("the key-value store '" + path_ + "' is closed");
}

// Gives nothing both for a missing key and for a row that cannot be decoded. Throws when the store
// is closed or the read itself fails. The text is copied into the Row before the statement is
// reset.
std::optional<SqliteKeyValueStore::Row> SqliteKeyValueStore::ReadRow(const std::string& key) {
    RequireOpen();
    StatementUse use{select_};
    BindKey(select_, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Check(rc, "reading");

    Row row{};
    bool readable = false;
    // SQLite columns can hold other types than declared, so the actual ones are tested. They are
    // read before text() is called, because a conversion by sqlite3_column_text leaves later
    // sqlite3_column_type results undefined. A type that is no integer becomes 0, which matches no
    // KeyValueType and ends as unreadable.
    int64_t type = sqlite3_column_type(select_, 0) == SQLITE_INTEGER ? sqlite3_column_int64(select_, 0) : 0;
    int iType = sqlite3_column_type(select_, 1);
    int fType = sqlite3_column_type(select_, 2);
    int sType = sqlite3_column_type(select_, 3);
    auto text = [&]() {
        // The text is fetched before its byte count, so the count belongs to the UTF-8 form.
        // Building from pointer and count keeps zero bytes inside the text.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(select_, 3));
        return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(select_, 3)));
    };
    switch (type) {
        case static_cast<int64_t>(KeyValueType::Int):
            if (iType == SQLITE_INTEGER) {
                int64_t v = sqlite3_column_int64(select_, 1);
                // 2147483648 is one above the int32_t maximum: it makes the entry unreadable
                // instead of wrapping to a negative number.
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                    row.type = KeyValueType::Int;
                    row.i = static_cast<int32_t>(v);
                    readable = true;
                }
            }
            break;
        case static_cast<int64_t>(KeyValueType::Float):
            if (fType == SQLITE_FLOAT || fType == SQLITE_INTEGER) {
                double d = sqlite3_column_double(select_, 2);
                // Infinities pass, since float can hold them. A finite 1e39 is beyond the float
                // maximum of about 3.4e38 and narrowing it would be undefined, so that entry
                // counts as unreadable.
                if (!std::isfinite(d) || std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
                    row.type = KeyValueType::Float;
                    row.f = static_cast<float>(d);
                    readable = true;
                }
            } else if (fType == SQLITE_NULL && sType == SQLITE_TEXT && text() == "NaN") {
                row.type = KeyValueType::Float;
                row.f = std::numeric_limits<float>::quiet_NaN();
                readable = true;
            }
            break;
        case static_cast<int64_t>(KeyValueType::String):
            if (sType == SQLITE_TEXT) {
                row.type = KeyValueType::String;
                row.s = text();
                readable = true;
            }
            break;
        default:
            break;
    }
    if (!readable) {
        // insert reports true only for a key not yet in the set, which limits the warning to one
        // per key.
        if (reportedKeys_.insert(key).second)
            Log::Warning("key-value store: the entry '" + key + "' cannot be read and is treated as absent");
        return std::nullopt;
    }
    return row;
}

// A null pointer stores NULL in that column; callers pass exactly one of i, f and s. The text is
// bound without a copy, so it must live until this returns.
void SqliteKeyValueStore::Write(const std::string& key, KeyValueType type, const int32_t* i, const double* f,
                                const std::string* s) {
    RequireOpen();
    StatementUse use{upsert_};
    BindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    if (i)
        sqlite3_bind_int(upsert_, 3, *i);
    else
        sqlite3_bind_null(upsert_, 3);
    if (f)
        sqlite3_bind_double(upsert_, 4, *f);
    else
        sqlite3_bind_null(upsert_, 4);
    if (s)
        sqlite3_bind_text(upsert_, 5, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(upsert_, 5);
    Check(sqlite3_step(upsert_), "writing");
}

int32_t SqliteKeyValueStore::GetInt(const std::string& key, int32_t def) {
    std::lock_guard lock(mutex_);
    auto row = ReadRow(key);
    return row && row->type == KeyValueType::Int ? row->i : def;
}

void SqliteKeyValueStore::SetInt(const std::string& key, int32_t value) {
    std::lock_guard lock(mutex_);
    Write(key, KeyValueType::Int, &value, nullptr, nullptr);
}

float SqliteKeyValueStore::GetFloat(const std::string& key, float def) {
    std::lock_guard lock(mutex_);
    auto row = ReadRow(key);
    return row && row->type == KeyValueType::Float ? row->f : def;
}

void SqliteKeyValueStore::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(mutex_);
    if (std::isnan(value)) {
        // SQLite turns a NaN bound as a double into NULL, so it is written as text, in the very
        // spelling that ReadRow compares with.
        static const std::string nan = "NaN";
        Write(key, KeyValueType::Float, nullptr, nullptr, &nan);
    } else {
        // Widening to double is exact, so 0.1f comes back as the same float after ReadRow narrows
        // it.
        double d = value;
        Write(key, KeyValueType::Float, nullptr, &d, nullptr);
    }
}

std::optional<std::string> SqliteKeyValueStore::GetString(const std::string& key, std::optional<std::string> def) {
    std::lock_guard lock(mutex_);
    auto row = ReadRow(key);
    if (row && row->type == KeyValueType::String) return std::move(row->s);
    return def;
}

void SqliteKeyValueStore::SetString(const std::string& key, std::optional<std::string> value) {
    std::lock_guard lock(mutex_);
    const std::string text = value ? std::move(*value) : std::string();
    Write(key, KeyValueType::String, nullptr, nullptr, &text);
}

bool SqliteKeyValueStore::HasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Goes through ReadRow, so a row that cannot be decoded counts as missing here just as it does
    // for the getters.
    return ReadRow(key).has_value();
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    RequireOpen();
    StatementUse use{delete_};
    BindKey(delete_, key);
    // Deleting a key that does not exist also ends in DONE and is no error.
    Check(sqlite3_step(delete_), "deleting");
}

void SqliteKeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    RequireOpen();
    {
        // The inner scope resets the statement before the checkpoint starts.
        StatementUse use{deleteAll_};
        Check(sqlite3_step(deleteAll_), "deleting every entry");
    }
    // A wipe is followed by a quit: make it reach the database file now.
    Check(sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr), "checkpointing");
}

void SqliteKeyValueStore::Save() {
    std::lock_guard lock(mutex_);
    RequireOpen();
    // A full checkpoint has to wait for other connections' writers and older readers; if they
    // outlast the busy timeout, Check throws IOError.
    Check(sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr), "checkpointing");
}

// ---------------------------------------------------------------- the game's store

namespace {
std::mutex g_storeMutex;
// A function-local static is built on first use, so the slot works even when called during the
// start-up of other static objects.
std::shared_ptr<KeyValueStore>& StoreSlot() {
    static std::shared_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

// The reference does not keep the store alive. Code that may still use it after another Set should
// hold currentShared() instead.
KeyValueStore& Store::current() {
    std::lock_guard lock(g_storeMutex);
    if (!StoreSlot()) throw InvalidOperationError("no key-value store is set");
    return *StoreSlot();
}

std::shared_ptr<KeyValueStore> Store::currentShared() {
    std::lock_guard lock(g_storeMutex);
    return StoreSlot();
}

void Store::Set(std::shared_ptr<KeyValueStore> store) {
    std::lock_guard lock(g_storeMutex);
    // If the slot was the last owner, the old store is destroyed here with g_storeMutex held, so a
    // store's destructor must not call into Store.
    StoreSlot() = std::move(store);
}

ScopedMemoryStore::ScopedMemoryStore()
    : store_(std::make_shared<MemoryKeyValueStore>()), previous_(Store::currentShared()) {
    // The previous store was captured in the initializer list, before this replaces it. Scopes can
    // nest as long as they end in reverse order.
    Store::Set(store_);
}

ScopedMemoryStore::~ScopedMemoryStore() {
    // previous_ may be null, which leaves no store set, as before the scope.
    Store::Set(previous_);
}

}  // namespace qf
