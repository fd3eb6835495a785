// localConsole::startUp: makes the console, routes standard output into it, prints the
// banner, enters "prgTest" when started from the program folder, and shows the window where
// "localConsole.ini" last saw it.
#include <QApplication>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "localConsole.h"
#include "startup/localScreenPlace.h"
#include "startup/localSettingsFile.h"
#include "values/localValueList.h"
#include "widgets/localCoutBuffer.h"
#include "widgets/localVCL.h"

namespace {

constexpr int coordinateLimit = 1000000; // beyond any screen: a stored coordinate further out is none

} // namespace

void localConsole::workingDirectoryAdjust()
{
    if (localStd::cwdAsStdString() != localStd::binaryPathAsStdString()) return;
    const std::u16string folder = localStd::binaryPathAsStdWString() + localStd::pathSeparatorAsStdWString + u"prgTest";
    if (localStd::cwdSet(folder))
        std::cout << "CWD is set to  " << localString::wstringToStdStringMultibyte(folder) << '\n';
}

void localConsole::startUp(localCoutBuffer* buffer)
{
    localConsole* console = new localConsole(nullptr);
    QObject::connect(buffer, &localCoutBuffer::COUT, console, &localConsole::COUT);
    std::cout.rdbuf(buffer);
    std::cout << "This is the high-level language Lumra interpreter.\n"
              << "Интерпретатор языка Лумра.\n"
              << "\n"
              << " Press F1 or input HELP command for brief manual\n"
              << " Press Ctrl+F1, Shift+F1, Alt+F1, or input MANUAL command for full manual\n"
              << " Input QUIT command for exit.\n";
    workingDirectoryAdjust();
    std::string notice; // before a focus loss can write over a text that does not read
    settingsUnreadableKeep(console->iniFileName, notice);
    if (!notice.empty()) std::cout << notice << '\n';

    // The position stored beside the size places the window, kept on the screens; the size
    // is bounded before the window is shown, which would cost a larger size's memory.
    localValueList* list = localValueList::getFromFile(console->iniFileName);
    const bool stored = list->valueGetByPresentationAsPointer(u"x") != nullptr ||
                        list->valueGetByPresentationAsPointer(u"y") != nullptr;
    const QPoint at(storedNumber(list, u"x", -coordinateLimit, coordinateLimit, 0),
                    storedNumber(list, u"y", -coordinateLimit, coordinateLimit, 0));
    console->resize(windowGeometryPlace(QRect(at, console->size()), screenAreasGet()).size());
    QWidget* window = localVCL::showWidgetTitled(console, localConsole::tr("Консоль tarvik").toStdU16String(), false);
    if (stored)
        windowPlace(window, storedNumber(list, u"x", -coordinateLimit, coordinateLimit, window->x()),
                    storedNumber(list, u"y", -coordinateLimit, coordinateLimit, window->y()));
    delete list;
    window->activateWindow();
    console->setFocus(Qt::OtherFocusReason);
    std::cout << std::endl;
}
