#pragma once
// The fixture data folder, and a writable copy of it that a test may change or break; the copy is removed at scope
// end.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/json.h"

inline std::string FixtureDataRoot() {
    return std::string(QF_TEST_FIXTURES) + "/data";
}

class DataCopy {
public:
    DataCopy() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("qf_data_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(root_);
        std::filesystem::copy(FixtureDataRoot(), root_, std::filesystem::copy_options::recursive);
    }
    ~DataCopy() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    std::string Root() const { return root_.string(); }
    std::filesystem::path Path(const std::string& rel) const { return root_ / std::filesystem::u8path(rel); }
    // Writes the file `rel` (relative to the copy's root), replacing it.
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories(Path(rel).parent_path());
        std::ofstream out(Path(rel), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Replaces the table file "Configs/<table>.json".
    void Table(const std::string& table, const std::string& json) const { Write("Configs/" + table + ".json", json); }
    void Remove(const std::string& rel) const { std::filesystem::remove(Path(rel)); }
    // Drops one row of a table file.
    void RemoveRow(const std::string& rel, const std::string& key) const {
        std::ifstream in(Path(rel), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        qf::Json table = qf::ParseJson(text);
        table.erase(key);
        std::ofstream(Path(rel), std::ios::binary | std::ios::trunc) << qf::DumpJson(table);
    }

private:
    std::filesystem::path root_;
};
