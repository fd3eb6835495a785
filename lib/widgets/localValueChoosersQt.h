// The value-list and value-table choosers of the graphical programs: the list's browse
// window (SHOW) and the element and row choosers (ROWCHOOSE) on the list chooser, every
// dialog run through the seam. Installed as the values' UI hooks. Off the GUI thread they
// build nothing and answer as cancelled.
#pragma once
#include <string>

class localValueList;
class localValueTable;

namespace localValueChoosersQt {

// Browses the list under the title ("Список значений" when empty): a string opens the
// window "Строка", a nested list its own browse window; Cancel leaves.
void listShow(localValueList& list, const std::u16string& title);
// The chosen element's number (from 1), or 0; startRow 0 or past the end selects nothing.
unsigned listRowNumberChoose(localValueList& list, const std::u16string& title, unsigned startRow);
// The chosen row's number (from 1), or 0; items are the named column's texts, or every
// cell of the row when the name is empty or unknown.
unsigned tableRowNumberChoose(localValueTable& table, const std::u16string& columnName, const std::u16string& title);
// The text of one element in the browse window's list.
std::u16string listItemText(localValueList& list, unsigned index);

// Sets the three hooks of localUiHooks.
void install();

} // namespace localValueChoosersQt
