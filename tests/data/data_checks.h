// Checks of the shipped data folder (tables, layout files, ad placements) on the raw JSON and CSV text.
//
// The checker reads the files itself, with no coercion: a value must already have the JSON type its
// record field has. Every finding names the table (or file), the row and the field it is about.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace qfdata {

using Json = nlohmann::ordered_json;

struct Finding {
    std::string table;  // table name, or the file path relative to the data folder
    std::string row;    // row key (or element index), empty for the whole file
    std::string field;  // field name, empty for the whole row
    std::string message;

    std::string Text() const;
};

class Report {
public:
    void Error(std::string table, std::string row, std::string field, std::string message);
    void Warn(std::string table, std::string row, std::string field, std::string message);

    const std::vector<Finding>& Errors() const { return errors_; }
    const std::vector<Finding>& Warnings() const { return warnings_; }
    // True when some error's text contains every given part.
    bool HasError(const std::vector<std::string>& parts) const;
    // The same over the warnings.
    bool HasWarning(const std::vector<std::string>& parts) const;

private:
    std::vector<Finding> errors_;
    std::vector<Finding> warnings_;
};

// One CSV record: its fields (trimmed) and the length of its raw text.
struct CsvRecord {
    std::vector<std::string> fields;
    size_t rawLength = 0;
    int line = 0;
};

struct DataSet {
    std::map<std::string, Json> tables;     // table name -> parsed object (absent when unreadable)
    std::map<std::string, Json> obstacles;  // layout id -> obstacle file
    std::map<std::string, Json> enemies;    // layout id -> enemy-line file
    bool adTablePresent = false;
    bool adUtf8 = true;
    std::vector<CsvRecord> adRecords;  // header first
    std::string adError;               // CSV syntax problem, empty when none
};

// The 26 table names in load order.
const std::vector<std::string>& TableNames();

// The checker's own schema of a table, in its order: each field's name and kind ("int", "float", "text" or
// "bool"). Empty for a name that is not a table.
std::vector<std::pair<std::string, std::string>> TableSchema(const std::string& table);

// Parses JSON text strictly: a leading UTF-8 byte-order mark is skipped, anything else that is not one
// valid JSON document fails, and so does a member name repeated within one object (at any depth).
// On failure `error` tells what and where.
bool ParseStrict(const std::string& text, Json& out, std::string& error);

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& text);

// Splits CSV text into records (comma-separated, quoted fields with doubled quotes, fields trimmed,
// blank lines skipped). On unbalanced quotes `error` is set and the records read so far are kept.
std::vector<CsvRecord> ParseCsv(const std::string& text, std::string& error);

// Reads the data folder: every table, the layout files 1..26 of both kinds plus every other layout id
// a level row names, and the ad table. Unreadable or malformed files are reported as errors.
DataSet LoadDataSet(const std::filesystem::path& root, Report& report);

// A named group of checks over a loaded data set.
struct Check {
    std::string name;
    std::function<void(const DataSet&, Report&)> run;
};
// gtest prints a parameter with this instead of its raw bytes.
inline void PrintTo(const Check& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<Check>& AllChecks();
void RunAllChecks(const DataSet& data, Report& report);

}  // namespace qfdata
