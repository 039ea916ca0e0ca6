/*
 * Runs CSV text through the reader in stages. SplitRecords breaks text into records of fields,
 * ReadToDic turns the records into a map from header to column values, and Flat turns that map
 * into rows that keep the header order. The Columns helper does the middle step, and the row tests
 * pass its result on to Flat. The last two tests use the config fixture instead, and read by path
 * to check a real table and a missing file.
 */
#include "core/config/csv_reader.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "support/config_test_support.h"

namespace {

using Fields = std::vector<std::string>;
using Records = std::vector<Fields>;

// Names come out in the map's own iteration order, so comparing the result checks the order of the
// columns as well as their presence.
std::vector<std::string> Headers(const CsvColumnMap& map) {
    std::vector<std::string> names;
    for (const auto& [name, values] : map) names.push_back(name);
    return names;
}

// The reader's exceptions pass through, which lets EXPECT_THROW wrap a call directly.
CsvColumnMap Columns(std::string_view text, int skipLine = 1) {
    CsvColumnMap map;
    CsvReader::ReadToDic(text, map, skipLine);
    return map;
}

TEST(CsvSplitTest, RecordsAndFields) {
    struct Case {
        const char* name;
        std::string text;
        Records records;
    };
    // Blank and whitespace-only lines give no record, but a line holding just a quoted empty field
    // gives one record with one empty field.
    const Case cases[] = {
        {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"no final line break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"crlf and cr", "a,b\r\n1,2\r3,4\r\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        {"blank lines", "a\n\n1\r\n\r\n   \n2\n", {{"a"}, {"1"}, {"2"}}},
        {"quoted comma and doubled quote", "x\n\"a, \"\"b\"\"\",c\n", {{"x"}, {"a, \"b\"", "c"}}},
        {"quoted line break", "x\n\"one\r\ntwo\",3\n", {{"x"}, {"one\r\ntwo", "3"}}},
        {"spaces around fields", "  a ,\tb\t, c\n", {{"a", "b", "c"}}},
        {"spaces inside a quoted field kept", "  \" a \" ,b\n", {{" a ", "b"}}},
        {"quote inside an unquoted field", "ab\"c,d\n", {{"ab\"c", "d"}}},
        {"empty fields", ",,\n", {{"", "", ""}}},
        {"quoted empty field is a record", "\"\"\n", {{""}}},
        {"utf-8", "名字,位置\n金币,商店\n", {{"名字", "位置"}, {"金币", "商店"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CsvReader::SplitRecords(c.text), c.records);
    }
}

TEST(CsvSplitTest, RecordLengthLimitAndUnclosedQuote) {
    const std::string limit(CsvReader::kMaxRecordLength, 'x');
    // The closing line break does not count toward the limit, while one more character does.
    EXPECT_EQ(CsvReader::SplitRecords(limit + "\n").size(), 1u);
    EXPECT_THROW(CsvReader::SplitRecords(limit + "y\n"), qf::FormatError);
    // Characters, not bytes: 32768 Chinese characters are within the limit.
    std::string wide;
    for (size_t i = 0; i < CsvReader::kMaxRecordLength; ++i) wide += "字";
    EXPECT_EQ(CsvReader::SplitRecords(wide).size(), 1u);
    // The open quote takes in the comma and the line break, then reaches the end of the text
    // unclosed.
    EXPECT_THROW(CsvReader::SplitRecords("a\n\"open,b\n"), qf::FormatError);
}

TEST(CsvColumnsTest, HeaderRulesAndSkipLine) {
    // The empty header and the one starting with # are dropped along with their x and y values.
    CsvColumnMap map = Columns("name,,#note,value\n1,x,y,10\n2,x,y,20\n3,x,y,30\n", 1);
    EXPECT_EQ(Headers(map), (std::vector<std::string>{"name", "value"}));
    EXPECT_EQ(map.At("name"), (Fields{"1", "2", "3"}));
    EXPECT_EQ(map.At("value"), (Fields{"10", "20", "30"}));
    EXPECT_EQ(CsvReader::Flat(map).size(), 3u);

    // With nothing skipped, the header record also becomes the first row, giving 4 rows instead of
    // 3.
    std::vector<CsvRow> withHeader = CsvReader::Flat(Columns("name,value\n1,10\n2,20\n3,30\n", 0));
    ASSERT_EQ(withHeader.size(), 4u);
    EXPECT_EQ(withHeader[0].At("name"), "name");
    EXPECT_EQ(withHeader[3].At("value"), "30");

    // Skipping 2 drops the header and the value 1. Skipping past the end gives no rows, but a
    // negative count is an error.
    EXPECT_EQ(CsvReader::Flat(Columns("name\n1\n2\n", 2)).size(), 1u);
    EXPECT_TRUE(CsvReader::Flat(Columns("name\n1\n", 5)).empty());
    EXPECT_THROW(Columns("a\n1\n", -1), qf::ArgumentError);
}

TEST(CsvColumnsTest, ALaterDuplicateHeaderReplacesTheColumnInItsPlace) {
    CsvColumnMap map = Columns("a,b,a\n1,2,3\n");
    EXPECT_EQ(Headers(map), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(map.At("a"), (Fields{"3"}));
}

TEST(CsvColumnsTest, ShortRowsAndEmptyTextAreErrors) {
    EXPECT_THROW(Columns("a,b,c\n1,2\n"), qf::FormatError);
    EXPECT_NO_THROW(Columns("a,b,#c\n1,2\n"));  // the short field belongs to a skipped column
    EXPECT_NO_THROW(Columns("a,b\n1,2,3\n"));   // longer rows are fine
    EXPECT_THROW(Columns(""), qf::InvalidOperationError);
    EXPECT_THROW(Columns("\n\r\n"), qf::InvalidOperationError);
    EXPECT_TRUE(CsvReader::Flat(CsvColumnMap()).empty());
}

TEST(CsvRowsTest, RowsCarryTheColumnsInHeaderOrder) {
    // The blank line between the two rows is passed over, and the trailing comma gives w an empty
    // value.
    std::vector<CsvRow> rows = CsvReader::Flat(Columns("k,v,w\n\"x,1\",\"a \"\"q\"\"\",z\n\ny,2,\n"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].At("k"), "x,1");
    EXPECT_EQ(rows[0].At("v"), "a \"q\"");
    EXPECT_EQ(rows[1].At("w"), "");
    std::vector<std::string> order;
    for (const auto& [header, value] : rows[1]) order.push_back(header);
    EXPECT_EQ(order, (std::vector<std::string>{"k", "v", "w"}));
    EXPECT_EQ(rows[1].Find("missing"), nullptr);
    EXPECT_THROW(rows[1].At("missing"), qf::KeyNotFoundError);
}

TEST_F(ConfigTest, AdInformationTableOfTheFixtureHasEveryPlacement) {
    std::vector<CsvRow> rows = CsvReader::ReadRows("Ad/adInfo.csv", 1);
    ASSERT_EQ(rows.size(), 16u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].At("rit_scene"), std::to_string(i + 1));
    EXPECT_EQ(rows[3].At("title"), "防御力");
    EXPECT_EQ(rows[0].begin()->first, "rit_scene");
}

TEST_F(ConfigTest, MissingCsvFileGivesAnEmptyResultAfterTheReadLog) {
    EXPECT_TRUE(CsvReader::Read("Ad/none.csv", 1).empty());
    EXPECT_TRUE(CsvReader::ReadRows("Ad/none.csv", 1).empty());
    // The expected text stops before the system's own error wording, which differs between
    // platforms.
    EXPECT_TRUE(log_->ContainsPart("读取错误. 文件路径:" + qf::DataFolder::FullPath("Ad/none.csv") + ", 错误: "));
}

}  // namespace
