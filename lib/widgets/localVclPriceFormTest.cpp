// localVCL::priceFormTest: a fixed demonstration of localVclForm_Type1: a product line and
// two captioned frames of prices, all placed at absolute positions.
#include "widgets/localVCL.h"

#include <QFont>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>

#include "widgets/localVclForm_Type1.h"

namespace {

// Describes one line of a sample price form: a position, a caption, an amount and a third text
// that may be empty. priceFormTest places a product line, then a frame, and a loop turns each
// table entry into two or three labels inside it. The form object is a local that only points to
// its widgets, so they stay after it is gone.
struct priceLine {
    int x, y;
    const char* caption;
    const char* amount;
    const char* dateOrResult;
};

const priceLine priceLines[] = {
    {20, 50, "цК:", "665.00", "15.12.11"}, {20, 70, "цО:", "127.00", "691.75"}, {20, 90, "цМ:", "691.75", ""},
    {20, 110, "цР:", "1235.20", ""},       {200, 50, "Коэф.  мин.", "1.2", ""}, {200, 70, "Коэф.  макс.", "2.5", ""},
};

} // namespace

void localVCL::priceFormTest(QMdiArea* area)
{
    QFont font(QStringLiteral("Arial [Cyrillic]"));
    font.setPointSizeF(6.5);
    font.setWeight(QFont::Bold);
    localVclForm_Type1 form(area);

    QLineEdit* description = new QLineEdit(QStringLiteral("Кабель ВВГнг 3х2,5 (бухта 100 м)"));
    description->setFont(font);
    // The geometry is set before widgetAdd, which measures the child to enlarge the content.
    description->setGeometry(10, 10, 280, 18);
    form.widgetAdd(description);
    QPushButton* button = new QPushButton(QStringLiteral("КОП"));
    button->setFont(font);
    button->setGeometry(295, 10, 40, 18);
    form.widgetAdd(button);
    form.labelAdd(340, 10, 20, 18, "шт", &font, Qt::AlignLeft | Qt::AlignVCenter);
    form.labelAdd(360, 10, 10, 18, " ", &font, Qt::AlignLeft | Qt::AlignVCenter);

    // Added before the labels, because later siblings are stacked above earlier ones.
    form.captionedFrameAdd(10, 35, 360, 100, " Цены ");
    for (const priceLine& line : priceLines) {
        form.labelAdd(line.x, line.y, 70, 16, line.caption, &font, Qt::AlignLeft | Qt::AlignVCenter);
        // For a line at x 20 the caption spans 20 to 90, the amount 90 to 140 and the third text
        // 145 to 195, which ends before the second column at 200.
        form.labelAdd(line.x + 70, line.y, 50, 16, line.amount, &font, Qt::AlignRight | Qt::AlignVCenter);
        if (*line.dateOrResult != '\0')
            form.labelAdd(line.x + 125, line.y, 50, 16, line.dateOrResult, &font, Qt::AlignRight | Qt::AlignVCenter);
    }
    form.captionedFrameAdd(10, 145, 360, 60, " посл. закуп и ценаК рек. ");
    // The constructor sized the sub-window for empty content, so it is fitted again now that the
    // children have enlarged it.
    form.subWindow->resize(form.content->width() + 40, form.content->height() + 40);
}
