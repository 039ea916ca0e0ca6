/*
 * Parses CSV text into columns by header and can turn those columns into rows. SplitRecords cuts
 * the text into records, FillDic takes the first as header and gathers one value list per named
 * column, and Flat transposes the result. Columns and fields keep the order in which they were
 * first set and are found by linear search. Malformed text throws, while an absent file gives an
 * empty map.
 */
#include "core/config/csv_reader.h"

#include "core/config/streaming_assets_reader.h"
#include "engine/base/errors.h"
#include "engine/base/text.h"

// A repeated header replaces the values but keeps its first position, so the order seen by Flat
// does not change.
void CsvColumnMap::Set(const std::string& header, std::vector<std::string> values) {
    for (auto& column : columns_) {
        if (column.first == header) {
            column.second = std::move(values);
            return;
        }
    }
    columns_.emplace_back(header, std::move(values));
}

// The pointer leads into the map's own storage, so don't hold it across a later Set. Null means no
// such column, while a column without rows gives a pointer to an empty list.
const std::vector<std::string>* CsvColumnMap::Find(std::string_view header) const {
    for (const auto& column : columns_)
        if (column.first == header) return &column.second;
    return nullptr;
}

const std::vector<std::string>& CsvColumnMap::At(std::string_view header) const {
    if (const auto* values = Find(header)) return *values;
    throw qf::KeyNotFoundError("no column '" + std::string(header) + "'");
}

void CsvRow::Set(const std::string& header, std::string value) {
    for (auto& field : fields_) {
        if (field.first == header) {
            field.second = std::move(value);
            return;
        }
    }
    fields_.emplace_back(header, std::move(value));
}

const std::string* CsvRow::Find(std::string_view header) const {
    for (const auto& field : fields_)
        if (field.first == header) return &field.second;
    return nullptr;
}

const std::string& CsvRow::At(std::string_view header) const {
    if (const auto* value = Find(header)) return *value;
    throw qf::KeyNotFoundError("no column '" + std::string(header) + "'");
}

namespace {

bool IsFieldSpace(char c) {
    return c == ' ' || c == '\t';
}

// Characters as the record buffer counts them: UTF-16 code units of the UTF-8 text.
size_t CountUnits(std::string_view text) {
    size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        // A lead byte from 0xF0 starts a four-byte sequence, which takes a surrogate pair in
        // UTF-16. So the three bytes of 中 count as 1 and the four of an emoji as 2.
        units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

// A single pass over the text with pos_ as the shared cursor. The text is only viewed, so it must
// outlive the splitter, and AtLineBreak and SkipLineBreak need pos_ to be inside it.
class RecordSplitter {
public:
    explicit RecordSplitter(std::string_view text) : text_(text) {}

    std::vector<std::vector<std::string>> Run() {
        std::vector<std::vector<std::string>> records;
        while (pos_ < text_.size()) {
            const size_t start = pos_;
            if (AtLineBreak()) {  // empty line
                SkipLineBreak();
                continue;
            }
            std::vector<std::string> fields = ReadRecord();
            CheckLength(start);
            // A line of spaces reads as one empty unquoted field and is dropped. A line holding
            // just "" is a real record with one empty value, which only lastFieldQuoted_ can tell
            // apart.
            if (fields.size() == 1 && fields[0].empty() && !lastFieldQuoted_) continue;  // blank line
            records.push_back(std::move(fields));
        }
        return records;
    }

private:
    bool AtLineBreak() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }
    void SkipLineBreak() {
        // Takes \r\n as one break; a lone \r or \n also ends a record.
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    void CheckLength(size_t start) const {
        // The closing line break doesn't count towards the limit, but quotes, commas and breaks
        // inside quoted fields do.
        size_t end = pos_;
        while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
        if (CountUnits(text_.substr(start, end - start)) > CsvReader::kMaxRecordLength)
            throw qf::FormatError("a CSV record is longer than 32768 characters");
    }

    // Reads one record and the line break that ends it.
    std::vector<std::string> ReadRecord() {
        std::vector<std::string> fields;
        while (true) {
            fields.push_back(ReadField());
            if (pos_ >= text_.size()) break;
            if (text_[pos_] == ',') {
                // After a comma another field is always read, even at the end of the text, so "a,"
                // gives two fields, the second empty.
                ++pos_;
                continue;
            }
            SkipLineBreak();  // the field stopped at a line break
            break;
        }
        return fields;
    }

    std::string ReadField() {
        lastFieldQuoted_ = false;
        // Looks ahead with p and leaves pos_ alone, because blanks before a quote are skipped but
        // the unquoted path below trims from the original position.
        size_t p = pos_;
        while (p < text_.size() && IsFieldSpace(text_[p])) ++p;
        if (p < text_.size() && text_[p] == '"') {
            lastFieldQuoted_ = true;
            pos_ = p + 1;
            std::string value;
            while (true) {
                if (pos_ >= text_.size()) throw qf::FormatError("a quoted CSV field is not closed");
                const char c = text_[pos_++];
                if (c != '"') {
                    value.push_back(c);
                } else if (pos_ < text_.size() && text_[pos_] == '"') {
                    // A doubled quote stands for one: "a""b" gives a"b. Commas and line breaks
                    // within the quotes are kept as data.
                    value.push_back('"');
                    ++pos_;
                } else {
                    break;
                }
            }
            // Anything between the closing quote and the separator belongs to the field; spaces are dropped.
            std::string tail;
            while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineBreak()) tail.push_back(text_[pos_++]);
            size_t last = tail.find_last_not_of(" \t");
            // Only blanks at the end of the tail are cut, so "ab" c followed by a blank gives ab
            // c.
            if (last != std::string::npos) value += tail.substr(0, last + 1);
            return value;
        }
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineBreak()) ++pos_;
        std::string_view raw = text_.substr(start, pos_ - start);
        size_t first = 0, last = raw.size();
        while (first < last && IsFieldSpace(raw[first])) ++first;
        while (last > first && IsFieldSpace(raw[last - 1])) --last;
        return std::string(raw.substr(first, last - first));
    }

    std::string_view text_;
    size_t pos_ = 0;
    bool lastFieldQuoted_ = false;
};

}  // namespace

std::vector<std::vector<std::string>> CsvReader::SplitRecords(std::string_view text) {
    return RecordSplitter(text).Run();
}

CsvColumnMap CsvReader::Read(std::string_view name, int skipLine) {
    CsvColumnMap dic;
    std::optional<std::string> text = StreamingAssetsReader::Read(name);
    // An absent text ends here with no columns, but a text that is present and has no records
    // throws in FillDic.
    if (!text) return dic;
    ReadToDic(*text, dic, skipLine);
    return dic;
}

void CsvReader::ReadToDic(std::string_view text, CsvColumnMap& dic, int skipLine) {
    // Columns already in dic stay, unless the new text has the same header.
    FillDic(dic, SplitRecords(text), skipLine);
}

void CsvReader::FillDic(CsvColumnMap& dic, const std::vector<std::vector<std::string>>& splitsList, int skipLine) {
    if (skipLine < 0) throw qf::ArgumentError("skipLine must not be negative");
    if (splitsList.empty()) throw qf::InvalidOperationError("the CSV text holds no header record");
    const std::vector<std::string>& header = splitsList.front();
    // skipLine counts records from the header on, blank lines excluded: 1 starts right after the
    // header, 0 takes the header in as a value. With 10 records and skipLine 3, each column gets 7
    // values. A skipLine past the end gives empty columns.
    const size_t firstRow = std::min(static_cast<size_t>(skipLine), splitsList.size());
    for (size_t column = 0; column < header.size(); ++column) {
        const std::string& name = header[column];
        // Unnamed columns and those marked # are left out before the length check, so a short
        // record passes if only such columns are missing. Fields beyond the header are ignored.
        if (name.empty() || name.front() == '#') continue;
        std::vector<std::string> values;
        values.reserve(splitsList.size() - firstRow);
        for (size_t row = firstRow; row < splitsList.size(); ++row) {
            const std::vector<std::string>& fields = splitsList[row];
            if (column >= fields.size())
                throw qf::FormatError(qf::Format("CSV record {0} has {1} fields; column '{2}' is field {3}", row + 1,
                                                 fields.size(), name, column + 1));
            values.push_back(fields[column]);
        }
        dic.Set(name, std::move(values));
    }
}

std::vector<CsvRow> CsvReader::Flat(const CsvColumnMap& dic) {
    std::vector<CsvRow> rows;
    if (dic.empty()) return rows;
    // The first column sets the number of rows. Longer columns are cut to it, and a shorter one
    // leaves its header unset in the remaining rows. Columns from a single FillDic call have equal
    // lengths.
    rows.resize(dic.begin()->second.size());
    for (const auto& [header, values] : dic) {
        for (size_t i = 0; i < values.size() && i < rows.size(); ++i) rows[i].Set(header, values[i]);
    }
    return rows;
}
