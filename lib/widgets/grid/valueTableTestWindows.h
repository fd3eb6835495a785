// The value tables' grid test windows (VALUETABLE._____LOCAL_TEST and its older twin),
// installed behind the UI hooks by the widget set's start-up.
#pragma once

class localContextUTF8;
class localValueTable;

// A value-table grid with one column per table column (caption the name, width 200) over
// its own one-row table, its script context the given one; shown as "Проба таблицы значений".
void valueTableTestShow(localValueTable& table, localContextUTF8* context);
// The older grid over the table itself, one column per table column; shown as "Проба
// таблицы значений: старая сетка".
void valueTableTest1Show(localValueTable& table);
// Fills localUiHooks' valueTableTest and valueTableTest1.
void valueTableGridsInstall();
