// Screen placement: the union test, the screen chosen and the clamping.
#include "startup/localScreenPlace.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <algorithm>

namespace {

long long overlapArea(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    // The width is widened to long long before the multiplication, so the product is not computed
    // in int.
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

} // namespace

QRect windowGeometryPlace(const QRect& stored, const QList<QRect>& screens)
{
    if (screens.isEmpty()) return stored;
    QRegion covered;
    for (const QRect& screen : screens) covered += screen;
    // The test is against the union, so a window across two adjacent screens stays put: with
    // screens at x 0..1919 and 1920..3839, one from x 1800, 400 wide, leaves nothing after the
    // subtraction.
    if (!stored.isEmpty() && QRegion(stored).subtracted(covered).isEmpty()) return stored;
    QRect target = screens.first();
    long long best = overlapArea(stored, target);
    for (const QRect& screen : screens) {
        const long long area = overlapArea(stored, screen);
        // Strictly greater: on equal overlaps the earlier screen wins, and with no overlap the
        // first one stays.
        if (area > best) {
            best = area;
            target = screen;
        }
    }
    // Bounding the size first keeps clamp's upper limit from falling below its lower one: a width
    // of 2500 on a 1920 screen at 0 becomes 1920, and x is clamped to 0..0.
    const QSize size = stored.size().boundedTo(target.size()).expandedTo(QSize(1, 1));
    const int x = std::clamp(stored.x(), target.left(), target.left() + target.width() - size.width());
    const int y = std::clamp(stored.y(), target.top(), target.top() + target.height() - size.height());
    return QRect(QPoint(x, y), size);
}

QList<QRect> screenAreasGet()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) areas.append(screen->availableGeometry());
    return areas;
}
