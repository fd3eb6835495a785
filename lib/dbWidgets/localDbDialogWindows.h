// The windows that localDb opens through the widgets' door (localDbWidgetsHooks): the table
// chooser and the record editor. Modal, through the dialog seam. GUI thread.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "database/localDb.h"

// The list chooser over tables under title, current preselected; the row chosen, -1 when
// cancelled or nothing was chosen.
qint64 localDbTableChoose(const QString& title, const QStringList& tables, int current);
// The record editor over the fields (key and caption the name cut to 24 UTF-8 bytes at a
// whole character); OK writes the edited texts into their values and returns true.
bool localDbRecordEdit(std::vector<localDb::fieldValue_t>& fields);
