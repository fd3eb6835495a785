// Tests of the stored geometry's placement over given screens: a primary with a panel on
// top and a second monitor left of it, whose areas do not line up at the bottom.
#include <gtest/gtest.h>

#include <QRect>

#include "startup/localScreenPlace.h"

namespace {

const QRect primary(0, 30, 1920, 1020);  // a panel takes the top 30 px
const QRect leftOfIt(-1280, 0, 1280, 1024);

} // namespace

TEST(windowGeometryPlace, insideTheScreensAsStoredElseOnTheScreenItOverlapsMost)
{
    struct row {
        const char* name;
        QRect stored;
        QRect placed;
    };
    const std::vector<row> rows = {
        {"on the primary", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {"on the monitor left of it", QRect(-1200, 10, 1000, 700), QRect(-1200, 10, 1000, 700)},
        {"across both", QRect(-300, 100, 900, 500), QRect(-300, 100, 900, 500)},
        {"below the primary's bottom", QRect(100, 900, 800, 600), QRect(100, 450, 800, 600)},
        {"under the panel", QRect(500, 0, 400, 300), QRect(500, 30, 400, 300)},
        {"mostly on the left one, out below", QRect(-1000, 900, 500, 300), QRect(-1000, 724, 500, 300)},
        {"mostly on the primary, out right", QRect(1800, 200, 400, 300), QRect(1520, 200, 400, 300)},
        {"on no screen", QRect(-999999, 999999, 800, 600), QRect(0, 450, 800, 600)},
        {"on no screen and huge", QRect(-999999, 999999, 32767, 32767), primary},
        {"larger than the left one", QRect(-1280, 0, 1500, 2000), QRect(-1280, 0, 1280, 1024)},
    };
    for (const row& r : rows) EXPECT_EQ(windowGeometryPlace(r.stored, {primary, leftOfIt}), r.placed) << r.name;
    EXPECT_EQ(windowGeometryPlace(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10)) << "no screens known";
}
