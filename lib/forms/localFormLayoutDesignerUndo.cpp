// The designer's edits as undo steps: each step holds the form document before and after
// it, so an undo gives back the layout byte for byte; Copy and Paste of the selection.
#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QUndoStack>
#include <iostream>
#include <streambuf>
#include <utility>

#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"

namespace {

// One edit: the layout before and after it.
class layoutStep : public QUndoCommand {
public:
    layoutStep(localFormLayoutDesigner* designer, std::string before, std::string after)
        : designer(designer), before(std::move(before)), after(std::move(after))
    {
    }
    void undo() override { designer->xmlRestore(before); }
    void redo() override
    {
        if (done) designer->xmlRestore(after); // the first redo is the edit itself, made already
        done = true;
    }

private:
    localFormLayoutDesigner* designer;
    std::string before;
    std::string after;
    bool done = false;
};

// Mouse releases anywhere inside the canvas end an edit (a grip's resize among them).
class releaseWatch : public QObject {
public:
    explicit releaseWatch(localFormLayoutDesigner* designer) : QObject(designer), designer(designer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() &&
            designer->isAncestorOf(static_cast<QWidget*>(watched)))
            designer->changeCheckLater();
        return false;
    }

private:
    localFormLayoutDesigner* designer;
};

constexpr int pasteOffset = 10; // pasted elements stand this far right and down of the copied

// The document without the form's size (the first w and h, those of Form).
std::string sizeless(const std::string& xml)
{
    static const QRegularExpression size(QStringLiteral("(<Form [^>]*?) w=\"\\d+\" h=\"\\d+\""));
    return QString::fromStdString(xml).replace(size, QStringLiteral("\\1")).toStdString();
}

} // namespace

void localFormLayoutDesigner::undoStackMake()
{
    undoStack = new QUndoStack(this);
    connect(undoStack, &QUndoStack::indexChanged, this, &localFormLayoutDesigner::changed);
    releaseWatcher = new releaseWatch(this);
    qApp->installEventFilter(releaseWatcher);
    xmlKnown = xmlCompared();
}

localFormLayoutDesigner::~localFormLayoutDesigner()
{
    undoStack->blockSignals(true); // its teardown clears the steps, which says changed()
    delete undoStack;
    delete releaseWatcher;
}

// A table's layout writer traces each writing; a comparison is no save and says nothing.
std::string localFormLayoutDesigner::xmlCompared() const
{
    struct silence : std::streambuf {
        int overflow(int c) override { return c; }
    } sink;
    std::streambuf* kept = std::cout.rdbuf(&sink);
    std::string xml = formToXml();
    std::cout.rdbuf(kept);
    return xml;
}

void localFormLayoutDesigner::changeCheck()
{
    changeCheckPending = false;
    const std::string now = xmlCompared();
    if (now == xmlKnown) return;
    if (undoStack->count() == 0 && sizeless(now) == sizeless(xmlKnown)) { // the frame settling, no edit yet
        xmlKnown = now;
        return;
    }
    std::string before = std::move(xmlKnown);
    xmlKnown = now;
    undoStack->push(new layoutStep(this, std::move(before), now)); // emits changed()
}

void localFormLayoutDesigner::changeCheckLater()
{
    if (changeCheckPending) return;
    changeCheckPending = true;
    QTimer::singleShot(0, this, &localFormLayoutDesigner::changeCheck);
}

void localFormLayoutDesigner::undo()
{
    changeCheck();
    undoStack->undo();
}

void localFormLayoutDesigner::redo()
{
    changeCheck();
    undoStack->redo();
}

// Cheap: an edit not yet compared counts once changeCheck has run.
bool localFormLayoutDesigner::modifiedIs() const { return !undoStack->isClean(); }

void localFormLayoutDesigner::cleanSet()
{
    changeCheck();
    undoStack->setClean();
}

void localFormLayoutDesigner::xmlRestore(const std::string& xml)
{
    QDomDocument document;
    if (!localFormMetadata::bytesRefused(QByteArray::fromStdString(xml), document).empty()) return;
    localFormMetadata form(document);
    selectionClear();
    dragWidget = nullptr;
    qDeleteAll(findChildren<localFormLayoutDesignerElementWidget*>(Qt::FindDirectChildrenOnly));
    const QSize kept = size(); // the frame holds the size: a step gives back the elements
    formBuild(&form);
    resize(kept);
    xmlKnown = xmlCompared();
    for (QWidget* element : findChildren<localFormLayoutDesignerElementWidget*>(Qt::FindDirectChildrenOnly))
        element->show();
}

std::string localFormLayoutDesigner::selectionToXml() const
{
    if (selectedWidgets.empty()) return std::string();
    return formDocumentText(nullptr, [this](QWidget* element) { return widgetIsSelected(element); }).toStdString();
}

bool localFormLayoutDesigner::elementsPaste(const std::string& xml)
{
    QDomDocument document;
    if (xml.empty() || !localFormMetadata::bytesRefused(QByteArray::fromStdString(xml), document).empty()) return false;
    const localFormMetadata form(document);
    if (form.widgets.empty()) return false;
    changeCheck(); // a pending edit stays a step of its own
    selectionClear();
    for (const localFormMetadata::widget_t* record : form.widgets) {
        localFormMetadata::widget_t moved = *record;
        moved.x += pasteOffset;
        moved.y += pasteOffset;
        localFormLayoutDesignerElementWidget* element = elementBuild(moved);
        element->show();
        widgetSelect(element);
    }
    changeCheck();
    return true;
}
