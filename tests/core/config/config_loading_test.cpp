/*
 * Checks how the configuration tables are loaded from JSON and what is left when a load stops.
 * Initialize reads the tables one after another in a fixed order and logs success only at the end.
 * The first bad table throws, so tables before it stay filled and those after it stay empty. Most
 * tests write one changed table into a copy of the data, make the copy the root and load, then
 * look at the tables, the exception and the log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "core/config/streaming_assets_reader.h"
#include "engine/base/errors.h"
#include "support/config_test_support.h"

namespace {

using Keys = std::vector<std::string>;

TEST_F(ConfigTest, LoadsEveryTableInFileOrderAndLogsSuccess) {
    ConfigData& config = Loaded();
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Info, "数据加载成功"));
    EXPECT_EQ(ConfigData::TableNames().size(), 26u);

    EXPECT_EQ(config._configDatas.size(), 24u);
    EXPECT_EQ(config.levelData.Keys(), (Keys{"1", "2", "3"}));
    EXPECT_EQ(config.soldierDatas.Keys(), (Keys{"10000", "10001", "10002", "10003"}));
    EXPECT_EQ(config.itemDatas.First().first, "10000");
    // Going by number, 1001 would come before 10000. As the last key it shows that the rows are
    // not sorted by value.
    EXPECT_EQ(config.itemDatas.Last().first, "1001");
    EXPECT_EQ(config.mainLuckyDrawDatas.Keys(), (Keys{"201", "202"}));
    EXPECT_EQ(config.stageDatas.size(), 2u);
    EXPECT_EQ(config.arenaDatas.size(), 2u);
    EXPECT_EQ(config.trapDatas.size(), 1u);
    EXPECT_EQ(config.fragmentMapperDatas.size(), 6u);
    EXPECT_FLOAT_EQ(config.upCostDatas.At("4").inkCost, 8.5f);
    EXPECT_EQ(config.rewardDatas.At("50000").rewardNum, "20");
}

TEST_F(ConfigTest, MissingMembersKeepDefaultsAndExtraMembersAreSkipped) {
    ConfigData& config = Loaded();
    const SoldierData& catapult = config.soldierDatas.At("10003");  // no displacement, skillID, enable members
    EXPECT_EQ(catapult.displacement, 0);
    EXPECT_EQ(catapult.skillID, 0);
    EXPECT_EQ(catapult.enable, 0);
    EXPECT_FLOAT_EQ(catapult.hurtRange, 0.0f);
    EXPECT_FLOAT_EQ(catapult.attackRange, 12.0f);

    const SoldierData& archer = config.soldierDatas.At("10001");  // carries an extra "remark" member
    EXPECT_EQ(archer.soliderName, "弓箭手");
    EXPECT_EQ(archer.skillID, 10);

    // The default here is true, while a soldier row without the member has enable 0, so the same
    // omission has opposite results in the two tables.
    EXPECT_TRUE(config.premiumDatas.At("1").enable);  // no enable member
    EXPECT_TRUE(config.premiumDatas.At("2").enable);
    EXPECT_FALSE(config.premiumDatas.At("3").enable);
}

TEST_F(ConfigTest, EnabledSoldiersAreTheRowsWithEnableOneInFileOrder) {
    ConfigData& config = Loaded();
    // 10002 has enable 0, 10003 has no enable member.
    EXPECT_EQ(config.enableSoldierDatas.Keys(), (Keys{"10000", "10001"}));
    EXPECT_EQ(config.enableSoldierDatas.At("10001").soliderName, "弓箭手");
}

TEST_F(ConfigTest, EnableValuesOtherThanOneLeaveTheSoldierOut) {
    DataCopy copy;
    copy.Write("Configs/士兵表.json", R"({
        "a": {"soliderID": "a", "enable": 2},
        "b": {"soliderID": "b", "enable": 1},
        "c": {"soliderID": "c", "enable": -1},
        "d": {"soliderID": "d", "enable": 1}
    })");
    UseDataRoot(copy.Root());
    EXPECT_EQ(Loaded().enableSoldierDatas.Keys(), (Keys{"b", "d"}));
}

TEST_F(ConfigTest, DuplicateEnabledSoldierIdStopsTheLoad) {
    DataCopy copy;
    copy.Write("Configs/士兵表.json", R"({
        "10000": {"soliderID": "10000", "enable": 1},
        "10001": {"soliderID": "10000", "enable": 1}
    })");
    UseDataRoot(copy.Root());
    EXPECT_THROW(Config().Initialize(), qf::Error);
    EXPECT_FALSE(log_->Contains("数据加载成功"));
    // The soldier table itself is complete with both rows, because it is keyed by row. The failure
    // comes while the enabled list is built, before the upgrade cost table is read.
    EXPECT_EQ(Config().soldierDatas.size(), 2u);
    EXPECT_TRUE(Config().upCostDatas.empty());
}

TEST_F(ConfigTest, DuplicateDisabledSoldierIdsAreFine) {
    DataCopy copy;
    copy.Write("Configs/士兵表.json", R"({
        "x": {"soliderID": "10000", "enable": 1},
        "y": {"soliderID": "10000", "enable": 0}
    })");
    UseDataRoot(copy.Root());
    EXPECT_EQ(Loaded().enableSoldierDatas.Keys(), (Keys{"10000"}));
}

TEST_F(ConfigTest, MissingTableFileLogsTheReadErrorAndStopsAtThatTable) {
    DataCopy copy;
    copy.Remove("Configs/关卡表.json");
    UseDataRoot(copy.Root());
    EXPECT_THROW(Config().Initialize(), qf::IOError);

    // The full path depends on the current data root, so it is built after the root was changed.
    const std::string fullPath = qf::DataFolder::FullPath("Configs/关卡表.json");
    EXPECT_TRUE(log_->ContainsPart("读取错误. 文件路径:" + fullPath + ", 错误: "));
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 1u);
    EXPECT_FALSE(log_->Contains("数据加载成功"));
    // Tables before it are loaded, the rest stay empty.
    EXPECT_EQ(Config().upCostDatas.size(), 8u);
    EXPECT_EQ(Config().enableSoldierDatas.size(), 2u);
    EXPECT_TRUE(Config().levelData.empty());
    EXPECT_TRUE(Config().arenaDatas.empty());
    EXPECT_TRUE(Config().fragmentMapperDatas.empty());
}

TEST_F(ConfigTest, ValuesOfTheWrongJsonTypeStopTheLoadNamingFileAndField) {
    struct Case {
        const char* text;
        // Text that must appear in the message: row key, a dot and the member name, or the quoted
        // row key when the row itself has the wrong type.
        const char* field;
    };
    const Case cases[] = {
        {R"({"1": {"level": "1"}})", "1.level"},         // integer given as text
        {R"({"1": {"level": 1.5}})", "1.level"},         // not an integer
        {R"({"1": {"level": 1.0}})", "1.level"},         // a float literal is not an integer
        {R"({"1": {"lineID": 7}})", "1.lineID"},         // text given as a number
        {R"({"1": {"level": 4294967296}})", "1.level"},  // out of 32-bit range
        {R"({"1": 5})", "'1'"},                          // a row that is not an object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataCopy copy;
        copy.Write("Configs/关卡表.json", c.text);
        UseDataRoot(copy.Root());
        try {
            Config().Initialize();
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const qf::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("Configs/关卡表.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        // The rows are not kept when one of them fails, so the table is not left half filled.
        EXPECT_TRUE(Config().levelData.empty());
    }
}

TEST_F(ConfigTest, TableFilesThatAreNotOneObjectOfRowsStopTheLoad) {
    // Covers text without any value, a value of another kind, a repeated row key and an object
    // that is not closed. Each has to stop the load in the same way as a wrong member type.
    for (const char* text : {"", "   ", "null", "[]", "{\"1\": {}, \"1\": {}}", "{"}) {
        SCOPED_TRACE(text);
        DataCopy copy;
        copy.Write("Configs/地图表.json", text);
        UseDataRoot(copy.Root());
        EXPECT_THROW(Config().Initialize(), qf::JsonError);
        EXPECT_FALSE(log_->Contains("数据加载成功"));
    }
}

TEST_F(ConfigTest, LeadingByteOrderMarkIsSkipped) {
    DataCopy copy;
    // The three escaped bytes are the UTF-8 byte order mark. A hex escape in C++ takes in all the
    // hex digits that follow it; the brace is not one, so the last escape ends where it should.
    copy.Write("Configs/陷阱表.json", "\xEF\xBB\xBF{\"9\": {\"id\": \"9\", \"hurt\": 2.5}}");
    UseDataRoot(copy.Root());
    EXPECT_FLOAT_EQ(Loaded().trapDatas.At("9").hurt, 2.5f);
}

TEST_F(ConfigTest, TheReaderReadsUtf8AndRefusesOtherEncodings) {
    DataCopy copy;
    copy.Write("Configs/说明.txt", "\xEF\xBB\xBF兵");
    UseDataRoot(copy.Root());
    // Naming no encoding means UTF-8, and the name is accepted in either case and with or without
    // the hyphen.
    for (std::optional<std::string_view> encoding :
         {std::optional<std::string_view>(), std::optional<std::string_view>("UTF-8"),
          std::optional<std::string_view>("utf8")})
        EXPECT_EQ(StreamingAssetsReader::Read("Configs/说明.txt", encoding), "兵") << encoding.value_or("(none)");
    for (std::string_view other : {"GBK", "utf-16", ""}) {
        try {
            StreamingAssetsReader::Read("Configs/说明.txt", other);
            ADD_FAILURE() << other << ": accepted";
        } catch (const qf::ArgumentError& e) {
            // The message has to quote the refused name, so that a wrong argument can be
            // recognised from the log.
            EXPECT_NE(std::string(e.what()).find("'" + std::string(other) + "'"), std::string::npos) << e.what();
        }
    }
    // An absent file is reported by an empty optional, while an encoding that is not supported
    // throws.
    EXPECT_EQ(StreamingAssetsReader::Read("Configs/缺.txt", "utf-8"), std::nullopt);
}

TEST_F(ConfigTest, TablesAreEmptyBeforeInitialize) {
    EXPECT_TRUE(Config().levelData.empty());
    EXPECT_TRUE(Config().itemDatas.empty());
    // The two layout counts are available without loading, since they do not come from a table.
    EXPECT_EQ(Config().bstacleDataSize, 26);
    EXPECT_EQ(Config().enemyDataSize, 26);
    EXPECT_THROW(Config().GetLevelData(1), qf::InvalidOperationError);
}

}  // namespace
