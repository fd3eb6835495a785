// morvane: the MDI shell: its main window with the MDI area and the message panel,
// standard output turned into panel lines, and the context in which it runs programs.
#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <iostream>

#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "localMdiMainWindow.h"
#include "startup/localLayersInstall.h"
#include "startup/localProgramContext.h"
#include "startup/localQtTranslations.h"
#include "widgets/localCoutBuffer.h"

int main(int argc, char** argv)
{
    localStd::argv0set(argv[0]);
    localCoutBuffer buffer;
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    localLayersInstall();
    localQtTranslationsInstall();
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), QApplication::font().pointSize() + 1));
    new localContextUTF8();                                // the global context, the first of the process
    localMdiMainWindow* window = new localMdiMainWindow(); // lives until the process ends
    window->setWindowTitle(QStringLiteral("morvane"));
    window->resize(1000, 700);
    window->setVisible(true);
    std::streambuf* entry = std::cout.rdbuf();
    QObject::connect(&buffer, &localCoutBuffer::COUT, window, &localMdiMainWindow::COUT);
    std::cout.rdbuf(&buffer);
    programContextGet(); // a child of the global context, for what the user types
    const int code = QApplication::exec();
    std::cout.rdbuf(entry);
    return code;
}
