// Names into SQL: plain words unchanged, everything else quoted, every SQLite keyword
// (from the library itself) quoted in any letter case.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "base/localString.h"
#include "database/localDb.h"

// Compares the SQL text localDb makes from names with exact expected strings; no database is
// opened. The first test takes fixed names, then names with an alias or a table in front. The
// second takes its words from the linked SQLite library, so the expected set follows that library
// and not a list kept here.
TEST(localDbSql, namesQuotedWhenNotPlainWords)
{
    const struct {
        std::u16string name;
        QString sql;
    } cases[] = {
        {u"goods", QStringLiteral("goods")},
        {u"_x1", QStringLiteral("_x1")},
        {u"товары", QStringLiteral("товары")},
        {u"my table", QStringLiteral("\"my table\"")},
        {u"order", QStringLiteral("\"order\"")},
        {u"Order", QStringLiteral("\"Order\"")},
        {u"a\"b", QStringLiteral("\"a\"\"b\"")},
        {u"1abc", QStringLiteral("\"1abc\"")},
        {u"a-b", QStringLiteral("\"a-b\"")},
        {u"goods) --", QStringLiteral("\"goods) --\"")},
        {u"", QStringLiteral("\"\"")},
        {u"main.goods", QStringLiteral("\"main.goods\"")},
        {u"v1.2 prices", QStringLiteral("\"v1.2 prices\"")},
    };
    for (const auto& c : cases) EXPECT_EQ(localDb::sqlName(c.name), c.sql) << u8(c.name);
    // The split is at the first dot: g.a.b becomes alias g and the single name a.b.
    EXPECT_EQ(localDb::sqlNameAliased(u"g.my table"), QStringLiteral("g.\"my table\""));
    EXPECT_EQ(localDb::sqlNameAliased(u"g.a.b"), QStringLiteral("g.\"a.b\""));
    EXPECT_EQ(localDb::sqlNameAliased(u"code"), QStringLiteral("code"));
    EXPECT_EQ(localDb::sqlColumnRef(u"goods", u"price"), QStringLiteral("price"));
    // SQLite may read a quoted word that matches no column as a string, so the quoted column is
    // expected with its table in front.
    EXPECT_EQ(localDb::sqlColumnRef(u"my table", u"the name"), QStringLiteral("\"my table\".\"the name\""));
    EXPECT_EQ(localDb::sqlColumnRef(u"goods", u"a.b"), QStringLiteral("goods.\"a.b\""));
}

TEST(localDbSql, everySqliteKeywordIsQuoted)
{
    const int count = sqlite3_keyword_count();
    ASSERT_GT(count, 100);
    for (int i = 0; i < count; ++i) {
        const char* word = nullptr;
        int length = 0;
        // The word is not zero-terminated, so its length must go with it into fromLatin1.
        ASSERT_EQ(sqlite3_keyword_name(i, &word, &length), SQLITE_OK);
        const QString upper = QString::fromLatin1(word, length);
        for (const QString& name : {upper, upper.toLower()})
            EXPECT_EQ(localDb::sqlName(name.toStdU16String()), QStringLiteral("\"") + name + QStringLiteral("\""));
    }
    // Guards the other side: common column names must stay bare.
    for (const char16_t* word : {u"id", u"name", u"code", u"price", u"goods", u"qty", u"descr"})
        EXPECT_EQ(localDb::sqlName(word), QString::fromStdU16String(word));
}
