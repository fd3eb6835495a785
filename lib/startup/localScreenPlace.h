// Screen placement of the programs' windows: a stored geometry kept on the screens that
// exist now (a file from another machine, a monitor unplugged, a hand-edited number).
#pragma once
#include <QList>
#include <QRect>

// The stored geometry placed on screens whose available areas are given, the primary
// first: as stored when it lies wholly inside their union; otherwise on the screen it
// overlaps most (the first when it overlaps none), its size bounded by that screen's area
// and moved just far enough to lie inside it. As stored when no screen is given.
QRect windowGeometryPlace(const QRect& stored, const QList<QRect>& screens);

// The available areas of the application's screens, the primary first.
QList<QRect> screenAreasGet();
