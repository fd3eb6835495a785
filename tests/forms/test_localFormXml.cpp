// Tests of the form file writer against QDom's own text: the same lines once attributes
// are sorted, the fixed attribute order of Form and Widget, and escapes. No widgets.
#include <gtest/gtest.h>

#include <QDomDocument>

#include "forms/localFormXml.h"
#include "support/formTestSupport.h"

namespace {

// A document with every kind of node the writer meets and the characters QDom escapes.
QDomDocument trickyDocument()
{
    // The name given here becomes the document type, which the written text has to show in its
    // DOCTYPE line right after the declaration.
    QDomDocument document(QStringLiteral("localForm"));
    QDomElement root = document.createElement(QStringLiteral("FormMd"));
    document.appendChild(root);
    QDomElement form = document.createElement(QStringLiteral("Form"));
    // Set in the reverse of the expected order Name, w, h, so a writer that kept the order of
    // setting would not pass.
    form.setAttribute(QStringLiteral("h"), QStringLiteral("2"));
    form.setAttribute(QStringLiteral("w"), QStringLiteral("1"));
    form.setAttribute(QStringLiteral("Name"), QStringLiteral("Проба"));
    root.appendChild(form);
    QDomElement list = document.createElement(QStringLiteral("Widgets"));
    form.appendChild(list);
    QDomElement widget = document.createElement(QStringLiteral("Widget"));
    widget.setAttribute(QStringLiteral("h"), QStringLiteral("4"));
    // One value holds the escape cases of an attribute: a lone > stays as it is but is escaped in
    // ]]>, line feed, carriage return and tab become character references, and letters beyond
    // ASCII stay themselves.
    widget.setAttribute(QStringLiteral("Formula"), QStringLiteral("a <&\"> b\nc\r\td ]]> é € Ж"));
    widget.setAttribute(QStringLiteral("zExtra"), QStringLiteral("z"));
    widget.setAttribute(QStringLiteral("aExtra"), QStringLiteral("a"));
    widget.setAttribute(QStringLiteral("WidgetType"), QStringLiteral("Label"));
    widget.setAttribute(QStringLiteral("x"), QStringLiteral("5"));
    list.appendChild(widget);
    list.appendChild(document.createElement(QStringLiteral("Widget")));
    QDomElement module = document.createElement(QStringLiteral("Module"));
    module.appendChild(document.createTextNode(QStringLiteral("x = \"<&>\";\r\n\ty = ']]>';\n")));
    root.appendChild(module);
    QDomElement empty = document.createElement(QStringLiteral("Module"));
    // Even an empty text node counts as a child, so this Module is written with separate start and
    // end tags instead of being self-closed.
    empty.appendChild(document.createTextNode(QString()));
    root.appendChild(empty);
    document.insertBefore(document.createProcessingInstruction(QStringLiteral("xml"),
                                                               QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                          document.firstChild());
    return document;
}

// The sorted comparison leaves the attribute order open, so three exact pieces then pin it, along
// with the indentation and the escapes.
TEST(localFormXml, theTextIsQDomsWithTheAttributesInTheirFixedOrder)
{
    const QDomDocument document = trickyDocument();
    const QString text = localFormXml::documentText(document);
    // Indent 1 matches the writer's own step: Form stands one space in, Widgets two and Widget
    // three.
    formTest::sameSortedLines(text, document.toString(1));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE localForm>\n"
                                               "<FormMd>\n <Form Name=\"Проба\" w=\"1\" h=\"2\">\n  <Widgets>\n")))
        << text.toStdString();
    // WidgetType, Formula, x and h come in the fixed order though h was set first; the two names
    // outside that order follow sorted, aExtra before zExtra.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "   <Widget WidgetType=\"Label\" Formula=\"a &lt;&amp;&quot;> b&#xa;c&#xd;&#x9;d ]]&gt; é € Ж\" x=\"5\" "
        "h=\"4\" aExtra=\"a\" zExtra=\"z\"/>\n   <Widget/>\n")))
        << text.toStdString();
    // Text is escaped less than an attribute: quotes, line feed and tab stay raw, while the
    // carriage return is still written as a reference.
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        " <Module>x = \"&lt;&amp;>\";&#xd;\n\ty = ']]&gt;';\n</Module>\n <Module></Module>\n</FormMd>\n")))
        << text.toStdString();
}

TEST(localFormXml, theTextReadsBackToTheSameValues)
{
    const QDomDocument document = trickyDocument();
    QDomDocument again;
    ASSERT_TRUE(again.setContent(localFormXml::documentText(document)));
    const QDomElement widget = again.documentElement().firstChildElement().firstChildElement().firstChildElement();
    // A parser turns raw line breaks and tabs in an attribute into spaces, so this holds only
    // because they were written as character references.
    EXPECT_EQ(widget.attribute(QStringLiteral("Formula")), QStringLiteral("a <&\"> b\nc\r\td ]]> é € Ж"));
    EXPECT_EQ(again.documentElement().firstChildElement(QStringLiteral("Module")).text(),
              QStringLiteral("x = \"<&>\";\r\n\ty = ']]>';\n"));
    // The parser keeps the declaration's data with single quotes and drops an empty text;
    // the rest is the same text.
    const QString first = localFormXml::documentText(document).replace(QStringLiteral("<Module></Module>"),
                                                                        QStringLiteral("<Module/>"));
    const QString second = localFormXml::documentText(again);
    // Both texts are cut at their first line feed, which leaves out the declaration and compares
    // everything from the DOCTYPE line on.
    EXPECT_EQ(second.mid(second.indexOf(u'\n')), first.mid(first.indexOf(u'\n')));
}

TEST(localFormXml, attributeOrder)
{
    QDomDocument document;
    QDomElement other = document.createElement(QStringLiteral("Other"));
    for (const char* name : {"w", "Name", "b", "a"}) other.setAttribute(QString::fromLatin1(name), QString());
    // Plain code order puts capitals first: Name precedes a, which a case-blind sort would place
    // ahead of it.
    EXPECT_EQ(localFormXml::attributeOrder(other).join(u','), QStringLiteral("Name,a,b,w")) << "by name elsewhere";
    QDomElement form = document.createElement(QStringLiteral("Form"));
    for (const char* name : {"w", "extra", "h", "Name"}) form.setAttribute(QString::fromLatin1(name), QString());
    EXPECT_EQ(localFormXml::attributeOrder(form).join(u','), QStringLiteral("Name,w,h,extra"));
}

} // namespace
