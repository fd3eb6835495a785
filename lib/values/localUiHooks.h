// UI hooks: the one door through which values and the engine ask a graphical front end
// for windows (list and table choosers, SHOW, the grid test windows, the wait cursor, the
// built-in editor of EDIT COMMAND). An empty hook keeps the console behaviour: a notice
// or state 26. The widget set fills them at start-up; set them on the main thread only.
// Callers run the window hooks through guiCall.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "base/localGuiThread.h"

class localContextUTF8;
class localValueList;
class localValueTable;

struct localUiHooks {
    // VALUELIST SHOW: the browse window of the list under a title.
    std::function<void(localValueList& list, const std::u16string& title)> valueListShow;
    // VALUELIST ROWCHOOSE: the chosen element number, or 0.
    std::function<unsigned(localValueList& list, const std::u16string& title, unsigned startRow)>
        valueListRowNumberChoose;
    // VALUETABLE ROWCHOOSE: the chosen row number, or 0.
    std::function<unsigned(localValueTable& table, const std::u16string& columnName, const std::u16string& title)>
        valueTableRowNumberChoose;
    // VALUETABLE SHOW and the grid test windows.
    std::function<void(localValueTable& table)> valueTableShow;
    std::function<void(localValueTable& table, localContextUTF8* context)> valueTableTest;
    std::function<void(localValueTable& table)> valueTableTest1;
    // The wait cursor while a program compiles and runs (true on, false off).
    std::function<void(bool on)> waitCursor;
    // EDIT COMMAND: opens the built-in editor on the file in the named code page
    // ("UTF8", "CP1251", "CP866"); empty means the external editor of the launcher.
    std::function<void(const std::u16string& fileName, const std::u16string& codePage)> editorOpen;

    // Calls a window hook on the GUI thread, where its windows belong (localGuiThread);
    // the caller's thread waits for it.
    template <typename Hook, typename... Args>
    static auto guiCall(const Hook& hook, Args&&... args)
    {
        return localGuiThread::call([&] { return hook(std::forward<Args>(args)...); });
    }

    // The hooks of the process.
    static localUiHooks& get()
    {
        static localUiHooks hooks;
        return hooks;
    }
};
