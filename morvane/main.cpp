// morvane: the MDI shell: its main window with the MDI area, the message panel and the
// settings of "properties.ini", standard output turned into panel lines, and the one
// context in which it runs programs. Arguments are Qt's own only.
#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <iostream>

#include "base/localStd.h"
#include "mainWindow.h"
#include "startup/localLayersInstall.h"
#include "startup/localProgramContext.h"
#include "startup/localQtTranslations.h"
#include "widgets/localCoutBuffer.h"
#include "widgets/localProgramRun.h"

int main(int argc, char** argv)
{
    localStd::argv0set(argv[0]);
    localCoutBuffer buffer;
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    localLayersInstall();
    localQtTranslationsInstall();
    localTranslationsInstall();
    localProgramRun::signalsInstall();
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), QApplication::font().pointSize() + 1));
    mainWindow* window = new mainWindow(); // reads "properties.ini"; lives until the process ends
    window->setWindowTitle(QStringLiteral("morvane"));
    window->setVisible(true);
    std::streambuf* entry = std::cout.rdbuf();
    QObject::connect(&buffer, &localCoutBuffer::COUT, window, &mainWindow::COUT);
    std::cout.rdbuf(&buffer);
    programContextGet(); // a child of the global context that reading the settings made
    window->recoveryOffer();
    const int code = QApplication::exec();
    std::cout.rdbuf(entry);
    return code;
}
