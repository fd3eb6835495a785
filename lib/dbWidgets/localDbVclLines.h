// Trace lines of the database widgets: the component they name and the line printed with
// the time between the message and the location.
#pragma once
#include <QDateTime>
#include <QString>

#include "widgets/localVCL.h"

namespace localDbVclLines {

// The component the widgets' traces name.
inline QString sourcePath() { return QStringLiteral("../lib/localDbVcl"); }

// Prints message, the time as "dd.MM.yyyy HH:mm:ss" and " func: F file: ... line: L".
inline void timedLinePrint(const QString& message, const char* func, int line)
{
    localVCL::qStringCout(message + QStringLiteral(" ") +
                          QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                          QStringLiteral(" func: ") + QString::fromUtf8(func) + QStringLiteral(" file: ") +
                          sourcePath() + QStringLiteral(" line: ") + QString::number(line));
}

} // namespace localDbVclLines
