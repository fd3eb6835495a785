// localCalendar: the frameless date chooser behind localVCL::dateChoose and the date
// built-ins; a day is chosen by a double click or Enter. GUI thread.
#pragma once
#include <QCalendarWidget>
#include <QDialog>
#include <string>

class localCalendar : public QDialog {
    Q_OBJECT
public:
    explicit localCalendar(QWidget* parent);

    // Selects the date written as yyyyMMdd; an unreadable or invalid date changes nothing.
    void dateSetFromText(const std::u16string& text);
    // Runs the dialog through the dialog seam: the chosen date as yyyyMMdd, or empty.
    std::u16string execDateText();

    QCalendarWidget calendar;

private slots:
    void dateSelected();
};
