// localVCL: the widget set's application functions: application properties, timed boxes,
// the data-file and save-file names, window showing, colours, fonts and pictures.
// Static operations only; all of them run on the GUI thread.
#pragma once
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <Qt>
#include <string>
#include <vector>

class QComboBox;
class QEvent;
class QFont;
class QMdiArea;
class QTextEdit;
class QWidget;
class localValueList;

class localVCL {
public:
    virtual ~localVCL() = default;

    // ---- application properties and functions (localVclApplication.cpp) ----
    // True on the GUI thread of a QApplication: the only thread that may build widgets.
    static bool guiThreadIs();
    // The pointers published in "localMdiArea" and "localMessagePanel", or null.
    static QMdiArea* mdiAreaGet();
    static QTextEdit* messagePanelGet();
    // A new localCoutBuffer as std::cout's buffer, published in "localCoutBuffer"; never freed.
    static void coutBufferInstall();
    // The SQLite data file of this run: the stored name while its file exists, else the
    // default "../lib/Holvind200215.sqlite" when it exists, else the name asked for
    // (the default when cancelled); stored in "dataFileName".
    static QString applicationGetDataFullFileName();
    // A modal information box, title the application name when empty; a text over 510
    // characters shows 507 and "..." with the whole text as detail; seconds above 0 close it.
    static void messageBoxTimed(const std::u16string& text, const std::u16string& title, int seconds);
    // Asks for a file name to save to and writes text there in the code page; the name
    // when written, else empty.
    static std::u16string saveFileNameGet(int codePage, const std::u16string& text, const std::u16string& caption,
                                          const std::u16string& directory, const std::u16string& filter);
    // The text as UTF-8 and a line end on std::cout, flushed.
    static void qStringCout(const QString& text);
    // One diagnostic line naming the event's type.
    static void eventCout(QEvent* event);
    // The local time as "dd.MM.yyyy HH:mm:ss", as the diagnostic lines give it.
    static std::string timeNowText();
    // A new parentless widget: a sunken box with the caption on its top edge at x 6.
    static QWidget* captionedFrameCreate(const std::string& caption, int x, int y, int width, int height);
    // Moves `moved` (keeping its x) so that its vertical centre lies on that of `reference`.
    static void widgetVerticalCenterAlign(QWidget* reference, QWidget* moved);

    // ---- window showing (localVclWindows.cpp) ----
    // Shows the widget as an MDI sub-window when an area is published, else in a new
    // localMainWindow; parameters "title", "modal" and "iconAsBase64" (the caller keeps the
    // list). Returns the window; widget and window are deleted when it closes.
    static QWidget* showWidget(QWidget* widget, localValueList* parameters);
    static QWidget* showWidgetTitled(QWidget* widget, const std::u16string& title, bool modal);
    // The window that showWidget made for the widget: the nearest MDI sub-window holding it,
    // else its top-level window.
    static QWidget* shownWindowGet(QWidget* widget);

    // ---- colours (localVclColours.cpp) ----
    struct colorTableRow_t {
        std::u16string nameLat;
        std::u16string nameRus;
        int colorQt;          // a Qt::GlobalColor value
        std::u16string color; // "#rrggbb"
        int rgb;              // (red << 16) + (green << 8) + blue
    };
    static std::vector<colorTableRow_t> colorTable();
    // The Qt colour of the first row named so (either name, upper-cased); 2 (black) for none.
    static int colorQtByName(const std::u16string& name);
    // The RGB value of colorQtByName's colour: 0 for an unknown name.
    static int colorNameToRgb(const std::u16string& name);
    // A new parentless combo box of the 16 colours, the row of currentColorText current.
    static QComboBox* colorComboBox(const std::u16string& currentColorText);

    // ---- fonts (localVclFonts.cpp) ----
    // The cached font of a kind 0..6 (any other kind: kind 2); the caller must not free it.
    static QFont* fontGet(int kind);
    static void fontSet(int kind, QFont* font);
    // Maps the Windows families the system names to DejaVu (once per process).
    static void fontSubstitutionsInstall();

    // ---- list chooser (localVclQStringListGetItemDialog.cpp) ----
    // Runs a list chooser; the chosen row (-1 for none) when accepted, else -1.
    static qint64 stringListChoose(QWidget* parent, const QString& title, const QStringList& items,
                                   const int& currentRow);

    // ---- highlighter test window (editor/localVclPrgTextHighlighter.cpp) ----
    // "test.prgS" of the working directory (else a sample) highlighted in a window "Проба подсветки".
    static void highlighterTest();

    // ---- pictures (localVclPictures.cpp) ----
    static std::u16string defaultIconAsBase64; // 32 x 32 PNG: the default window icon
    static std::u16string pictureAsBase64;     // 33 x 33 PNG: the built-ins' window icon
    // Fills the two pictures above from the resources.
    static void picturesLoad();
    // Base64 text of a picture file's bytes to a picture; null when it is none.
    static QPixmap pixmapFromBase64(const std::u16string& text);
    // The picture saved as PNG, in Base64; empty for a null picture.
    static std::u16string pixmapToBase64(const QPixmap& pixmap, const std::u16string& format);
    // The 16 x 16 tile at (column, row) of the picture file.
    static QPixmap pixmapTileGet(int row, int column, const std::string& fileName);

    // ---- small dialogs and windows (localCalendar.cpp, localVclPriceFormTest.cpp) ----
    // The calendar dialog, on the date when the text (yyyyMMdd) is longer than 7
    // characters, else on today; the date chosen as yyyyMMdd, empty when cancelled.
    static std::u16string dateChoose(const std::u16string& date);
    // The demonstration price window, added to the area but not shown.
    static void priceFormTest(QMdiArea* area);
};

// The names of the folder's entries matching the mask, folders included, sorted by name
// without regard to case; none when the folder does not exist.
void filesListGet(std::vector<std::u16string>& names, const std::u16string& mask, const std::u16string& folder);
