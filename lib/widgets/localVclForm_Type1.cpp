// localVclForm_Type1: an MDI sub-window with absolutely placed labels and frames.
#include "widgets/localVclForm_Type1.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>

#include "widgets/localVCL.h"

// Sets up a content widget in a scroll area in an MDI sub-window, then takes children at fixed
// coordinates. The label and frame methods build a child and pass it to widgetAdd, which reparents
// it and enlarges the content. The content's maximum size doubles as the record of the extent
// needed so far.
localVclForm_Type1::localVclForm_Type1(QMdiArea* area)
{
    content = new QWidget();
    // Starts tiny because widgetAdd only ever raises the maximum; Qt's huge default would never be
    // exceeded.
    content->setMaximumSize(1, 1);
    scrollArea = new QScrollArea();
    scrollArea->setAttribute(Qt::WA_DeleteOnClose);
    scrollArea->setWidget(content);
    subWindow = area->addSubWindow(scrollArea);
    subWindow->setWindowTitle(QCoreApplication::translate("localVclForm_Type1", "Форма"));
    subWindow->setWindowIcon(QIcon(QStringLiteral(":/icons/logoMarn.png")));
    // Sized before there are children, and widgetAdd leaves the sub-window alone, so a caller
    // resizes it after filling the form.
    subWindow->resize(content->width() + 40, content->height() + 40);
}

void localVclForm_Type1::widgetAdd(QWidget* child)
{
    child->setParent(content);
    // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
    if (content->isVisible()) child->show();
    const int right = child->x() + child->width() + 10;
    const int bottom = child->y() + child->height() + 10;
    // A child at x 10 with width 280 needs 300; a later one that needs less changes nothing.
    if (right > content->maximumWidth()) content->setMaximumWidth(right);
    if (bottom > content->maximumHeight()) content->setMaximumHeight(bottom);
    // Sets minimum and maximum alike, so the maximum still holds the extent for the next call.
    content->setFixedSize(content->maximumSize());
}

void localVclForm_Type1::labelAdd(int x, int y, int width, int height, const std::string& text, QFont* font,
                                  Qt::Alignment alignment)
{
    QLabel* label = new QLabel(QString::fromUtf8(text.c_str()));
    if (font != nullptr) label->setFont(*font);
    label->setGeometry(x, y, width, height);
    label->setAlignment(alignment);
    widgetAdd(label);
}

void localVclForm_Type1::captionedFrameAdd(int x, int y, int width, int height, const std::string& caption)
{
    widgetAdd(localVCL::captionedFrameCreate(caption, x, y, width, height));
}

void localVclForm_Type1::subWindowFitScrollArea() { subWindow->setGeometry(scrollArea->geometry()); }

void localVclForm_Type1::show() { subWindow->show(); }

void localVclForm_Type1::showMaximized() { subWindow->showMaximized(); }
