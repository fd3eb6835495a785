// The keyed browse grid's test windows over fixed tables of the connection "dbMain", for a
// script user to try the grid without writing its settings. GUI thread only.
#pragma once

// Variant 1 to 4 of the fixed set-ups in a window titled with the set-up ("Пробный
// просмотр: товары", ...); false, after the row source's
// box, when nothing could be built (no window then), and for any other variant.
bool test10(int variant);
// A table chosen from "dbMain" (Ref03 when none is chosen) in the grid built by names, in a
// window "Таблица <name>"; false when no window opened.
bool test09();
