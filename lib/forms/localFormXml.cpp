// The form file writer: QDom's indented text with a fixed attribute order.
#include "forms/localFormXml.h"

#include <QDomDocument>
#include <algorithm>

namespace {

// Turns a document tree into text by recursion into one growing string. documentText walks the
// top-level nodes and hands each to nodeWrite, which sends elements to elementWrite; that writes
// the tag and attributes and comes back to nodeWrite through childrenWrite with the depth one
// higher. Line ends and indents are left out beside text nodes, since blanks added there would be
// read back as part of the text.
const char* const formOrder[] = {"Name", "w", "h"};
const char* const widgetOrder[] = {"WidgetType", "Type", "Len", "Dec", "Unlimited", "Multiline",
                                   "details", "Identifier", "Caption", "fontFamily", "fontPixelSize",
                                   "fontPointSizeF", "fontBold", "fontItalic", "fontColor", "Formula",
                                   "x", "y", "w", "h"};

// The fixed place of an attribute of the tag, or -1.
int fixedPlace(const QString& tag, const QString& name)
{
    // Another tag keeps count at 0, so the loop below does not run and all its attributes are
    // sorted by name.
    const char* const* order = nullptr;
    int count = 0;
    if (tag == QLatin1String("Form")) {
        order = formOrder;
        count = static_cast<int>(std::size(formOrder));
    } else if (tag == QLatin1String("Widget")) {
        order = widgetOrder;
        count = static_cast<int>(std::size(widgetOrder));
    }
    // The index is the rank, and it depends on the tag: "w" is 1 in a Form but 18 in a Widget.
    for (int i = 0; i < count; ++i)
        if (name == QLatin1String(order[i])) return i;
    return -1;
}

// Escapes as QDom does: <, & and "]]>" always; " in attributes; in attributes also line
// feeds, carriage returns and tabs as references, in character data carriage returns.
QString escaped(const QString& text, bool attributeValue)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'<': out += QLatin1String("&lt;"); break;
        case u'&': out += QLatin1String("&amp;"); break;
        case u'"': out += attributeValue ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case u'>':
            // Only the ">" that ends "]]>" needs escaping, so "a>b" stays as it is; i >= 2 keeps
            // the look back inside the string.
            out += i >= 2 && text[i - 1] == u']' && text[i - 2] == u']' ? QLatin1String("&gt;") : QLatin1String(">");
            break;
        // Written raw, a carriage return would be read back as a line feed, for XML parsers
        // normalize line ends; in attributes they also turn raw line feeds and tabs into blanks,
        // hence the references below.
        case u'\r': out += QLatin1String("&#xd;"); break;
        case u'\n': out += attributeValue ? QLatin1String("&#xa;") : QLatin1String("\n"); break;
        case u'\t': out += attributeValue ? QLatin1String("&#x9;") : QLatin1String("\t"); break;
        default: out += c;
        }
    }
    return out;
}

void nodeWrite(QString& out, const QDomNode& node, int depth);

void childrenWrite(QString& out, const QDomNode& parent, int depth)
{
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) nodeWrite(out, n, depth);
}

// element := indent "<" tag (" " name "=\"" value "\"")* ( "/>" | ">" children "</" tag ">" );
// no indent after a text sibling, no line end before one.
void elementWrite(QString& out, const QDomElement& element, int depth)
{
    const QDomNode previous = element.previousSibling();
    if (previous.isNull() || !previous.isText()) out += QString(depth, u' ');
    out += u'<' + element.tagName();
    for (const QString& name : localFormXml::attributeOrder(element))
        out += u' ' + name + QLatin1String("=\"") + escaped(element.attribute(name), true) + u'"';
    if (element.hasChildNodes()) {
        out += u'>';
        // At depth 1 a Form with an empty Widgets child gives " <Form>", "  <Widgets/>" and "
        // </Form>" on three lines, while a Module holding the text abc gives "
        // <Module>abc</Module>" on one.
        if (!element.firstChild().isText()) out += u'\n';
        childrenWrite(out, element, depth + 1);
        if (!element.lastChild().isText()) out += QString(depth, u' ');
        out += QLatin1String("</") + element.tagName() + u'>';
    } else {
        out += QLatin1String("/>");
    }
    const QDomNode next = element.nextSibling();
    if (next.isNull() || !next.isText()) out += u'\n';
}

void nodeWrite(QString& out, const QDomNode& node, int depth)
{
    if (node.isElement()) {
        elementWrite(out, node.toElement(), depth);
    } else if (node.isText()) { // CDATA sections count as text
        // CDATA goes out unescaped, because a reference inside it would be read as literal
        // characters. Other text follows the character data rules under an element and the
        // attribute rules under any other parent.
        out += node.isCDATASection() ? QLatin1String("<![CDATA[") + node.nodeValue() + QLatin1String("]]>")
                                     : escaped(node.nodeValue(), !node.parentNode().isElement());
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        out += QLatin1String("<?") + pi.target() + u' ' + pi.data() + QLatin1String("?>\n");
    } else if (node.isComment()) {
        out += QString(depth, u' ') + QLatin1String("<!--") + node.nodeValue() + QLatin1String("-->\n");
    }
}

bool isXmlDeclaration(const QDomNode& node)
{
    return node.isProcessingInstruction() && node.nodeName() == QLatin1String("xml");
}

} // namespace

QStringList localFormXml::attributeOrder(const QDomElement& element)
{
    QStringList names;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.length(); ++i) names.append(map.item(i).nodeName());
    const QString tag = element.tagName();
    // A ranked name goes before an unranked one, two ranked names go by rank and two unranked ones
    // by name. Widget attributes zeta, h, alpha, WidgetType thus come out as WidgetType, h, alpha,
    // zeta.
    std::sort(names.begin(), names.end(), [&tag](const QString& a, const QString& b) {
        const int pa = fixedPlace(tag, a);
        const int pb = fixedPlace(tag, b);
        if (pa >= 0 || pb >= 0) return pa >= 0 && (pb < 0 || pa < pb);
        return a < b;
    });
    return names;
}

// document := ["<?xml ...?>"] ["<!DOCTYPE name>"] nodes; the document type stands after the
// declaration, before the first other node.
QString localFormXml::documentText(const QDomDocument& document)
{
    QString out;
    bool typeWritten = false;
    const QString typeName = document.doctype().name();
    for (QDomNode n = document.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // The first node that is not the declaration settles this once, whether or not there is a
        // type name; a document holding nothing but the declaration gets no DOCTYPE.
        if (!typeWritten && !isXmlDeclaration(n)) {
            if (!typeName.isEmpty()) out += QLatin1String("<!DOCTYPE ") + typeName + QLatin1String(">\n");
            typeWritten = true;
        }
        nodeWrite(out, n, 0);
    }
    return out;
}
