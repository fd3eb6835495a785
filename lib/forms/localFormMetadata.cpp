// The form model and its reader: a form file or a parsed document into element records.
#include "forms/localFormMetadata.h"

#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char16_t* const typeNames[] = {u"Button", u"Edit", u"Frame", u"Image", u"Label", u"Table"};
constexpr int typeCount = 6;

QString attribute(const QDomElement& element, const char* name) { return element.attribute(QString::fromLatin1(name)); }

std::u16string attributeText(const QDomElement& element, const char* name)
{
    return attribute(element, name).toStdU16String();
}

// A decimal integer attribute; missing or malformed reads as 0.
int attributeInt(const QDomElement& element, const char* name) { return attribute(element, name).toInt(nullptr, 10); }

// A flag attribute: true only when it reads as the integer 1.
bool attributeFlag(const QDomElement& element, const char* name) { return attributeInt(element, name) == 1; }

// The font of an element with flag 0x100: family, point size (a size not above 0 keeps the
// default), bold, italic.
QFont fontRead(const QDomElement& element)
{
    QFont font;
    font.setFamily(attribute(element, "fontFamily"));
    const float size = attribute(element, "fontPointSizeF").toFloat();
    if (std::isfinite(size) && size > 0) font.setPointSizeF(size);
    font.setWeight(attributeFlag(element, "fontBold") ? QFont::Bold : QFont::Normal);
    font.setStyle(attributeFlag(element, "fontItalic") ? QFont::StyleItalic : QFont::StyleNormal);
    return font;
}

std::u16string tooLargeText()
{
    return QStringLiteral("the file is larger than %1 bytes").arg(localFormMetadata::fileSizeLimit).toStdU16String();
}

// The bytes of a regular file of at most fileSizeLimit bytes; else false with the reason. A
// pipe, a device or a folder is refused before anything is read, and opening never blocks.
bool formFileBytes(const QString& path, QByteArray& bytes, std::u16string& failure)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = u"cannot open: " + QString::fromLocal8Bit(std::strerror(errno)).toStdU16String();
        return false;
    }
    struct stat st;
    QFile file;
    const std::u16string tooLarge = tooLargeText();
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = u"cannot open: not a regular file";
    } else if (st.st_size > localFormMetadata::fileSizeLimit) {
        failure = tooLarge;
    } else if (fcntl(fd, F_SETFL, 0) != 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        failure = u"cannot open: " + file.errorString().toStdU16String();
    } else {
        // Room for the size seen, not for the limit; a file that grew meanwhile is read on to
        // one byte past the limit, then refused.
        const qint64 expected = std::min<qint64>(st.st_size, localFormMetadata::fileSizeLimit) + 1;
        bytes = file.read(expected);
        if (bytes.size() == expected && expected <= localFormMetadata::fileSizeLimit)
            bytes += file.read(localFormMetadata::fileSizeLimit + 1 - expected);
        if (bytes.size() > localFormMetadata::fileSizeLimit)
            failure = tooLarge;
        else if (file.error() != QFileDevice::NoError)
            failure = u"cannot read: " + file.errorString().toStdU16String();
    }
    file.close();
    ::close(fd);
    return failure.empty();
}

// Why the document is refused before it is parsed: elements nested deeper than depthLimit
// (the DOM parser takes time growing with the square of the depth and overflows the stack)
// or more than elementLimit elements (each becomes a widget); empty when neither.
std::u16string documentShapeRefused(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    long long elements = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) --depth;
        if (token != QXmlStreamReader::StartElement) continue;
        if (++depth > localFormMetadata::depthLimit)
            return (QStringLiteral("elements nested deeper than %1 levels").arg(localFormMetadata::depthLimit))
                .toStdU16String();
        if (++elements > localFormMetadata::elementLimit)
            return (QStringLiteral("more than %1 elements").arg(localFormMetadata::elementLimit)).toStdU16String();
    }
    return u""; // syntax errors are the DOM parser's to report
}

bool textBlank(const QByteArray& bytes)
{
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

} // namespace

localFormMetadata::localFormMetadata() = default;

localFormMetadata::localFormMetadata(const QDomDocument& document) { readFromDom(document); }

localFormMetadata::localFormMetadata(const std::u16string& path)
{
    QByteArray bytes;
    if (!formFileBytes(QString::fromStdU16String(path), bytes, failure)) return;
    QDomDocument document;
    failure = bytesRefused(bytes, document);
    if (failure.empty() && !textBlank(bytes)) readFromDom(document);
}

std::u16string localFormMetadata::bytesRefused(const QByteArray& bytes, QDomDocument& document)
{
    if (bytes.size() > fileSizeLimit) return tooLargeText();
    if (textBlank(bytes)) return u""; // a new form
    const std::u16string shape = documentShapeRefused(bytes);
    if (!shape.empty()) return shape;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(bytes, false, &message, &line, &column))
        return (QStringLiteral("XML error at line %1, column %2: ").arg(line).arg(column) + message).toStdU16String();
    if (document.documentElement().tagName() != QLatin1String("FormMd")) return u"the root element is not FormMd";
    return u"";
}

std::u16string localFormMetadata::bytesRefused(const QByteArray& bytes)
{
    QDomDocument document;
    return bytesRefused(bytes, document);
}

QSize localFormMetadata::sizeBound()
{
    QSize bound;
    for (const QScreen* screen : QGuiApplication::screens()) bound = bound.expandedTo(screen->availableSize());
    return bound.isEmpty() ? QSize(4096, 4096) : bound;
}

localFormMetadata::~localFormMetadata() { reset(); }

void localFormMetadata::reset()
{
    width = 100;
    height = 100;
    for (widget_t* w : widgets) delete w;
    widgets.clear();
    moduleText.clear();
    name.clear();
}

// document := FormMd { Form { Widgets { Widget* }* }* | Module }*; other nodes are passed over.
void localFormMetadata::readFromDom(QDomDocument document)
{
    reset();
    const QSize bound = sizeBound();
    for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("Form")) {
            width = std::clamp(attributeInt(child, "w"), 0, bound.width());
            height = std::clamp(attributeInt(child, "h"), 0, bound.height());
            name = attributeText(child, "Name");
            for (QDomElement list = child.firstChildElement(QStringLiteral("Widgets")); !list.isNull();
                 list = list.nextSiblingElement(QStringLiteral("Widgets")))
                for (QDomElement one = list.firstChildElement(); !one.isNull(); one = one.nextSiblingElement())
                    if (widget_t* record = widgetRead(one, bound)) widgets.push_back(record);
        } else if (child.tagName() == QLatin1String("Module")) {
            moduleText = child.text().toStdU16String();
        }
    }
}

localFormMetadata::widget_t* localFormMetadata::widgetRead(const QDomElement& element, const QSize& bound)
{
    const std::u16string typeName = attributeText(element, "WidgetType");
    int code = 0;
    while (code < typeCount && typeName != typeNames[code]) ++code;
    if (code == typeCount) return nullptr;
    widget_t* record = new widget_t;
    record->details = attributeText(element, "details");
    record->x = std::clamp(attributeInt(element, "x"), -bound.width(), bound.width());
    record->y = std::clamp(attributeInt(element, "y"), -bound.height(), bound.height());
    record->w = std::clamp(attributeInt(element, "w"), 0, bound.width());
    record->h = std::clamp(attributeInt(element, "h"), 0, bound.height());
    record->widgetType = code;
    record->identifier = attributeText(element, "Identifier");
    const int flags = widgetTypeFlags(code);
    if (flags & flagCaption) record->caption = attributeText(element, "Caption");
    if (flags & flagFormula) record->formula = attributeText(element, "Formula");
    if (flags & flagFont) {
        record->font = fontRead(element);
        record->fontColor.setNamedColor(attribute(element, "fontColor"));
    }
    if (code == typeEdit) {
        record->type = attributeText(element, "Type");
        record->len = std::max(0, attributeInt(element, "Len")); // a count: the designer keeps it unsigned
        record->dec = std::max(0, attributeInt(element, "Dec"));
        record->unlimited = attributeFlag(element, "Unlimited");
        record->multiline = attributeFlag(element, "Multiline");
    }
    return record;
}

int localFormMetadata::widgetTypeFlags(int widgetType)
{
    switch (widgetType) {
    case typeButton:
    case typeLabel: return flagIdentifier | flagCaption | flagFormula | flagFont;
    case typeEdit: return flagIdentifier | flagFormula;
    case typeFrame: return flagIdentifier | flagCaption;
    case typeImage: return flagIdentifier | flagCaption | flagFormula;
    default: return flagIdentifier;
    }
}

std::u16string localFormMetadata::widgetTypeName(int widgetType)
{
    return widgetType >= 0 && widgetType < typeCount ? typeNames[widgetType] : u"";
}

QSize localFormMetadata::formSizeGet() const
{
    if (static_cast<long long>(width) * height != 0) return QSize(width, height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return QSize(width, height);
    const QRect available = screen->availableGeometry();
    return QSize(available.width() / 2, available.height() / 2);
}
