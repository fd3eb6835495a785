// localFormMetadata: the form model read from a form file: the form's size, its element
// records and its module text. Qt values and QtXml only, no widgets. GUI thread.
#pragma once
#include <QColor>
#include <QFont>
#include <QSize>
#include <string>
#include <vector>

class QByteArray;
class QDomDocument;
class QDomElement;

class localFormMetadata {
public:
    // Element type codes, as "WidgetType" names them.
    enum widgetType_t { typeButton = 0, typeEdit = 1, typeFrame = 2, typeImage = 3, typeLabel = 4, typeTable = 5 };
    // Property flags of a type (widgetTypeFlags).
    static constexpr int flagIdentifier = 0x1;
    static constexpr int flagCaption = 0x2;
    static constexpr int flagFormula = 0x20;
    static constexpr int flagFont = 0x100;

    // One element of the form: the geometry is the element's own, without the grip margin.
    struct widget_t {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int widgetType = 0;
        std::u16string identifier;
        std::u16string caption;
        std::u16string formula;
        QFont font;
        QColor fontColor;
        std::u16string details; // a Table's grid layout JSON text
        std::u16string type;    // an Edit's value type name
        int len = 10;
        int dec = 0;
        bool unlimited = false;
        bool multiline = false;
    };

    int width = 100;
    int height = 100;
    std::u16string name;            // the Form's "Name": a running form's title
    std::vector<widget_t*> widgets; // owned, in file order
    std::u16string moduleText;
    // What a form file may be: its size in bytes, the nesting depth and the count of its XML
    // elements. A file beyond one of them is refused whole, like one that does not parse.
    static constexpr qint64 fileSizeLimit = 64 * 1024 * 1024;
    static constexpr int depthLimit = 256;
    static constexpr int elementLimit = 10000;
    // Why the file constructor kept the empty model; empty when the file was read (or blank).
    std::u16string failure;

    // Why the reader refuses a form file of these bytes: past fileSizeLimit, nested deeper
    // than depthLimit, more than elementLimit elements, no well-formed XML, a root other than
    // FormMd; empty when it reads them (a blank text reads as the empty model). The writers
    // ask it before they replace a file. document holds the parse when there was one.
    static std::u16string bytesRefused(const QByteArray& bytes, QDomDocument& document);
    static std::u16string bytesRefused(const QByteArray& bytes);
    // What a screen can show: the largest available screen's width and height (4096 x 4096
    // without screens). Reading bounds the form's size to it and every element's position
    // and size to it either way from the origin; the designer holds the same bound.
    static QSize sizeBound();

    // The empty model: 100 x 100, no elements, no module text.
    localFormMetadata();
    // The empty model, then readFromDom on the document.
    explicit localFormMetadata(const QDomDocument& document);
    // Reads the form file at path. A file that cannot be opened or read, is no regular file,
    // or that bytesRefused refuses leaves the empty model and says why in failure; a blank
    // file is the empty model without failure.
    explicit localFormMetadata(const std::u16string& path);
    virtual ~localFormMetadata();
    localFormMetadata(const localFormMetadata&) = delete;
    localFormMetadata& operator=(const localFormMetadata&) = delete;

    // Back to the empty model, without a name (the failure stays).
    void reset();
    // Resets the model and fills it from the document (see the form file's rules): the last
    // Form sets the size and the name, every Widgets list adds elements, the last Module sets the text;
    // sizes and positions within sizeBound.
    void readFromDom(QDomDocument document);
    // The property flags of a type code: 0x123 Button and Label, 0x21 Edit, 0x3 Frame,
    // 0x23 Image, 0x1 for Table and any other code.
    static int widgetTypeFlags(int widgetType);
    // The type name of a code ("Button" ... "Table"), empty for another code.
    static std::u16string widgetTypeName(int widgetType);
    // The size a form takes: width x height, or half the default screen's available size
    // when their product is 0.
    QSize formSizeGet() const;

private:
    // One Widget element as a record, its geometry within bound, or null when its
    // "WidgetType" names no type.
    static widget_t* widgetRead(const QDomElement& element, const QSize& bound);
};
