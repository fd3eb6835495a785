// The data file of a run, kept in the application property "dataFileName".
#include "base/localDataFile.h"

#ifdef LOCAL_QT
#include <QCoreApplication>
#include <QDir>
#include <QVariant>
#include <iostream>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "base/localString.h"

namespace {

const char* const component = "localVCL"; // the trace names the widget set's file, as it always did
const std::u16string dataFileDefault = u"../lib/Holvind200215.sqlite";

} // namespace

QString localDataFileNameGet()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is no property to read or write, so each such call makes
    // the choice anew.
    const QString stored = application != nullptr ? application->property("dataFileName").toString() : QString();
    // A stored name whose file has gone is not returned: the choice starts again and its result
    // replaces the stored one.
    if (!stored.isEmpty() && localStd::fileExist(stored.toStdU16String())) return stored;
    std::cout << "defaultName=" << u8(dataFileDefault)
              << localStd::tracePos("applicationGetDataFullFileName", component, __LINE__) << std::endl;
    std::u16string name = dataFileDefault;
    // The name changes only when the dialog hands one back, so after a cancel the result is the
    // default path even though no file was found there.
    if (!localStd::fileExist(name)) {
        std::u16string chosen;
        if (localDialogSeam::fileNameGet(false, u16(QT_TRANSLATE_NOOP("localDialogSeam", "Открыть базу данных")),
                                         QDir::currentPath().toStdU16String(), u"*.sqlite *.sqlite", chosen))
            name = chosen;
    }
    const QString result = QString::fromStdU16String(name);
    if (application != nullptr) application->setProperty("dataFileName", result);
    return result;
}
#endif
