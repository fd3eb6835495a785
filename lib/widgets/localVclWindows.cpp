// localVCL window showing: every window goes through showWidget, as an MDI sub-window of
// the published area or as the central widget of a localMainWindow of its own.
#include "widgets/localVCL.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QToolBar>
#include <algorithm>

#include "values/localValueList.h"
#include "widgets/localMainWindow.h"
#include "widgets/localUnsavedWork.h"

namespace {

struct showParameters {
    QString title;
    bool modal = false;
    QIcon icon;
};

showParameters parametersRead(localValueList* list)
{
    showParameters p;
    std::u16string iconText = localVCL::defaultIconAsBase64;
    if (list != nullptr) {
        if (localValueDescription* v = list->valueGetByPresentationAsPointer(u"title"))
            p.title = QString::fromStdU16String(v->toString());
        if (localValueDescription* v = list->valueGetByPresentationAsPointer(u"modal")) p.modal = v->toNum() > 0;
        if (localValueDescription* v = list->valueGetByPresentationAsPointer(u"iconAsBase64")) iconText = v->toString();
    }
    const QPixmap picture = localVCL::pixmapFromBase64(iconText);
    if (!picture.isNull()) p.icon = QIcon(picture);
    return p;
}

// The tool bar "Форма": a running form's settings-read and settings-save actions, found by
// their object names; empty for any other widget.
QToolBar* formToolBar(QWidget* widget)
{
    QToolBar* bar = new QToolBar(QCoreApplication::translate("localVCL", "Форма"));
    bar->setObjectName(QStringLiteral("form"));
    bar->setIconSize(QSize(16, 16));
    if (widget->inherits("localForm")) {
        for (const char* name : {"userSettingsReadAct", "userSettingsSave"})
            if (QAction* action = widget->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
                bar->addAction(action);
    }
    bar->resize(bar->width(), 16);
    return bar;
}

QWidget* mainWindowShow(QWidget* widget, const showParameters& p)
{
    localMainWindow* window = new localMainWindow();
    window->addToolBar(formToolBar(widget));
    window->setWindowIcon(p.icon);
    window->setWindowTitle(p.title);
    const QSize size = widget->size();
    window->setCentralWidget(widget);
    window->resize(size);
    if (p.modal) window->setWindowModality(Qt::WindowModal);
    window->show();
    return window;
}

// Where a new sub-window opens: (0, 0), or the focused field of the active sub-window in
// the viewport's coordinates, kept so that the new sub-window lies inside the viewport.
QPoint subWindowPlace(QMdiArea* area, QSize size)
{
    QMdiSubWindow* active = area->activeSubWindow();
    QWidget* focused = active != nullptr ? active->focusWidget() : nullptr;
    if (focused == nullptr) return QPoint(0, 0);
    QWidget* viewport = area->viewport();
    const QPoint at = viewport->mapFromGlobal(focused->mapToGlobal(QPoint(0, 0)));
    const int x = std::max(0, std::min(at.x(), viewport->width() - size.width()));
    const int y = std::max(0, std::min(at.y(), viewport->height() - size.height()));
    return QPoint(x, y);
}

// The widget in a scroll area, the sub-window the widget's size plus the frame's margins
// as the sub-window measures them, bounded by the shown area's viewport so that the whole
// frame is in reach. A widget with a layout follows the sub-window's size down to its
// minimum and scrolls below it; one of absolutely placed content keeps its size and scrolls.
QWidget* subWindowShow(QMdiArea* area, QWidget* widget, const showParameters& p)
{
    const QSize size = widget->size();
    QScrollArea* scroll = new QScrollArea();
    scroll->setAttribute(Qt::WA_DeleteOnClose);
    scroll->setWidgetResizable(widget->minimumSizeHint().isValid()); // valid with a layout
    scroll->setWidget(widget);
    QMdiSubWindow* sub = area->addSubWindow(scroll);
    sub->ensurePolished();
    const int frame = 2 * scroll->frameWidth();
    const QSize framed = size.grownBy(sub->contentsMargins()) + QSize(frame, frame);
    const QSize room = area->isVisible() ? area->viewport()->size() : framed;
    sub->resize(framed.boundedTo(room).expandedTo(sub->minimumSizeHint()));
    const QPoint place = subWindowPlace(area, sub->size());
    if (!place.isNull()) sub->move(place);
    sub->setWindowIcon(p.icon);
    sub->setWindowTitle(p.title);
    if (p.modal) sub->setWindowModality(Qt::WindowModal);
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setFocus(Qt::OtherFocusReason);
    sub->show();
    return sub;
}

} // namespace

QWidget* localVCL::showWidget(QWidget* widget, localValueList* parameters)
{
    const showParameters p = parametersRead(parameters);
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea* area = mdiAreaGet();
    QWidget* window = area == nullptr ? mainWindowShow(widget, p) : subWindowShow(area, widget, p);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* document = dynamic_cast<localUnsavedDocument*>(widget)) localUnsavedWork::get()->documentAdd(document);
    return window;
}

QWidget* localVCL::showWidgetTitled(QWidget* widget, const std::u16string& title, bool modal)
{
    localValueList parameters;
    parameters.valueAdd(title, u"title");
    parameters.valueAdd(modal ? 1.0 : 0.0, u"modal");
    return showWidget(widget, &parameters);
}

QWidget* localVCL::shownWindowGet(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) != nullptr || w->isWindow()) return w;
    return nullptr;
}
