// localVclGrid200123: the self-painted grid. Columns carry an id and a formula computed
// per painted row in the grid's own context; derived grids supply cells through nine
// virtual operations. GUI thread only.
#pragma once
#include <QHash>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QPixmap;
class QSizeGrip;
class localContextUTF8;
class localValueDescription;
class localValueList;
class localVclGrid200123headButton;

class localVclGrid200123 : public QWidget {
    Q_OBJECT
public:
    // The column record; derived grids attach larger records that begin with these fields.
    struct column_t {
        std::u16string id; // when not empty, the grid-context variable of the column's value
        QString caption;
        std::u16string formula;
        QString description;
        int width = 50;
        int flags = 1; // Qt alignment of the cell text; 0 is taken as 1
        localVclGrid200123headButton* headButton = nullptr;
        virtual ~column_t() = default; // the texts only: the button belongs to the grid
    };

    QString findFastText;
    localContextUTF8* gridContext;
    std::vector<column_t*>* columns;
    std::uint32_t currentRow = 1;    // row in view of the current cell
    std::uint32_t currentColumn = 1; // slot of the current cell
    int textPadding = 2;
    int columnGap = 2;
    int lineWidth = 1;
    int rowHeight = 20;
    int spare1 = 0; // not read by the grid's own operations
    int spare2 = 0;
    std::uint32_t leftColumn = 0; // index of the first column shown
    std::uint32_t topRow = 0;     // data rows scrolled off the top
    std::uint32_t fixedColumns = 1;
    int fixedColumnWidth = 25;
    std::uint32_t headerRows = 1;
    std::uint32_t rowsCap = 0; // at most this many rows in view, header rows included; 0: no cap

    // No Qt parent; gridContext is a child of parentContext (of the global context when
    // null) holding ROWNUMBER and COLUMNNUMBER, both -1.
    explicit localVclGrid200123(localContextUTF8* parentContext = nullptr);
    // Frees the column records, the list and gridContext.
    ~localVclGrid200123() override;

    // The nine operations derived grids override, in this order.
    // Stores the current cell; every move of the grid's own code goes through here.
    virtual void currentCellSet(unsigned row, unsigned column);
    // A new layout tree {grid:{columns:[...]}}; the caller owns it.
    virtual localValueList* layoutAsValueListGet();
    // Replaces the columns by those of a layout text; empty means the current layout. A
    // text that does not parse keeps the columns and prints the parser's state line.
    virtual void layoutReconfigureByJson(const std::u16string& json);
    // The picture of a fixed-slot cell; never freed by the grid (the base: a shared null one).
    virtual QPixmap* cellPixmap(unsigned row, unsigned column);
    virtual QString text(unsigned row, unsigned column);
    virtual void cellEdit(unsigned row, unsigned column);
    // The base searches nothing: whether the text is empty.
    virtual bool findFast(const QString& text);
    virtual void rowScrollDown();
    virtual void rowScrollUp();

    // Columns. columnAttach takes over a prepared record and, for a non-empty id, declares
    // its variable in gridContext holding its 1-based position.
    void columnAttach(column_t* column);
    void columnAdd(const QString& caption, int width, int flags);
    void columnsClear(); // the variables of the ids stay

    // Geometry (pixels of the widget): a cell, the region repainted after a move.
    QRect cellRect(unsigned row, unsigned slot);
    QRect cellUpdateRect(unsigned row, unsigned slot);
    void headButtonsPlace();
    // The rows in view, header rows included: as many as the height holds, at most rowsCap.
    int rowsVisibleCount() const;
    int slotsVisibleCount() const;

    void cellPaint(unsigned row, unsigned slot);
    void rowPaint(unsigned row);
    // Sets ROWNUMBER and every column's id variable for a row in view.
    void rowCalculate(unsigned row);

    // Layouts.
    localValueList* columnsDescribe();
    localValueList* columnDescribe(column_t* column);
    std::u16string layoutAsJsonText();
    // Replaces the columns by those of a "columns" list; an empty list changes nothing.
    void columnsFromValueList(localValueList* list);
    // The modal "Grid Layout" editor; true however closed, text replaced when the edited
    // text parses; an emptied text leaves it alone.
    bool layoutEditDialog(std::u16string& text);
    bool layoutAsJsonTest(const std::u16string& json);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    int pitch() const { return rowHeight + lineWidth; }
    // The column shown in a slot, or null for a fixed slot or none.
    column_t* columnOfSlot(unsigned slot) const;
    int slotWidth(unsigned slot) const;
    int slotX(unsigned slot) const; // the sum of gap and width of the slots before it
    // cellPaint with the slot's x known (painting keeps the x of every slot).
    void cellPaintAt(unsigned row, unsigned slot, int x);
    std::vector<int> gridLinesPaint(const QRect& area, bool full);
    // F12 and the right button: edit the layout text, rebuild on true, place and repaint.
    void layoutEditSequence();
    // Parses a layout text into holder (a value list on success); false after printing
    // the parser's state line naming caller.
    bool layoutParse(const std::u16string& json, localValueDescription*& holder, const char* caller);
    // Rebuilds the columns from a parsed layout tree.
    void layoutApply(localValueList* tree);
    // Evaluates an expression in a context into text; false with the state's text.
    static bool expressionText(const std::u16string& expression, localContextUTF8* context, QString& text);
    // The cell's text (text()); while a debugged program owns the engine, the text the cell
    // showed last, for painting never waits for the engine.
    QString textShown(unsigned row, unsigned slot);
    QHash<quint64, QString> textsLast; // the texts painted last, by view row and slot

private slots:
    void onColumnResized();
};

// A column's header button; its transparent size grip at the right edge resizes it.
class localVclGrid200123headButton : public QPushButton {
    Q_OBJECT
public:
    QSizeGrip* sizeGrip = nullptr;

    localVclGrid200123headButton();

signals:
    void columnResized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Keys go to the grid's key handler.
    void keyPressEvent(QKeyEvent* event) override;
};
