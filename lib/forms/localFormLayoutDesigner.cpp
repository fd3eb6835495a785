// The designer canvas: building element widgets from a model, and the form file writers.
#include "forms/localFormLayoutDesigner.h"

#include <QLineEdit>
#include <QPalette>
#include <memory>

#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "forms/localFormXml.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"

localFormLayoutDesigner::localFormLayoutDesigner() : QWidget(nullptr) { init(); }

localFormLayoutDesigner::localFormLayoutDesigner(localFormMetadata* form) : QWidget(nullptr)
{
    init();
    formBuild(form);
}

localFormLayoutDesigner::localFormLayoutDesigner(const std::u16string& fileName) : QWidget(nullptr)
{
    init();
    const std::unique_ptr<localFormMetadata> form(new localFormMetadata(fileName));
    formBuild(form.get());
}

void localFormLayoutDesigner::init()
{
    resize(200, 200);
    setAutoFillBackground(true);
    setPalette(QPalette());
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::StrongFocus);
}

void localFormLayoutDesigner::formBuild(localFormMetadata* form)
{
    for (const localFormMetadata::widget_t* record : form->widgets) elementBuild(*record);
    resize(form->formSizeGet());
}

void localFormLayoutDesigner::elementBuild(const localFormMetadata::widget_t& given)
{
    const localFormMetadata::widget_t* record = &given;
    auto* element = new localFormLayoutDesignerElementWidget(this, record->widgetType, record->x, record->y,
                                                             record->w, record->h);
    if (record->widgetType == localFormMetadata::typeTable)
        static_cast<localVclTestWidgetValueTable200617*>(element->innerWidget)->layoutReconfigureByJson(record->details);
    element->identifier = record->identifier;
    if (record->widgetType == localFormMetadata::typeEdit)
        static_cast<QLineEdit*>(element->innerWidget)->setText(QString::fromStdU16String(record->identifier));
    element->flaggedPropertiesSet(*record);
    if (record->widgetType == localFormMetadata::typeEdit) {
        element->type = record->type;
        element->len = static_cast<std::uint32_t>(record->len);
        element->dec = static_cast<std::uint32_t>(record->dec);
        element->unlimited = record->unlimited;
        element->multiline = record->multiline;
    }
}

namespace {

QString text(const std::u16string& s) { return QString::fromStdU16String(s); }
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

void fontAttributesSet(QDomElement& widget, const localFormLayoutDesignerElementWidget* element)
{
    const QFont font = element->innerWidget->font();
    widget.setAttribute(QStringLiteral("fontFamily"), font.family());
    widget.setAttribute(QStringLiteral("fontPixelSize"), QString::number(font.pixelSize()));
    widget.setAttribute(QStringLiteral("fontPointSizeF"), QString::number(font.pointSizeF(), 'f', 5));
    widget.setAttribute(QStringLiteral("fontBold"), flag(font.weight() > QFont::Normal));
    widget.setAttribute(QStringLiteral("fontItalic"), flag(font.style() != QFont::StyleNormal));
    widget.setAttribute(QStringLiteral("fontColor"), element->fontColorGet().name());
}

} // namespace

QDomElement localFormLayoutDesigner::widgetToDomElement(localFormLayoutDesignerElementWidget* element,
                                                         QDomDocument& document) const
{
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
        if (auto* grid = qobject_cast<localVclTestWidgetValueTable200617*>(element->innerWidget))
            widget.setAttribute(QStringLiteral("details"), text(grid->layoutAsJsonText()));
    }
    widget.setAttribute(QStringLiteral("Identifier"), text(element->identifier));
    if (code >= localFormMetadata::typeButton && code < localFormMetadata::typeTable) {
        const int flags = localFormMetadata::widgetTypeFlags(code);
        if (flags & localFormMetadata::flagCaption)
            widget.setAttribute(QStringLiteral("Caption"), text(element->captionGet()));
        if (flags & localFormMetadata::flagFont) fontAttributesSet(widget, element);
        if (flags & localFormMetadata::flagFormula) widget.setAttribute(QStringLiteral("Formula"), text(element->formula));
    }
    const int margin = localFormLayoutDesignerElementWidget::margin;
    widget.setAttribute(QStringLiteral("x"), QString::number(element->x() + margin));
    widget.setAttribute(QStringLiteral("y"), QString::number(element->y() + margin));
    widget.setAttribute(QStringLiteral("w"), QString::number(element->width() - 2 * margin));
    widget.setAttribute(QStringLiteral("h"), QString::number(element->height() - 2 * margin));
    return widget;
}

QDomElement localFormLayoutDesigner::formToDomElement(QDomDocument& document) const
{
    QDomElement form = document.createElement(QStringLiteral("Form"));
    form.setAttribute(QStringLiteral("Name"), QStringLiteral("Проба"));
    form.setAttribute(QStringLiteral("w"), QString::number(width()));
    form.setAttribute(QStringLiteral("h"), QString::number(height()));
    QDomElement list = document.createElement(QStringLiteral("Widgets"));
    form.appendChild(list);
    for (localFormLayoutDesignerElementWidget* element : findChildren<localFormLayoutDesignerElementWidget*>())
        list.appendChild(widgetToDomElement(element, document));
    return form;
}

QString localFormLayoutDesigner::formDocumentText(const std::u16string* moduleText) const
{
    QDomDocument document(QStringLiteral("localForm"));
    QDomElement root = document.createElement(QStringLiteral("FormMd"));
    document.appendChild(root);
    root.appendChild(formToDomElement(document));
    if (moduleText != nullptr) {
        QDomElement module = document.createElement(QStringLiteral("Module"));
        root.appendChild(module);
        module.appendChild(document.createTextNode(text(*moduleText)));
    }
    document.insertBefore(document.createProcessingInstruction(QStringLiteral("xml"),
                                                               QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                          document.firstChild());
    return localFormXml::documentText(document);
}

std::string localFormLayoutDesigner::formToXml() const { return formDocumentText(nullptr).toStdString(); }

std::u16string localFormLayoutDesigner::formToXmlWithModule(const std::u16string& moduleText) const
{
    return formDocumentText(&moduleText).toStdU16String();
}
