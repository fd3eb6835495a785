// Tests of points in time: the YYYYMMDD:HH:MM:SS text in local time and the DATE
// class dispatcher with its states.
#include "support/test_valueHelpers.h"
#include "values/localDateTime.h"
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using namespace valueTest;

namespace {

// Runs the test in a fixed time zone and restores the old one.
struct zoneFixture : ::testing::Test {
    std::string old;
    // Tells an unset TZ from one set to an empty text, which old alone could not.
    bool had = false;
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) {
            had = true;
            old = tz;
        }
    }
    void zone(const char* tz)
    {
        // The C library takes up the changed variable reliably only after tzset().
        setenv("TZ", tz, 1);
        tzset();
    }
    void TearDown() override
    {
        // An unset variable must be removed again: an empty TZ does not mean the same as no TZ.
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

} // namespace

TEST_F(zoneFixture, TextIsLocalTimeWithZeroPadding)
{
    zone("UTC0");
    // The rows cover the epoch, single digits that need padding (09:05:03), the largest signed
    // 32-bit value, and a time before 1970: -86400 is exactly one day earlier.
    struct row {
        std::int32_t seconds;
        const char* text;
    } rows[] = {
        {0, "19700101:00:00:00"},
        {1609837503, "20210105:09:05:03"},
        {2147483647, "20380119:03:14:07"},
        {-86400, "19691231:00:00:00"},
    };
    for (const row& r : rows) EXPECT_EQ(localDateTime(r.seconds).toStdString(), r.text) << r.seconds;
    // In POSIX zone texts the sign is reversed: "MSK-3" lies three hours ahead of UTC, so second 0
    // reads 03:00:00.
    zone("MSK-3");
    EXPECT_EQ(localDateTime(0).toStdString(), "19700101:03:00:00");
}

TEST(dateTime, NowIsTakenAtConstruction)
{
    std::time_t before = std::time(nullptr);
    localDateTime now;
    std::time_t after = std::time(nullptr);
    // Both bounds are inclusive, because all three readings may fall within the same second.
    EXPECT_GE(now.time, before);
    EXPECT_LE(now.time, after);
    // Eight digits of date plus three groups of a colon and two digits: 8 + 3 * 3 = 17.
    EXPECT_EQ(now.toStdString().size(), 17u);
}

TEST(dateTime, DateClassDispatch)
{
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    // The object is passed as a reference to a pointer, so a named variable is needed instead of a
    // literal nullptr.
    void* none = nullptr;
    EXPECT_TRUE(localDateTime::classImplementationMethodFunction(state, nullptr, none, u"", nullptr, result));
    ASSERT_EQ(result->type, localValueDescription::typeObject);
    // Copied before the slot is given back, so that the date can still be used afterwards.
    localValueDescription date(*result);
    result->linkCounterDec();
    result = nullptr;
    ASSERT_NE(date.objectClass, nullptr);
    EXPECT_EQ(date.objectClass->nameLat, u"DATE");
    EXPECT_EQ(date.objectClass->nameRus, u"ДАТА");
    EXPECT_EQ(date.objectClass->namePresentation, u"Дата");
    EXPECT_EQ(date.objectClass->description, u"класс ДАТА");
    EXPECT_EQ(date.objectClass->linkCounterFunction, nullptr);
    ASSERT_EQ(date.objectClass->members.size(), 2u);
    EXPECT_EQ(date.objectClass->members[1]->name, u"TOSTRING");

    // The date holds the current time, so the expected text is taken from the object itself.
    std::string expected = static_cast<localDateTime*>(date.object)->toStdString();
    callResult r = call(date, u"tostring");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(u8s(r.value.wStr), expected);
    EXPECT_EQ(u8s(date.toString()), expected);
    EXPECT_EQ(call(date, u"TOSTRING", {num(1)}).state, localReturnStateArgCount);
    EXPECT_EQ(call(date, u"СТРОКА").state, localReturnStateMethodUnknown); // not a member
    EXPECT_EQ(call(date, u"OTHER").state, localReturnStateMethodUnknown);

    std::vector<localValueDescription*> noArgs;
    void* object = date.object;
    // Called directly, the class function knows СТРОКА, although the dispatcher above refuses it
    // because it is not a member.
    EXPECT_TRUE(localDateTime::classImplementationMethodFunction(state, nullptr, object, u"СТРОКА", &noArgs, result));
    EXPECT_EQ(u8s(result->wStr), expected);
    result->linkCounterDec();
    result = nullptr;
    EXPECT_FALSE(
        localDateTime::classImplementationMethodFunction(state, nullptr, object, u"TOSTRING", nullptr, result));
    EXPECT_EQ(state, localReturnStateCodeError);
    // The failing calls here fill the result too, so it is released after them as after a success.
    result->linkCounterDec();
    result = nullptr;
    EXPECT_FALSE(localDateTime::classImplementationMethodFunction(state, nullptr, none, u"NOW", nullptr, result));
    EXPECT_EQ(state, localReturnStateStaticCall);
    result->linkCounterDec();
}
