/*
 * Resolves relative names against two process-wide root folders and reads whole files from the
 * result. One mutex guards both roots; the path builders hold it only while joining strings, so
 * file access happens outside the lock. Text and byte reads share ReadFileBytes, and only text
 * drops a byte-order mark. ScopedDataFolder swaps the same global roots, so its effect reaches
 * every thread.
 */
#include "engine/content/data_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/base/errors.h"

namespace qf {

namespace {

std::mutex g_mutex;
std::string g_dataRoot = "data";
std::string g_persistentRoot = "save";

std::string Join(const std::string& root, std::string_view rel) {
    std::string out = root;
    out.push_back('/');
    out.append(rel);
    return out;
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::error_code ec;
    // Checked first because on some platforms fopen opens a directory and only the read fails,
    // which would give a less clear message.
    if (std::filesystem::is_directory(path, ec)) throw IOError("cannot read '" + path + "': it is a directory");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw IOError("cannot read '" + path + "': " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t buffer[64 * 1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // A read of zero bytes means either the end of the file or an error. The flag must be taken
    // before fclose, after which the stream can't be asked.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw IOError("cannot read '" + path + "': read error");
    return bytes;
}

// Removes at most one mark and copies nothing; the result views the caller's text.
std::string_view SkipByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

void DataFolder::SetRoot(std::string root) {
    std::lock_guard lock(g_mutex);
    g_dataRoot = std::move(root);
}

const std::string& DataFolder::root() {
    std::lock_guard lock(g_mutex);
    return g_dataRoot;
}

std::string DataFolder::FullPath(std::string_view rel) {
    std::lock_guard lock(g_mutex);
    return Join(g_dataRoot, rel);
}

bool DataFolder::Exists(std::string_view rel) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(rel), ec);
}

std::string DataFolder::ReadText(std::string_view rel) {
    auto bytes = ReadFileBytes(FullPath(rel));
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::string(SkipByteOrderMark(text));
}

std::vector<uint8_t> DataFolder::ReadBytes(std::string_view rel) {
    return ReadFileBytes(FullPath(rel));
}

void PersistentFolder::SetRoot(std::string root) {
    std::lock_guard lock(g_mutex);
    g_persistentRoot = std::move(root);
}

const std::string& PersistentFolder::root() {
    std::lock_guard lock(g_mutex);
    return g_persistentRoot;
}

std::string PersistentFolder::FullPath(std::string_view rel) {
    std::lock_guard lock(g_mutex);
    return Join(g_persistentRoot, rel);
}

void PersistentFolder::EnsureRoot() {
    // Goes through root(), which takes the lock itself. The mutex is not recursive, so this
    // function must not hold it here.
    std::string root = PersistentFolder::root();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) throw IOError("cannot create the folder '" + root + "': " + ec.message());
}

// Both old roots are saved, and persistentSet_ worked out, before the arguments are moved from.
ScopedDataFolder::ScopedDataFolder(std::string dataRoot, std::string persistentRoot)
    : previousData_(DataFolder::root()),
      previousPersistent_(PersistentFolder::root()),
      persistentSet_(!persistentRoot.empty()) {
    DataFolder::SetRoot(std::move(dataRoot));
    if (persistentSet_) PersistentFolder::SetRoot(std::move(persistentRoot));
}

// Nested scopes must end in reverse order, or an outer scope's root comes back too early.
ScopedDataFolder::~ScopedDataFolder() {
    DataFolder::SetRoot(previousData_);
    if (persistentSet_) PersistentFolder::SetRoot(previousPersistent_);
}

}  // namespace qf
