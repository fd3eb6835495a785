// The designer's interactive side: the selection, mouse presses on the canvas and on the
// elements, dragging an element, keys, and aligning and sizing the selection.
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>
#include <functional>

#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"

namespace {

localFormLayoutDesignerElementWidget* asElement(QWidget* w)
{
    return qobject_cast<localFormLayoutDesignerElementWidget*>(w);
}

} // namespace

void localFormLayoutDesigner::widgetSelect(QWidget* element)
{
    if (element == nullptr || widgetIsSelected(element)) return;
    if (localFormLayoutDesignerElementWidget* e = asElement(element)) e->gripsShow(true);
    selectedWidgets.push_back(element);
}

void localFormLayoutDesigner::widgetUnselect(QWidget* element)
{
    const auto it = std::find(selectedWidgets.begin(), selectedWidgets.end(), element);
    if (it == selectedWidgets.end()) return;
    if (localFormLayoutDesignerElementWidget* e = asElement(element)) e->gripsShow(false);
    element->update();
    selectedWidgets.erase(it);
}

void localFormLayoutDesigner::selectionClear()
{
    while (!selectedWidgets.empty()) widgetUnselect(selectedWidgets.back());
}

bool localFormLayoutDesigner::widgetIsSelected(QWidget* element) const
{
    return std::find(selectedWidgets.begin(), selectedWidgets.end(), element) != selectedWidgets.end();
}

QWidget* localFormLayoutDesigner::elementOf(QWidget* w) const
{
    while (w != nullptr && w->parentWidget() != this) w = w->parentWidget();
    return w;
}

// Presses on the canvas and, through the filter, on the elements: the selection is settled
// first (Ctrl keeps it; so does a right press on a selected element), then the element under
// the press is selected and dragged, edited on a double click, and the right button opens
// the context menu.
void localFormLayoutDesigner::mousePressEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    QWidget* element = elementOf(childAt(global - mapToGlobal(QPoint(0, 0))));
    const bool right = event->buttons() & Qt::RightButton;
    if (!(event->modifiers() & Qt::ControlModifier) && !(right && element != nullptr && widgetIsSelected(element)))
        selectionClear();
    if (element == nullptr) {
        if (right) contextMenuPrepare(global);
        return;
    }
    if (event->buttons() == Qt::NoButton) return;
    widgetSelect(element);
    if (event->type() == QEvent::MouseButtonDblClick)
        actPropertiesProc();
    else if (event->buttons() & Qt::LeftButton)
        dragStart(element, global);
    if (right) contextMenuPrepare(global);
    changeCheckLater();
}

// A modal drag of the element's picture with an empty payload; the drop moves it.
void localFormLayoutDesigner::dragStart(QWidget* element, const QPoint& globalPos)
{
    dragWidget = element;
    dragHotSpot = globalPos - element->mapToGlobal(QPoint(0, 0));
    QPixmap pixmap(element->size());
    element->render(&pixmap);
    auto* drag = new QDrag(this);
    drag->setMimeData(new QMimeData);
    drag->setPixmap(pixmap);
    drag->setHotSpot(dragHotSpot);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void localFormLayoutDesigner::dragEnterEvent(QDragEnterEvent* event)
{
    if (dragWidget.isNull()) {
        event->ignore();
    } else if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

// Only the dragged element moves, its grabbed point onto the drop point; a deleted one is
// gone from dragWidget, so nothing moves.
void localFormLayoutDesigner::dropEvent(QDropEvent* event)
{
    if (dragWidget.isNull()) {
        event->ignore();
        return;
    }
    dragWidget->move(event->position().toPoint() - dragHotSpot);
    event->accept();
    changeCheckLater();
}

// Presses go to the designer's own handler; Tab clears the selection and moves the focus on;
// other keys are the designer's; focus coming to an element selects it, unless a press
// brought it: the press, delivered after the focus, settles the selection itself.
bool localFormLayoutDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || !isAncestorOf(static_cast<QWidget*>(watched))) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: mousePressEvent(static_cast<QMouseEvent*>(event)); return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            selectionClear();
            return false;
        }
        keyPressEvent(key);
        return true;
    }
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) widgetSelect(elementOf(focusWidget()));
        return false;
    default: return false;
    }
}

// Esc (alone) asks the holder to close; arrows nudge the selection by 1 px whatever the
// modifiers; Ctrl+S runs the save command; Delete deletes the selection. The base handler is never called.
void localFormLayoutDesigner::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (event->modifiers() == Qt::NoModifier && parentWidget() != nullptr) parentWidget()->close();
        break;
    case Qt::Key_Left: selectionMove(-1, 0); break;
    case Qt::Key_Right: selectionMove(1, 0); break;
    case Qt::Key_Up: selectionMove(0, -1); break;
    case Qt::Key_Down: selectionMove(0, 1); break;
    case Qt::Key_S:
        if (event->modifiers() & Qt::ControlModifier) saveCommand ? saveCommand() : formSave();
        break;
    case Qt::Key_Delete: actDeleteProc(); break;
    default: break;
    }
    changeCheckLater(); // Escape may have closed the holder: nothing runs on it now
}

void localFormLayoutDesigner::selectionMove(int dx, int dy)
{
    for (QWidget* element : selectedWidgets) element->move(element->pos() + QPoint(dx, dy));
}

void localFormLayoutDesigner::selectionFollowFirst(const std::function<void(const QRect&, QWidget*)>& change)
{
    if (!selectedWidgets.empty()) {
        const QRect first = selectedWidgets.front()->geometry();
        for (auto it = selectedWidgets.begin() + 1; it != selectedWidgets.end(); ++it) change(first, *it);
    }
    update();
}

void localFormLayoutDesigner::selectionAlign(int alignment)
{
    selectionFollowFirst([alignment](const QRect& first, QWidget* e) {
        switch (alignment) {
        case Qt::AlignLeft: e->move(first.x(), e->y()); break;
        case Qt::AlignRight: e->move(first.x() + first.width() - e->width(), e->y()); break;
        case Qt::AlignTop: e->move(e->x(), first.y()); break;
        case Qt::AlignBottom: e->move(e->x(), first.y() + first.height() - e->height()); break;
        default: break;
        }
    });
}

void localFormLayoutDesigner::selectionSizeEqual(char16_t mode)
{
    selectionFollowFirst([mode](const QRect& first, QWidget* e) {
        switch (mode) {
        case u'S': e->resize(first.size()); break;
        case u'W': e->resize(first.width(), e->height()); break;
        case u'H': e->resize(e->width(), first.height()); break;
        default: break;
        }
    });
}
