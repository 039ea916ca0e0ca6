#pragma once
// Comma-separated UTF-8 files of the read-only data folder, addressed by column name.
//
// Records end at a line break (LF, CR or CRLF); empty lines are skipped. Fields are separated by ","; a field that
// starts (after spaces) with a double quote runs to its closing quote, with "," and line breaks kept and "" standing
// for one quote; a quote inside an unquoted field is kept as is; spaces around an unquoted field are dropped. A
// record longer than 32768 characters is an error.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Column name -> the column's values in data-row order; columns in the order their headers first appear.
class CsvColumnMap {
public:
    using value_type = std::pair<std::string, std::vector<std::string>>;

    // Replaces the column's values when the header is already present (keeping its place).
    void Set(const std::string& header, std::vector<std::string> values);
    const std::vector<std::string>* Find(std::string_view header) const;
    // KeyNotFoundError when absent.
    const std::vector<std::string>& At(std::string_view header) const;
    size_t size() const { return columns_.size(); }
    bool empty() const { return columns_.empty(); }
    std::vector<value_type>::const_iterator begin() const { return columns_.begin(); }
    std::vector<value_type>::const_iterator end() const { return columns_.end(); }

private:
    std::vector<value_type> columns_;
};

// One data row: header -> value, in column order.
class CsvRow {
public:
    using value_type = std::pair<std::string, std::string>;

    void Set(const std::string& header, std::string value);
    const std::string* Find(std::string_view header) const;
    // KeyNotFoundError when absent.
    const std::string& At(std::string_view header) const;
    size_t size() const { return fields_.size(); }
    std::vector<value_type>::const_iterator begin() const { return fields_.begin(); }
    std::vector<value_type>::const_iterator end() const { return fields_.end(); }

private:
    std::vector<value_type> fields_;
};

class CsvReader {
public:
    static constexpr size_t kMaxRecordLength = 32768;

    // The columns of a data-folder file; empty when the file cannot be read (the reader logs it). The header is
    // the first record; data rows are the records after the first `skipLine` ones.
    static CsvColumnMap Read(std::string_view name, int skipLine);
    static void ReadToDic(std::string_view text, CsvColumnMap& dic, int skipLine);
    // InvalidOperationError without a header record; FormatError for a data row too short for a kept column;
    // ArgumentError for a negative skipLine. Headers that are empty or begin with "#" are left out.
    static void FillDic(CsvColumnMap& dic, const std::vector<std::vector<std::string>>& splitsList, int skipLine);
    static std::vector<CsvRow> Flat(const CsvColumnMap& dic);
    static std::vector<CsvRow> ReadRows(std::string_view name, int skipLine) { return Flat(Read(name, skipLine)); }

    // Splits text into records of fields by the rules above. FormatError for an overlong record or a quoted field
    // that is never closed.
    static std::vector<std::vector<std::string>> SplitRecords(std::string_view text);
};
