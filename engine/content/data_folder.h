#pragma once
// The application's read-only data folder (tables, level files, CSV) and the writable persistent folder (the
// store, logs, editor layouts). Both roots are set at start-up from the command line or the environment; tests
// point them at fixtures or temporary folders. Paths are UTF-8 and may hold Chinese names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

class DataFolder {
public:
    static void SetRoot(std::string root);
    static const std::string& root();
    // Root + "/" + rel.
    static std::string FullPath(std::string_view rel);
    // True when a regular file exists at FullPath(rel).
    static bool Exists(std::string_view rel);
    // The file's text (UTF-8); a leading byte-order mark is skipped. IOError naming the path when it cannot be read.
    static std::string ReadText(std::string_view rel);
    // The file's bytes. IOError naming the path when it cannot be read.
    static std::vector<uint8_t> ReadBytes(std::string_view rel);
};

class PersistentFolder {
public:
    static void SetRoot(std::string root);
    static const std::string& root();
    // Root + "/" + rel.
    static std::string FullPath(std::string_view rel);
    // Creates the root folder (and parents) when missing; IOError when it cannot.
    static void EnsureRoot();
};

// Points the data folder (and optionally the persistent folder) somewhere for the scope's lifetime (tests).
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(std::string dataRoot, std::string persistentRoot = std::string());
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

private:
    std::string previousData_;
    std::string previousPersistent_;
    bool persistentSet_ = false;
};

// Reads a whole file by its full path (no byte-order mark handling); IOError naming the path when it cannot.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Strips a leading UTF-8 byte-order mark.
std::string_view SkipByteOrderMark(std::string_view text);

}  // namespace qf
