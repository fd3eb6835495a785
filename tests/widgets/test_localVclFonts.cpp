// Tests of the font kinds: one object per kind, the fallback kind, the families as the
// system names them and what they resolve to on this platform (DejaVu).
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include "widgets/localVCL.h"

TEST(localVclFonts, kindsFamiliesAndResolution)
{
    struct fontCase {
        int kind;
        const char* family;
        int points;
        const char* resolved;
    };
    // The family is the name asked for, the last column the font found in its place. That column
    // depends on the installed fonts, so the test needs DejaVu as the substitute.
    const std::vector<fontCase> cases = {
        {0, "MS Sans Serif (Cyrilic)", 8, "DejaVu Sans"}, {1, "Arial (Cyrilic)", 8, "DejaVu Sans"},
        {2, "Arial (Cyrilic)", 8, "DejaVu Sans"},         {3, "Courier (Cyrilic)", 10, "DejaVu Sans Mono"},
        {6, "Arial (Cyrilic)", 8, "DejaVu Sans"},
    };
    for (const fontCase& c : cases) {
        QFont* font = localVCL::fontGet(c.kind);
        EXPECT_EQ(font->family().toStdString(), c.family) << c.kind;
        EXPECT_EQ(font->pointSize(), c.points) << c.kind;
        EXPECT_EQ(font->weight(), QFont::Normal) << c.kind;
        EXPECT_FALSE(font->italic()) << c.kind;
        EXPECT_EQ(QFontInfo(*font).family().toStdString(), c.resolved) << c.kind;
    }
    // The hint asks for a typewriter font when the family is missing, in keeping with the Mono
    // result above.
    EXPECT_EQ(localVCL::fontGet(3)->styleHint(), QFont::TypeWriter);
}

TEST(localVclFonts, cacheAndFallback)
{
    // Compares addresses, not font values: a kind keeps one shared object, and 9 and -1 lead to
    // the object of kind 2.
    EXPECT_EQ(localVCL::fontGet(3), localVCL::fontGet(3));
    EXPECT_EQ(localVCL::fontGet(9), localVCL::fontGet(2));
    EXPECT_EQ(localVCL::fontGet(-1), localVCL::fontGet(2));
    EXPECT_NE(localVCL::fontGet(1), localVCL::fontGet(2));
    QFont* previous = localVCL::fontGet(5);
    QFont mine(QStringLiteral("Sans Serif"), 12);
    localVCL::fontSet(5, &mine);
    EXPECT_EQ(localVCL::fontGet(5), &mine);
    // The table keeps the pointer itself, and the font is local to this test, so the old one must
    // return before the function ends.
    localVCL::fontSet(5, previous);
    localVCL::fontSet(7, &mine); // outside the kinds: ignored
    EXPECT_EQ(localVCL::fontGet(7), localVCL::fontGet(2));
    EXPECT_EQ(QFontInfo(mine).family().toStdString(), "DejaVu Sans");
}
