// tarvik: the GUI script console. With at most 1000 arguments it shows the console; with
// more it runs the first argument (UTF-8, taken whole) as a program file without a console.
#include <QApplication>
#include <QFont>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "localConsole.h"
#include "startup/localLayersInstall.h"
#include "startup/localQtTranslations.h"
#include "startup/programFileRun.h"
#include "widgets/localCoutBuffer.h"
#include "widgets/localProgramRun.h"

namespace {

constexpr int consoleArgumentLimit = 1000;

bool visibleWindowExists()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

// The program-run mode: a first argument beginning with ">" runs nothing. The event loop
// runs only while the program left a window open; the exit code is 1 when the run failed.
int programArgumentRun(const char* argument)
{
    if (argument[0] == '>') return 0;
    std::cout << argument << " qMain file: main line: " << __LINE__ << std::endl;
    const std::u16string name = localString::stdStringMultibyteToStdWstring(argument);
    std::cout << "command: [do " << argument << "]"
              << " func: qMain file: main line: " << __LINE__ << std::endl;
    localReturnStateType state = localReturnStateOk;
    const bool ran = programFileRun(state, name, programContextGet());
    const int code = visibleWindowExists() ? QApplication::exec() : 0;
    return ran ? code : 1;
}

} // namespace

int qMain(int argc, char** argv)
{
    localStd::argv0set(argv[0]);
    std::cout << argv[0] << " qMain file: main line: " << __LINE__ << std::endl;
    QApplication application(argc, argv); // takes Qt's own options out of argc and argv
    localLayersInstall();
    localQtTranslationsInstall();
    localTranslationsInstall();
    localProgramRun::signalsInstall();
    const QFont font(QStringLiteral("MS Sans Serif"), 10);
    std::cout << QApplication::font().pointSize() << " qMain file: main line: " << __LINE__ << std::endl;
    QApplication::setFont(font);
    localCoutBuffer buffer;
    std::streambuf* entry = std::cout.rdbuf();
    int code = 0;
    if (argc <= consoleArgumentLimit) {
        localConsole::startUp(&buffer);
        code = QApplication::exec();
    } else {
        code = programArgumentRun(argv[1]);
    }
    std::cout.rdbuf(entry);
    return code;
}

int main(int argc, char** argv) { return qMain(argc, argv); }
