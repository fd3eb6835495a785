// Value-list and value-table choosers and displays: through the UI hooks when a graphical
// front end installed them, else a notice saying the window needs the graphical version.
#include "base/localStd.h"
#include "base/localString.h"
#include "values/localUiHooks.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"
#include <iostream>

// With a hook installed its answer is returned as it is. Otherwise the call prints the notice with
// both arguments, so that a console run shows what would have been asked, and returns 0.
unsigned localValueList::rowNumberChoose(const std::u16string& title, const unsigned& startRow)
{
    if (const auto& hook = localUiHooks::get().valueListRowNumberChoose)
        return localUiHooks::guiCall(hook, *this, title, startRow);
    const char* component = "localInterpretatorUTF8";
    std::cout << " метод rowNumberChoose() доступен только в графической версии!"
              << localStd::tracePos("rowNumberChoose", component, __LINE__) << '\n';
    std::cout << " title=[" << localString::wstringToStdStringMultibyte(title) << "]"
              << localStd::tracePos("rowNumberChoose", component, __LINE__) << '\n';
    std::cout << " startRowNumber=[" << startRow << "]" << localStd::tracePos("rowNumberChoose", component, __LINE__)
              << std::endl;
    return 0;
}

bool localValueList::show(const std::u16string& title)
{
    const auto& hook = localUiHooks::get().valueListShow;
    // Unlike the chooser above, this prints nothing without a hook and leaves the reaction to the
    // caller. True means that the hook was called; what it returned is not looked at.
    if (!hook) return false;
    localUiHooks::guiCall(hook, *this, title);
    return true;
}

bool localValueTable::rowNumberChoose(const std::u16string& columnName, const std::u16string& title, unsigned& row)
{
    const auto& hook = localUiHooks::get().valueTableRowNumberChoose;
    // row stays untouched on this path, so a caller may use it only after true. ROWCHOOSE turns
    // the false into its state for graphical-only methods.
    if (!hook) return false;
    row = localUiHooks::guiCall(hook, *this, columnName, title);
    return true;
}

void localValueTable::show()
{
    // The return inside the branch keeps the notice for runs without a hook.
    if (const auto& hook = localUiHooks::get().valueTableShow) {
        localUiHooks::guiCall(hook, *this);
        return;
    }
    std::cout << " метод localValueTable::show() доступен только при загруженном классе localSxl, который "
                 "загружается только при наличии библиотеки VCL!"
              << localStd::tracePos("show", "localInterpretatorUTF8", __LINE__) << std::endl;
}

void localValueTable::test(localContextUTF8* context)
{
    // Without a hook this does nothing and says nothing, so _____LOCAL_TEST still succeeds in a
    // console run.
    if (const auto& hook = localUiHooks::get().valueTableTest) localUiHooks::guiCall(hook, *this, context);
}

void localValueTable::test1()
{
    if (const auto& hook = localUiHooks::get().valueTableTest1) localUiHooks::guiCall(hook, *this);
}
