// localFormLayoutDesigner: the canvas on which a form's elements are laid out: one element
// widget per element of a form model, and the writers of the form file from those widgets.
// GUI thread.
#pragma once
#include <QDomDocument>
#include <QDomElement>
#include <QWidget>
#include <string>

#include "forms/localFormMetadata.h"

class localFormLayoutDesignerElementWidget;

class localFormLayoutDesigner : public QWidget {
    Q_OBJECT
public:
    // An empty canvas.
    localFormLayoutDesigner();
    // A canvas built from the model (not kept).
    explicit localFormLayoutDesigner(localFormMetadata* form);
    // A canvas built from the form file; an unreadable file gives the empty model's canvas.
    explicit localFormLayoutDesigner(const std::u16string& fileName);

    // 200 x 200, filled background, drops accepted, custom context menu, strong focus.
    void init();
    // One element widget per record, in model order, with the properties its type carries;
    // then the form's size (localFormMetadata::formSizeGet).
    void formBuild(localFormMetadata* form);

    // A new Widget element describing the element widget, not inserted anywhere.
    QDomElement widgetToDomElement(localFormLayoutDesignerElementWidget* element, QDomDocument& document) const;
    // The Form element with its Widgets list, the element widgets in child (stacking) order.
    QDomElement formToDomElement(QDomDocument& document) const;
    // The form document without Module, as UTF-8 text.
    std::string formToXml() const;
    // The form document with Module holding moduleText (the constructor window's save).
    std::u16string formToXmlWithModule(const std::u16string& moduleText) const;

private:
    // The document text; Module only when moduleText is given.
    QString formDocumentText(const std::u16string* moduleText) const;
    // The record's properties copied into its new element widget.
    void elementBuild(const localFormMetadata::widget_t& record);
};
