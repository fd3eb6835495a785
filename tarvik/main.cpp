// tarvik: the GUI script console. With more than 1000 arguments it runs the first as a
// program file without a console and ends when the program leaves no window open.
#include <QApplication>
#include <QFont>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "startup/localLayersInstall.h"
#include "localConsole.h"
#include "widgets/localCoutBuffer.h"

namespace {

constexpr int consoleArgumentLimit = 1000;

bool visibleWindowExists()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

// Runs the file (its name UTF-8, taken whole) in the program context; the exit code: 1
// when it cannot be read or fails, else what the event loop gives while a window is open.
int programRun(const char* fileName)
{
    std::cout << fileName << " qMain file: main line: " << __LINE__ << std::endl;
    const std::u16string name = localString::stdStringMultibyteToStdWstring(fileName);
    localContextUTF8* context = new localContextUTF8(); // kept for the run
    qApp->setProperty("localGlobalContext", QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(context))));
    localReturnStateType state = localReturnStateOk;
    std::u16string program;
    if (!localString::readFromFile(state, name, program, localString::possibleCodePageUtf8)) {
        std::cout << "Error! " << u8(localString::returnStateAsString(state)) << std::endl;
        return 1;
    }
    if (!localInterpretatorUTF8::textExec(state, program, context) && state != localReturnStateQuit) {
        std::cout << u8(localString::returnStateAsString(state)) << std::endl;
        return 1;
    }
    return visibleWindowExists() ? QApplication::exec() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    localStd::argv0set(argv[0]);
    std::cout << argv[0] << " qMain file: main line: " << __LINE__ << std::endl;
    QApplication application(argc, argv);
    localLayersInstall();
    std::cout << QApplication::font().pointSize() << " qMain file: main line: " << __LINE__ << std::endl;
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    localCoutBuffer buffer;
    std::streambuf* entry = std::cout.rdbuf();
    int code = 0;
    if (argc <= consoleArgumentLimit) {
        localConsole::startUp(&buffer);
        code = QApplication::exec();
    } else if (argv[1][0] != '>') {
        code = programRun(argv[1]);
    }
    std::cout.rdbuf(entry);
    return code;
}
