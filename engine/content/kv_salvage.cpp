// Opening the save with a check, and salvaging a damaged one.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/kv_store.h"

namespace qf {

// One row as the file holds it, columns kept with their storage classes.
struct detail::RawKvRow {
    std::string key;
    std::optional<int64_t> type;
    std::optional<int64_t> i;
    std::optional<double> f;
    std::optional<std::string> s;
};

namespace {

namespace fs = std::filesystem;

bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A read-only connection that closes itself.
struct ReadConnection {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    explicit ReadConnection(const std::string& path) {
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~ReadConnection() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
};

// Why the file cannot be used as it is: empty when it is sound. IOError for failures that are no damage (no
// permission, the disk), which salvage cannot mend.
std::string Damage(const std::string& path) {
    ReadConnection c(path);
    if (c.rc != SQLITE_OK) {
        if (IsDamage(c.rc)) return sqlite3_errstr(c.rc);
        throw IOError("cannot open the key-value store '" + path + "': " + sqlite3_errstr(c.rc));
    }
    Statement check(c.db, "PRAGMA quick_check");
    if (check.rc != SQLITE_OK) {
        if (IsDamage(check.rc)) return sqlite3_errmsg(c.db);
        throw IOError("cannot check the key-value store '" + path + "': " + sqlite3_errmsg(c.db));
    }
    int rc = sqlite3_step(check.stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        std::string result = text ? text : "";
        return result == "ok" ? std::string() : "the integrity check reports: " + result;
    }
    if (IsDamage(rc)) return sqlite3_errmsg(c.db);
    throw IOError("cannot check the key-value store '" + path + "': " + sqlite3_errmsg(c.db));
}

detail::RawKvRow ReadRaw(sqlite3_stmt* stmt, int first) {
    detail::RawKvRow row;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, first));
    row.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, first)));
    auto integer = [&](int col) -> std::optional<int64_t> {
        if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER) return std::nullopt;
        return sqlite3_column_int64(stmt, col);
    };
    row.type = integer(first + 1);
    row.i = integer(first + 2);
    const int fType = sqlite3_column_type(stmt, first + 3);
    if (fType == SQLITE_FLOAT || fType == SQLITE_INTEGER) row.f = sqlite3_column_double(stmt, first + 3);
    if (sqlite3_column_type(stmt, first + 4) == SQLITE_TEXT) {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(stmt, first + 4));
        row.s = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(stmt, first + 4)));
    }
    return row;
}

// Every row that can still be read: the table in rowid order as far as it goes, then each key the primary-key
// index still lists, looked up on its own (a damaged page then costs only the rows on it).
std::vector<detail::RawKvRow> ReadableRows(const std::string& path) {
    std::vector<detail::RawKvRow> rows;
    ReadConnection c(path);
    if (c.rc != SQLITE_OK) return rows;
    // Lets a file shorter than its header says be read as far as it goes, instead of refusing it as a whole.
    sqlite3_exec(c.db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    std::set<std::string> seen;
    {
        Statement scan(c.db, "SELECT key, type, i, f, s FROM kv ORDER BY rowid");
        if (scan.rc == SQLITE_OK) {
            while (sqlite3_step(scan.stmt) == SQLITE_ROW) {
                if (sqlite3_column_type(scan.stmt, 0) != SQLITE_TEXT) continue;
                rows.push_back(ReadRaw(scan.stmt, 0));
                seen.insert(rows.back().key);
            }
        }
    }
    std::vector<std::string> indexed;
    {
        Statement keys(c.db, "SELECT key FROM kv ORDER BY key");
        if (keys.rc == SQLITE_OK) {
            while (sqlite3_step(keys.stmt) == SQLITE_ROW) {
                if (sqlite3_column_type(keys.stmt, 0) != SQLITE_TEXT) continue;
                const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(keys.stmt, 0));
                std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(keys.stmt, 0)));
                if (!seen.count(key)) indexed.push_back(std::move(key));
            }
        }
    }
    Statement one(c.db, "SELECT key, type, i, f, s FROM kv WHERE key = ?1");
    if (one.rc != SQLITE_OK) return rows;
    for (const std::string& key : indexed) {
        sqlite3_bind_text(one.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(one.stmt) == SQLITE_ROW && seen.insert(key).second) rows.push_back(ReadRaw(one.stmt, 0));
        sqlite3_reset(one.stmt);
        sqlite3_clear_bindings(one.stmt);
    }
    return rows;
}

// "<file>.corrupt", or with the local time when that is taken (and a counter when that is taken too).
fs::path CorruptName(const fs::path& file) {
    fs::path plain = file;
    plain += ".corrupt";
    std::error_code ec;
    if (!fs::exists(plain, ec)) return plain;
    const LocalDateTime now = WallClock::current().localNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    fs::path stamped = plain;
    stamped += stamp;
    fs::path candidate = stamped;
    for (int n = 2; fs::exists(candidate, ec); ++n) {
        candidate = stamped;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

void MoveAside(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        throw IOError("cannot keep the damaged save '" + from.string() + "' as '" + to.string() + "': " + ec.message());
}

}  // namespace

void SqliteKeyValueStore::InsertRaw(const std::vector<detail::RawKvRow>& rows) {
    RequireOpen();
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, type, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5)", -1,
                             &insert, nullptr),
          "preparing the copy");
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{insert};
    Check(sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr), "starting the copy");
    try {
        for (const detail::RawKvRow& row : rows) {
            sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
            if (row.type)
                sqlite3_bind_int64(insert, 2, *row.type);
            else
                sqlite3_bind_null(insert, 2);
            if (row.i)
                sqlite3_bind_int64(insert, 3, *row.i);
            else
                sqlite3_bind_null(insert, 3);
            if (row.f)
                sqlite3_bind_double(insert, 4, *row.f);
            else
                sqlite3_bind_null(insert, 4);
            if (row.s)
                sqlite3_bind_text(insert, 5, row.s->data(), static_cast<int>(row.s->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(insert, 5);
            Check(sqlite3_step(insert), "copying a row");
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
        Check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), "finishing the copy");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::shared_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenSave(const std::string& path) {
    std::error_code ec;
    const fs::path file(path);
    if (!fs::exists(file, ec)) return std::make_shared<SqliteKeyValueStore>(path);
    const std::string damage = Damage(path);
    if (damage.empty()) return std::make_shared<SqliteKeyValueStore>(path);

    const std::vector<detail::RawKvRow> rows = ReadableRows(path);
    const fs::path aside = CorruptName(file);
    MoveAside(file, aside);
    // The journal files belong to the damaged file: a write-ahead log with content goes with it (a fresh file must
    // never replay it; an empty one is only what reading left), the shared-memory index is rebuilt.
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path from = file;
        from += suffix;
        fs::path to = aside;
        to += suffix;
        if (!fs::exists(from, ec)) continue;
        if (fs::file_size(from, ec) == 0 && !ec)
            fs::remove(from, ec);
        else
            MoveAside(from, to);
    }
    fs::path shm = file;
    shm += "-shm";
    fs::remove(shm, ec);

    auto store = std::make_shared<SqliteKeyValueStore>(path);
    store->InsertRaw(rows);
    Log::Error("save: '" + path + "' was damaged (" + damage + "); kept it as '" + aside.string() +
               "' and started a fresh save with the " + std::to_string(rows.size()) + " rows that could be read");
    return store;
}

}  // namespace qf
