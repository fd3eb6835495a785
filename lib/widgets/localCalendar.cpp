// localCalendar and localVCL::dateChoose: a calendar in a frameless dialog that keeps
// the keyboard (no window-manager bypass), run through the dialog seam.
#include "widgets/localCalendar.h"

#include <QHBoxLayout>
#include <iostream>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "widgets/localVCL.h"

localCalendar::localCalendar(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(&calendar);
    connect(&calendar, &QCalendarWidget::activated, this, &localCalendar::dateSelected);
    calendar.setFocus(Qt::OtherFocusReason);
    adjustSize();
}

namespace {

// The decimal number in text[from, from + count), as far as present; 0 when unreadable.
int fieldRead(const std::u16string& text, std::size_t from, std::size_t count)
{
    if (from >= text.size()) return 0;
    bool ok = false;
    const int value = QString::fromStdU16String(text.substr(from, count)).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void localCalendar::dateSetFromText(const std::u16string& text)
{
    const QDate date(fieldRead(text, 0, 4), fieldRead(text, 4, 2), fieldRead(text, 6, 2));
    if (date.isValid()) calendar.setSelectedDate(date);
}

std::u16string localCalendar::execDateText()
{
    if (localDialogSeam::exec(this, windowTitle().toStdU16String()) != QDialog::Accepted) return std::u16string();
    return calendar.selectedDate().toString(QStringLiteral("yyyyMMdd")).toStdU16String();
}

void localCalendar::dateSelected()
{
    std::cout << localStd::tracePos("dateSelected", "localVCL", __LINE__) << std::endl;
    accept();
}

std::u16string localVCL::dateChoose(const std::u16string& date)
{
    localCalendar calendar(nullptr);
    if (date.size() > 7) calendar.dateSetFromText(date);
    return calendar.execDateText();
}
