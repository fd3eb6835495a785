// Value-list and value-table choosers and displays. Without the widget set they
// write a notice saying the window needs the graphical version.
#include <iostream>
#include "localStd.h"
#include "localString.h"
#include "localValueList.h"
#include "localValueTable.h"

// Nothing is asked and no list row is read: startRow is only printed, and the result is 0 for
// every call, even when startRow is 5.
unsigned localValueList::rowNumberChoose(const std::u16string& title, const unsigned& startRow) {
    const char* component = "localInterpretatorUTF8";
    std::cout << " метод rowNumberChoose() доступен только в графической версии!"
              << localStd::tracePos("rowNumberChoose", component, __LINE__) << '\n';
    // The UTF-16 title is converted first because std::cout takes narrow characters.
    std::cout << " title=[" << localString::wstringToStdStringMultibyte(title) << "]"
              << localStd::tracePos("rowNumberChoose", component, __LINE__) << '\n';
    // Only this last line uses std::endl, so one flush pushes out all three.
    std::cout << " startRowNumber=[" << startRow << "]" << localStd::tracePos("rowNumberChoose", component, __LINE__)
              << std::endl;
    return 0;
}

// Prints and returns normally without reading the table, so the caller simply carries on.
void localValueTable::show() {
    std::cout << " метод localValueTable::show() доступен только при загруженном классе localSxl, который "
                 "загружается только при наличии библиотеки VCL!"
              << localStd::tracePos("show", "localInterpretatorUTF8", __LINE__) << std::endl;
}

// The context is never touched, so a null pointer does no harm here.
void localValueTable::test(localContextUTF8*) {}

void localValueTable::test1() {}
