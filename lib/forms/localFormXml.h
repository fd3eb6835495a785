// Form file text: a parsed form document written as QDomDocument::toString(1) writes it,
// except that the attributes of Form and Widget come in the form file's fixed order (QDom's
// own order changes from run to run). QtXml only, no widgets.
#pragma once
#include <QString>
#include <QStringList>

class QDomDocument;
class QDomElement;

namespace localFormXml {

// The document as text, indented one blank per level: the XML declaration, the document
// type, then the elements. The same document gives the same text in every run.
QString documentText(const QDomDocument& document);

// The attribute names of an element in writing order: those that the form file fixes for
// its tag first (Form: Name, w, h; Widget: WidgetType ... h), in that order, then any others
// sorted by name.
QStringList attributeOrder(const QDomElement& element);

} // namespace localFormXml
