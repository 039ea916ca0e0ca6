/*
 * Checks the lookups between enum values and item ids, and the fragment, job and quality lookups.
 * ItemMapperTest puts a counting mapper behind the static ItemMapper facade, so the counters show
 * which questions reach the table and which the cache answers. Tests change rows of the loaded
 * config in place. Because successful answers are cached, such a change has to come before the
 * first successful lookup it is meant to affect.
 */
#include <gtest/gtest.h>

#include "core/config/character_mapping.h"
#include "core/config/fragment_mapper.h"
#include "core/config/job_quality_mapper.h"
#include "core/player/currency_id.h"
#include "engine/base/errors.h"
#include "support/config_test_support.h"

namespace {

// Counts the calls that reach the game's mapper behind the cached facade.
class CountingMapper : public GameItemMapper {
public:
    int enumCalls = 0;
    int idCalls = 0;
    // Counts before delegating, so a lookup that throws is counted too.
    int64_t GetEnumName(const ItemEnumType& type, const std::string& id) override {
        ++enumCalls;
        return GameItemMapper::GetEnumName(type, id);
    }
    std::string GetItemId(const ItemEnumType& type, int64_t value) override {
        ++idCalls;
        return GameItemMapper::GetItemId(type, value);
    }
};

class ItemMapperTest : public ConfigTest {
protected:
    // The tables are loaded first, then any mapper left by an earlier test is dropped before the
    // counting one goes in. Without that step, old cached answers could hide the calls being
    // counted.
    void SetUp() override {
        ConfigTest::SetUp();
        Loaded();
        ItemMapper::ForgetInstance();
        counting_ = std::make_shared<CountingMapper>();
        ItemMapper::Init(counting_);
    }
    // Shared with the facade, so a test can read the counters after asking through ItemMapper.
    std::shared_ptr<CountingMapper> counting_;
};

// Walks the values in EnumInfo order and expects ids that rise by step from firstId. With "10000"
// and step 1, the fourth DrawItem value, Catapult, must be "10003". A value inserted in the middle
// would shift the expected id of those after it.
template <class T>
void ExpectRoundTrip(const std::string& firstId, int step) {
    int i = 0;
    for (T value : qf::EnumInfo<T>::Values()) {
        const std::string id = std::to_string(qf::ParseInt32(firstId) + step * i++);
        SCOPED_TRACE(id);
        EXPECT_EQ(ItemMapper::GetItemId(value), id);
        EXPECT_EQ(ItemMapper::GetEnumName<T>(id), value);
    }
}

TEST_F(ItemMapperTest, EveryEnumValueMapsToItsItemAndBack) {
    ExpectRoundTrip<DrawItem>("10000", 1);
    ExpectRoundTrip<Fragment>("30000", 1);
    ExpectRoundTrip<MainBoxType>("40000", 1);
    EXPECT_EQ(ItemMapper::GetItemId(CurrencyId::Gold), "1");
    EXPECT_EQ(ItemMapper::GetItemId(CurrencyId::Diamond), "3");
    EXPECT_EQ(ItemMapper::GetEnumName<CurrencyId>("3"), CurrencyId::Diamond);
    EXPECT_EQ(ItemMapper::GetItemId(HeroItem::Ysolde), "20004");
    EXPECT_EQ(ItemMapper::GetEnumName<HeroItem>("20002"), HeroItem::Tavish);
}

TEST_F(ItemMapperTest, AnswersAreComputedOncePerRun) {
    EXPECT_EQ(ItemMapper::GetItemId(DrawItem::Catapult), "10003");
    EXPECT_EQ(ItemMapper::GetItemId(DrawItem::Catapult), "10003");
    // The second ask for the same value is answered from the cache, so the counter stays at 1.
    EXPECT_EQ(counting_->idCalls, 1);
    EXPECT_EQ(ItemMapper::GetEnumName<DrawItem>("10003"), DrawItem::Catapult);
    EXPECT_EQ(ItemMapper::GetEnumName<DrawItem>("10003"), DrawItem::Catapult);
    EXPECT_EQ(counting_->enumCalls, 1);
    // The id cache tells enum types apart: Brannoc the unit kind and Brannoc the hero have their own items.
    EXPECT_EQ(ItemMapper::GetItemId(DrawItem::Brannoc), "10007");
    EXPECT_EQ(ItemMapper::GetItemId(HeroItem::Brannoc), "20000");
    // The enum cache is keyed by id alone: a later ask in another type gets the stored number.
    EXPECT_EQ(ItemMapper::GetEnumName<HeroItem>("10003"), static_cast<HeroItem>(3));
    EXPECT_EQ(counting_->enumCalls, 1);
}

TEST_F(ItemMapperTest, NamesAreReadIgnoringCaseButIdsAreFoundOnlyByTheExactName) {
    Config().itemDatas.At("10003").enumName = "cAtApUlT";
    EXPECT_EQ(ItemMapper::GetEnumName<DrawItem>("10003"), DrawItem::Catapult);
    // Caught by hand instead of with EXPECT_THROW, because the message must name the enum value
    // that was not found.
    try {
        ItemMapper::GetItemId(DrawItem::Catapult);
        ADD_FAILURE() << "found";
    } catch (const qf::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "找不到Catapult对应的id");
    }
    // A failed lookup is not cached.
    Config().itemDatas.At("10003").enumName = "Catapult";
    EXPECT_EQ(ItemMapper::GetItemId(DrawItem::Catapult), "10003");
    // Both the type and the name must match exactly.
    Config().itemDatas.At("10002").enumType = "drawitem";
    // The name Calvary is unchanged here, so the lower-case type alone causes the miss.
    EXPECT_THROW(ItemMapper::GetItemId(DrawItem::Calvary), qf::KeyNotFoundError);
}

TEST_F(ItemMapperTest, TheFirstMatchingRowGivesTheId) {
    // The twin has the same type and name but is added after 10001, so the search must stop at the
    // earlier row.
    ItemData twin = Config().itemDatas.At("10001");
    twin.itemID = "19001";
    Config().itemDatas.Add("19001", twin);
    EXPECT_EQ(ItemMapper::GetItemId(DrawItem::Archer), "10001");
}

TEST_F(ItemMapperTest, AnUnknownNameIsLoggedAndGivesTheFirstValueOnce) {
    Config().itemDatas.At("10005").enumName = "Dragon";
    EXPECT_EQ(ItemMapper::GetEnumName<DrawItem>("10005"), DrawItem::Infantry);
    EXPECT_TRUE(log_->Contains(qf::LogLevel::Error, "'Dragon' is not a value name of DrawItem"));
    // The fallback value is cached like a normal answer, which is why the error count below stays
    // at 1.
    EXPECT_EQ(ItemMapper::GetEnumName<DrawItem>("10005"), DrawItem::Infantry);
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 1u);
    // For heroes the first value ordered as unsigned numbers is Brannoc (0), not None (-1).
    Config().itemDatas.At("20003").enumName = "Nobody";
    // Read as unsigned, -1 becomes the largest number and so sorts last.
    EXPECT_EQ(ItemMapper::GetEnumName<HeroItem>("20003"), HeroItem::Brannoc);
}

TEST_F(ItemMapperTest, MissingIdsAreErrorsAndNotCached) {
    EXPECT_THROW(ItemMapper::GetEnumName<DrawItem>("nope"), qf::KeyNotFoundError);
    ItemData row;
    row.itemID = "nope";
    row.enumType = "DrawItem";
    row.enumName = "Rocket";
    Config().itemDatas.Add("nope", row);
    // The same id threw a moment ago and succeeds once its row exists, so the failure was not
    // remembered.
    EXPECT_EQ(ItemMapper::GetEnumName<DrawItem>("nope"), DrawItem::Rocket);
}

TEST_F(ItemMapperTest, TryGetEnumChecksTheRowsEnumType) {
    // Starts as a value other than the expected one, so the check below proves that the call wrote
    // it.
    CurrencyId currency = CurrencyId::Diamond;
    EXPECT_TRUE(ItemMapper::TryGetEnum("1", currency));
    EXPECT_EQ(currency, CurrencyId::Gold);
    DrawItem kind = DrawItem::Rocket;
    EXPECT_FALSE(ItemMapper::TryGetEnum("1", kind));
    // A type mismatch returns false and still overwrites the argument, here Rocket with Infantry.
    EXPECT_EQ(kind, DrawItem::Infantry);
    EXPECT_THROW(ItemMapper::TryGetEnum("nope", kind), qf::KeyNotFoundError);
    Config().itemDatas.At("3").enumName = "Ruby";
    // An unreadable name throws here, whereas GetEnumName logs it and falls back to the first
    // value.
    EXPECT_THROW(ItemMapper::TryGetEnum("3", currency), qf::FormatError);
    EXPECT_EQ(counting_->enumCalls, 0);  // not cached, not through GetEnumName
}

// Uses the plain config fixture, which does not install the counting mapper, and forgets any
// instance left by an earlier test.
TEST_F(ConfigTest, ItemMapperBeforeInitIsAnError) {
    ItemMapper::ForgetInstance();
    EXPECT_FALSE(ItemMapper::IsInitialized());
    EXPECT_THROW(ItemMapper::GetItemId(DrawItem::Infantry), qf::InvalidOperationError);
    EXPECT_THROW(ItemMapper::GetEnumName<DrawItem>("10000"), qf::InvalidOperationError);
}

TEST_F(ItemMapperTest, FragmentsOfUnits) {
    EXPECT_EQ(FragmentMapper::GetFragmentId("10000"), "30000");
    EXPECT_EQ(FragmentMapper::GetFragmentId(DrawItem::Archer), "30001");
    EXPECT_EQ(FragmentMapper::GetFragment("20000"), Fragment::BrannocFragment);
    EXPECT_EQ(FragmentMapper::GetFragment(DrawItem::Calvary), Fragment::CalvaryFragment);
    EXPECT_THROW(FragmentMapper::GetFragmentId("10010"), qf::KeyNotFoundError);  // no fragment row
    EXPECT_THROW(FragmentMapper::GetFragmentId(DrawItem::Rocket), qf::KeyNotFoundError);

    // In the reverse direction GetItemId reports a miss as an empty optional, while GetItem throws
    // for the same kind of miss.
    EXPECT_EQ(FragmentMapper::GetItemId("30011"), "20001");
    EXPECT_EQ(FragmentMapper::GetItemId(Fragment::ArcherFragment), "10001");
    EXPECT_EQ(FragmentMapper::GetItemId("30099"), std::nullopt);
    EXPECT_EQ(FragmentMapper::GetItemId(Fragment::YsoldeFragment), std::nullopt);  // item without a unit row
    EXPECT_EQ(FragmentMapper::GetItem("30010").itemID, "20000");
    EXPECT_EQ(FragmentMapper::GetItem(Fragment::InfantryFragment).name, "步兵");
    EXPECT_THROW(FragmentMapper::GetItem("30099"), qf::KeyNotFoundError);
    EXPECT_THROW(FragmentMapper::GetItem(Fragment::TavishFragment), qf::KeyNotFoundError);
}

TEST(JobAndQualityNamesTest, NamesBothWays) {
    const std::pair<int32_t, const char*> jobs[] = {{1, "近战"}, {2, "输出"}, {3, "控制"}, {4, "辅助"}};
    for (const auto& [value, name] : jobs) {
        EXPECT_EQ(JobTypeMapper::GetName(value), name);
        EXPECT_EQ(JobTypeMapper::GetName(static_cast<JobType>(value)), name);
        EXPECT_EQ(JobTypeMapper::GetEnum(name), static_cast<JobType>(value));
    }
    EXPECT_THROW(JobTypeMapper::GetName(0), qf::KeyNotFoundError);
    EXPECT_THROW(JobTypeMapper::GetName(5), qf::KeyNotFoundError);
    // An unknown job name gives 0, a number outside the four named jobs, and GetName refuses that
    // number.
    EXPECT_EQ(static_cast<int32_t>(JobTypeMapper::GetEnum("远程")), 0);

    const char* qualities[] = {"普通", "稀有", "史诗", "传说", "至尊"};
    for (int32_t q = 0; q < 5; ++q) {
        EXPECT_EQ(QualityMapper::GetQualityName(q), qualities[q]);
        EXPECT_EQ(QualityMapper::GetQuality(qualities[q]), static_cast<Quality>(q));
    }
    EXPECT_THROW(QualityMapper::GetQualityName(5), qf::KeyNotFoundError);
    EXPECT_THROW(QualityMapper::GetQualityName(-1), qf::KeyNotFoundError);
    // An unknown quality name falls back to Normal, although an unknown quality number is an
    // error.
    EXPECT_EQ(QualityMapper::GetQuality("神话"), Quality::Normal);
    EXPECT_EQ(qf::EnumName(Quality::Supremacy), "Supremacy");
    EXPECT_EQ(qf::EnumInfo<JobType>::TypeName(), "JobType");
}

}  // namespace
