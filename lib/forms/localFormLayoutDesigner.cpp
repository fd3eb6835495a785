// The designer canvas: building element widgets from a model, the element factories, the
// form file writers and the designer's own save.
#include "forms/localFormLayoutDesigner.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPalette>
#include <iostream>
#include <memory>

#include "base/localDialogSeam.h"
#include "base/localFileWrite.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "forms/localForm.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "forms/localFormXml.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"

localFormLayoutDesigner::localFormLayoutDesigner() : QWidget(nullptr) { init(); }

localFormLayoutDesigner::localFormLayoutDesigner(localFormMetadata* form) : QWidget(nullptr)
{
    // Runs before the build, so the size bound already holds when formBuild resizes the canvas;
    // the 200 x 200 set here then gives way to the form's size.
    init();
    formBuild(form);
}

localFormLayoutDesigner::localFormLayoutDesigner(const std::u16string& fileName) : QWidget(nullptr)
{
    init();
    // The model is needed only while the elements are built and is deleted on return.
    const std::unique_ptr<localFormMetadata> form(new localFormMetadata(fileName));
    formBuild(form.get());
}

void localFormLayoutDesigner::init()
{
    // Set before any resize: Qt clamps later sizes to this maximum, including the one that comes
    // from a form file.
    setMaximumSize(localFormMetadata::sizeBound());
    resize(200, 200);
    // Paints the canvas in its own default palette, so that it stands out from whatever background
    // its container uses.
    setAutoFillBackground(true);
    setPalette(QPalette());
    setAcceptDrops(true);
    // A right click arrives as the customContextMenuRequested signal instead of a context menu
    // event.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The canvas takes focus by click and by Tab; without focus it would get no key presses, and
    // the constructor window's event filter on it would see none.
    setFocusPolicy(Qt::StrongFocus);
    undoStackMake();
}

void localFormLayoutDesigner::formBuild(localFormMetadata* form)
{
    // The order of the records matters: each new element lies above the earlier ones, except
    // frames, which go to the bottom. formToDomElement writes them in the order that this loop
    // needs.
    for (const localFormMetadata::widget_t* record : form->widgets) elementBuild(*record);
    resize(form->formSizeGet());
    // Taken last, so that the known state holds all the elements and the final size; taken
    // earlier, it would describe an unfinished canvas.
    xmlKnown = xmlCompared();
}

localFormLayoutDesignerElementWidget* localFormLayoutDesigner::elementBuild(const localFormMetadata::widget_t& given)
{
    const localFormMetadata::widget_t* record = &given;
    auto* element = new localFormLayoutDesignerElementWidget(this, record->widgetType, record->x, record->y,
                                                             record->w, record->h);
    // The cast relies on the element's constructor, which makes the inner widget by type: a grid
    // for a table and, further down, a line edit for an edit field. A new type needs its own
    // branch here.
    if (record->widgetType == localFormMetadata::typeTable)
        static_cast<localVclTestWidgetValueTable200617*>(element->innerWidget)->layoutReconfigureByJson(record->details);
    element->identifier = record->identifier;
    // On the canvas an edit field shows its identifier as its text, as addEdit does too, so that
    // fields can be told apart.
    if (record->widgetType == localFormMetadata::typeEdit)
        static_cast<QLineEdit*>(element->innerWidget)->setText(QString::fromStdU16String(record->identifier));
    element->flaggedPropertiesSet(*record);
    // These five belong to edit fields alone. widgetToDomElement writes them under the same
    // condition, so a property added here must be added there as well or it is lost on saving.
    if (record->widgetType == localFormMetadata::typeEdit) {
        element->type = record->type;
        element->len = static_cast<std::uint32_t>(record->len);
        element->dec = static_cast<std::uint32_t>(record->dec);
        element->unlimited = record->unlimited;
        element->multiline = record->multiline;
    }
    return element;
}

localFormLayoutDesignerElementWidget* localFormLayoutDesigner::addButton(const std::u16string& caption, int x, int y,
                                                                        int w, int h)
{
    // The canvas is passed as the parent: it owns the element, and formToDomElement later finds it
    // among its children, so no separate list has to be kept.
    auto* element = new localFormLayoutDesignerElementWidget(this, localFormMetadata::typeButton, x, y, w, h);
    element->captionSet(caption);
    std::cout << localStd::tracePos("addButton", "localForm", __LINE__) << std::endl;
    return element;
}

localFormLayoutDesignerElementWidget* localFormLayoutDesigner::addEdit(const std::u16string& identifier, int x, int y,
                                                                      int w, int h)
{
    auto* element = new localFormLayoutDesignerElementWidget(this, localFormMetadata::typeEdit, x, y, w, h);
    element->identifier = identifier;
    // The identifier is stored in the element and shown in the field as two copies; the file gets
    // the element's copy, not the shown text.
    static_cast<QLineEdit*>(element->innerWidget)->setText(QString::fromStdU16String(identifier));
    return element;
}

localFormLayoutDesignerElementWidget* localFormLayoutDesigner::addFrame(const std::u16string& caption, int x, int y,
                                                                       int w, int h)
{
    // A frame goes below the elements already there, so it can be drawn around existing ones
    // without covering them.
    auto* element = new localFormLayoutDesignerElementWidget(this, localFormMetadata::typeFrame, x, y, w, h);
    element->captionSet(caption);
    std::cout << localStd::tracePos("addFrame", "localForm", __LINE__).substr(1) << std::endl; // no leading blank
    return element;
}

localFormLayoutDesignerElementWidget* localFormLayoutDesigner::addImage(int x, int y, int w, int h)
{
    // An image starts with neither caption nor identifier, so there is nothing to set after its
    // construction.
    return new localFormLayoutDesignerElementWidget(this, localFormMetadata::typeImage, x, y, w, h);
}

localFormLayoutDesignerElementWidget* localFormLayoutDesigner::addLabel(const std::u16string& caption, int x, int y,
                                                                       int w, int h)
{
    auto* element = new localFormLayoutDesignerElementWidget(this, localFormMetadata::typeLabel, x, y, w, h);
    element->captionSet(caption);
    return element;
}

localFormLayoutDesignerElementWidget* localFormLayoutDesigner::addTable(int x, int y, int w, int h)
{
    auto* element = new localFormLayoutDesignerElementWidget(this, localFormMetadata::typeTable, x, y, w, h);
    std::cout << localStd::tracePos("addTable", "localForm", __LINE__) << std::endl;
    return element;
}

namespace {

QString text(const std::u16string& s) { return QString::fromStdU16String(s); }
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

void fontAttributesSet(QDomElement& widget, const localFormLayoutDesignerElementWidget* element)
{
    const QFont font = element->innerWidget->font();
    widget.setAttribute(QStringLiteral("fontFamily"), font.family());
    // A Qt font has its size either in pixels or in points, and the other getter gives -1. A font
    // set to 12 pixels writes fontPixelSize 12 and fontPointSizeF -1.00000, which tells a reader
    // which of the two counts.
    widget.setAttribute(QStringLiteral("fontPixelSize"), QString::number(font.pixelSize()));
    widget.setAttribute(QStringLiteral("fontPointSizeF"), QString::number(font.pointSizeF(), 'f', 5));
    // Anything heavier than Normal is written as bold, so a Medium font also gives 1; likewise an
    // oblique style below counts as italic.
    widget.setAttribute(QStringLiteral("fontBold"), flag(font.weight() > QFont::Normal));
    widget.setAttribute(QStringLiteral("fontItalic"), flag(font.style() != QFont::StyleNormal));
    // The colour is asked of the element because a QFont carries none.
    widget.setAttribute(QStringLiteral("fontColor"), element->fontColorGet().name());
}

} // namespace

QDomElement localFormLayoutDesigner::widgetToDomElement(localFormLayoutDesignerElementWidget* element,
                                                         QDomDocument& document) const
{
    // The node is created by the document it will belong to but is not yet attached; the caller
    // appends it, which fixes its place in the stacking order.
    QDomElement widget = document.createElement(QStringLiteral("Widget"));
    const int code = element->widgetType;
    widget.setAttribute(QStringLiteral("WidgetType"), text(localFormMetadata::widgetTypeName(code)));
    if (code == localFormMetadata::typeEdit) {
        widget.setAttribute(QStringLiteral("Type"), text(element->type));
        widget.setAttribute(QStringLiteral("Len"), QString::number(element->len));
        widget.setAttribute(QStringLiteral("Dec"), QString::number(element->dec));
        widget.setAttribute(QStringLiteral("Unlimited"), flag(element->unlimited));
        widget.setAttribute(QStringLiteral("Multiline"), flag(element->multiline));
    } else if (code == localFormMetadata::typeTable) {
        // When the inner widget is no such grid, the details attribute is left out and the rest of
        // the element is still written.
        if (auto* grid = qobject_cast<localVclTestWidgetValueTable200617*>(element->innerWidget))
            widget.setAttribute(QStringLiteral("details"), text(grid->layoutAsJsonText()));
    }
    widget.setAttribute(QStringLiteral("Identifier"), text(element->identifier));
    // The flags are looked up only for codes from typeButton up to, but not including, typeTable.
    // A table thus writes no caption, font or formula; its content is in details.
    if (code >= localFormMetadata::typeButton && code < localFormMetadata::typeTable) {
        const int flags = localFormMetadata::widgetTypeFlags(code);
        if (flags & localFormMetadata::flagCaption)
            widget.setAttribute(QStringLiteral("Caption"), text(element->captionGet()));
        if (flags & localFormMetadata::flagFont) fontAttributesSet(widget, element);
        if (flags & localFormMetadata::flagFormula) widget.setAttribute(QStringLiteral("Formula"), text(element->formula));
    }
    // The element is larger than its inner widget by the margin on each side, and the file holds
    // the inner rectangle. With a margin of 5, an element at x 95 and 110 wide is written as x 100
    // and w 100. Without this correction elements would shift and grow with each save and
    // reopening.
    const int margin = localFormLayoutDesignerElementWidget::margin;
    widget.setAttribute(QStringLiteral("x"), QString::number(element->x() + margin));
    widget.setAttribute(QStringLiteral("y"), QString::number(element->y() + margin));
    widget.setAttribute(QStringLiteral("w"), QString::number(element->width() - 2 * margin));
    widget.setAttribute(QStringLiteral("h"), QString::number(element->height() - 2 * margin));
    return widget;
}

QDomElement localFormLayoutDesigner::formToDomElement(QDomDocument& document) const
{
    // A null filter becomes an empty function, which the other overload takes as "write every
    // element".
    return formToDomElement(document, nullptr);
}

QDomElement localFormLayoutDesigner::formToDomElement(QDomDocument& document,
                                                      const std::function<bool(QWidget*)>& which) const
{
    QDomElement form = document.createElement(QStringLiteral("Form"));
    form.setAttribute(QStringLiteral("Name"), QStringLiteral("Проба"));
    // The size is that of the canvas itself, so resizing the designer is what changes the form's
    // size in the file.
    form.setAttribute(QStringLiteral("w"), QString::number(width()));
    form.setAttribute(QStringLiteral("h"), QString::number(height()));
    QDomElement list = document.createElement(QStringLiteral("Widgets"));
    form.appendChild(list);
    // Elements in stacking order, but frames (each lowered under all as it is made) last one
    // first: read back, they stack as they stood, and every save writes the same bytes.
    const QList<localFormLayoutDesignerElementWidget*> elements =
        findChildren<localFormLayoutDesignerElementWidget*>();
    // For example, frames F1 and F2 and then button B are made: each frame is lowered, so the
    // children stand as F2, F1, B. The file gets F1, F2, B, and building in that order gives F2,
    // F1, B again. Written in plain child order, the two frames would swap with each save and
    // reopening.
    for (auto element = elements.rbegin(); element != elements.rend(); ++element)
        if ((*element)->widgetType == localFormMetadata::typeFrame && (!which || which(*element)))
            list.appendChild(widgetToDomElement(*element, document));
    for (localFormLayoutDesignerElementWidget* element : elements)
        if (element->widgetType != localFormMetadata::typeFrame && (!which || which(element)))
            list.appendChild(widgetToDomElement(element, document));
    return form;
}

QString localFormLayoutDesigner::formDocumentText(const std::u16string* moduleText,
                                                  const std::function<bool(QWidget*)>& which) const
{
    QDomDocument document(QStringLiteral("localForm"));
    QDomElement root = document.createElement(QStringLiteral("FormMd"));
    document.appendChild(root);
    root.appendChild(formToDomElement(document, which));
    // Null and empty differ: null writes no Module element at all, while an empty text still
    // writes an empty one.
    if (moduleText != nullptr) {
        QDomElement module = document.createElement(QStringLiteral("Module"));
        root.appendChild(module);
        // A text node holds the code as data, so characters such as "<" and "&" in a module are
        // not taken for markup.
        module.appendChild(document.createTextNode(text(*moduleText)));
    }
    // The document was created with a name and so begins with its DOCTYPE. XML allows nothing
    // before its declaration, hence the insertion in front of the first child rather than an
    // append.
    document.insertBefore(document.createProcessingInstruction(QStringLiteral("xml"),
                                                               QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                          document.firstChild());
    return localFormXml::documentText(document);
}

// toStdString gives UTF-8, which matches the encoding named in the declaration, so formSave can
// write these bytes as they are. The module is not included.
std::string localFormLayoutDesigner::formToXml() const { return formDocumentText(nullptr).toStdString(); }

std::u16string localFormLayoutDesigner::formToXmlWithModule(const std::u16string& moduleText) const
{
    // This text is UTF-16 in spite of the declaration; whoever writes it to a file has to encode
    // it as UTF-8, as the constructor window does.
    return formDocumentText(&moduleText).toStdU16String();
}

std::u16string localFormLayoutDesigner::formsFolderGet()
{
    const QString forms = QString::fromStdU16String(localStd::runtimeFolderGet()) + QStringLiteral("/prgTest/forms");
    // Without that folder the process's current directory is used, so the dialogs get a starting
    // folder in either case.
    if (QFileInfo(forms).isDir()) return forms.toStdU16String();
    return QDir::currentPath().toStdU16String();
}

namespace {

std::u16string& dialogFolderLast()
{
    // One value for the whole process, shared by the designers and the constructor windows: a
    // folder chosen in one is offered in the next. It starts empty and is not kept after the
    // program ends.
    static std::u16string folder; // GUI thread only
    return folder;
}

std::u16string folderOf(const std::u16string& fileName)
{
    // A relative name is resolved against the current directory, so a later change of that
    // directory does not move a remembered folder. For "/work/forms/a.xml" the result is
    // "/work/forms".
    return QFileInfo(QString::fromStdU16String(fileName)).absolutePath().toStdU16String();
}

} // namespace

std::u16string localFormLayoutDesigner::dialogFolderGet(const std::u16string& fileName)
{
    // The first that is known wins: the folder of the given file, the folder last used, the forms
    // folder. With "/a/x.xml" given and "/b" remembered the answer is "/a"; without a name it is
    // "/b".
    if (!fileName.empty()) return folderOf(fileName);
    if (!dialogFolderLast().empty()) return dialogFolderLast();
    return formsFolderGet();
}

void localFormLayoutDesigner::dialogFolderRemember(const std::u16string& fileName)
{
    // An empty name forgets the folder, and dialogFolderGet without a file goes back to the forms
    // folder.
    dialogFolderLast() = fileName.empty() ? std::u16string() : folderOf(fileName);
}

namespace {

// The "formSave" box text: where it comes from, then what happened to the file.
std::u16string formSaveReport(int line, const std::u16string& outcome, const std::u16string& fileName)
{
    // The caller passes its own __LINE__, so the box names the place that reported and not this
    // helper.
    return u"func: formSave\n file: ../lib/localForm\n line: " + u16(std::to_string(line)) +
           u"\n" + outcome + fileName + u"\n\n";
}

// The "formSave" boxes: printed as "formSave", shown in the user's words.
localDialogTitle formSaveTitle()
{
    return {u"formSave", u16(QT_TRANSLATE_NOOP("localDialogSeam", "Сохранение формы"))};
}

// Whether the form file at fileName holds a module that a save of the layout alone would drop.
bool moduleHeld(const std::u16string& fileName)
{
    const localFormMetadata held(fileName);
    // A file that does not read as a form counts as holding no module, so formSave asks nothing
    // about it.
    return held.failure.empty() && !held.moduleText.empty();
}

} // namespace

bool localFormLayoutDesigner::formSave()
{
    // Made before the dialogs: the bytes that are checked below are exactly those written,
    // whatever happens to the canvas meanwhile.
    const std::string bytes = formToXml();
    std::u16string fileName;
    if (!localDialogSeam::fileNameGet(true, u16(QT_TRANSLATE_NOOP("localDialogSeam", "Сохранить макет формы")),
                                      dialogFolderGet(), u"*.xml *.xml", fileName) ||
        fileName.empty())
        return false;
    // Remembered as soon as a name is chosen, so a refused or failed save offers the same folder
    // at the next try.
    dialogFolderRemember(fileName);
    // The reader checks the bytes before the target is touched, so a document that could not be
    // opened again does not replace a good file.
    const std::u16string refused =
        localFormMetadata::bytesRefused(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!refused.empty()) {
        localDialogSeam::critical(formSaveTitle(), formSaveReport(__LINE__, u"ошибка записи файла ", fileName + u": " + refused));
        return false;
    }
    // Only the layout is written here, hence the question when the target holds a module. No is
    // the default, and any answer but Yes ends the save with the file unchanged.
    if (moduleHeld(fileName) &&
        localDialogSeam::question(formSaveTitle(),
                                  fileName + u"\nВ файле есть модуль формы. Записать макет без модуля? Модуль будет потерян.",
                                  localDialogSeam::answerYes | localDialogSeam::answerNo,
                                  localDialogSeam::answerNo) != localDialogSeam::answerYes)
        return false;
    const std::string osName = localStd::fileNameAsStdStringForOsOperations(fileName);
    // Any outcome other than ok is shown as a write error and reported to the caller as not saved.
    if (localFileWrite::replace(osName, bytes) != localFileWrite::outcome::ok) {
        localDialogSeam::critical(formSaveTitle(), formSaveReport(__LINE__, u"ошибка записи файла ", fileName));
        return false;
    }
    localDialogSeam::about(formSaveTitle(), formSaveReport(__LINE__, u"Успешно записан файла ", fileName));
    return true;
}

localForm* localFormLayoutDesigner::runningFormCreate()
{
    QDomDocument document;
    // The running form is built from the same XML that a save would write, so it shows the unsaved
    // layout and shares no widgets with the canvas. That XML has no Module, so the form gets the
    // layout without the module's code. Null means that the text did not parse.
    if (!document.setContent(QString::fromStdString(formToXml()))) return nullptr;
    return new localForm(document, nullptr);
}
