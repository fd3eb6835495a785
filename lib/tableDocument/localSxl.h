// localSxl: the table document: a self-painted sheet of formatted cells over the cell
// model, with keys, mouse, find, the column-width dialog and cell activation, and the
// object behind the script class TABLEDOCUMENT. GUI thread only.
#pragma once
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"
#include "tableDocument/localSxlCells.h"
#include "values/localClassDeclaration.h"

class localContextUTF8;
class localValueDescription;
class localValueList;
class QPainter;

class localSxl : public QWidget {
    Q_OBJECT
public:
    using cell_t = localSxlCells::cell_t;
    using cellFormat_t = localSxlCells::cellFormat_t;
    using cellFont_t = localSxlCells::cellFont_t;

    localSxlCells model; // the cells, column and row records and the file name

    std::uint32_t rowCurrentInView = 1;    // the current cell among the visible rows, 1 = first
    std::uint32_t columnCurrentInView = 1; // and columns
    const int gap = 1;                     // grid line, added to every width and height
    const int headerColumnWidth = 30;      // column 0, the row numbers
    const int textMargin = 2;              // inside a cell's text rectangle
    std::uint32_t rowFirstVisible = 1;     // the row shown first below the header row
    std::uint32_t columnFirstVisible = 1;  // the column shown first right of the header column

    // A sheet without parent; activation looks its procedure up from creatorContext (may be null).
    explicit localSxl(localContextUTF8* creatorContext);
    ~localSxl() override;

    // The creator context while it lives, else null; forms forget theirs when they end.
    localContextUTF8* creatorContextGet() const;
    void creatorContextSet(localContextUTF8* context);

    // The model's operations; clearing and reading a text also reset the view and repaint.
    void cellsClear();
    std::size_t cellIndexFind(std::uint32_t row, std::uint32_t column) const
    {
        return model.cellIndexFind(row, column);
    }
    cell_t& cellGetOrCreate(std::uint32_t row, std::uint32_t column) { return model.cellGetOrCreate(row, column); }
    const cell_t& cellGet(std::uint32_t row, std::uint32_t column) const { return model.cellGet(row, column); }
    void cellTextSet(std::uint32_t row, std::uint32_t column, const std::u16string& text)
    {
        model.cellTextSet(row, column, text);
    }
    void cellFontSet(std::uint32_t row, std::uint32_t column, const std::u16string& family, int size, int flags)
    {
        model.cellFontSet(row, column, family, size, flags);
    }
    void cellAlignmentSet(std::uint32_t row, std::uint32_t column, int horizontal, int vertical)
    {
        model.cellAlignmentSet(row, column, horizontal, vertical);
    }
    void cellColorSet(std::uint32_t row, std::uint32_t column, int text, int background, int border, int pattern)
    {
        model.cellColorSet(row, column, text, background, border, pattern);
    }
    void cellPixmapSet(std::uint32_t row, std::uint32_t column, const QPixmap& pixmap)
    {
        model.cellPixmapSet(row, column, pixmap);
    }
    void columnWidthSet(std::uint32_t column, int width) { model.columnWidthSet(column, width); }
    int columnWidthGet(std::uint32_t column) const { return model.columnWidthGet(column); }
    int rowHeightGet(std::uint32_t row) const { return model.rowHeightGet(row); }
    void rowHeightSet(std::uint32_t row, int height) { model.rowHeightSet(row, height); }
    virtual QString text(std::uint32_t row, std::uint32_t column) const { return model.text(row, column); }
    cellFormat_t cellFormatGet(std::uint32_t row, std::uint32_t column) const
    {
        return model.cellFormatGet(row, column);
    }
    QFont cellFontGet(std::uint32_t row, std::uint32_t column) const { return model.cellFontGet(row, column); }
    std::u16string toJson() const { return model.toJson(); }
    bool fromJson(const std::u16string& json);
    localValueList* toValueList() const { return model.toValueList(); }
    bool save(const std::u16string& name) { return model.save(name); }
    bool load(const std::u16string& name);

    // Painting and geometry (localSxlPaint.cpp).
    void sheetPaint();
    // The column band under x: 0 for the header column.
    std::uint32_t columnAtX(int x) const;
    // Whole rows (columns) from start, forward or backward, that fit into space pixels.
    std::uint32_t rowsFitCount(std::uint32_t start, int space, bool forward) const;
    std::uint32_t columnsFitCount(std::uint32_t start, int space, bool forward) const;
    // Makes the cell current, as the last of the rows and columns that fit before it.
    void cellMakeCurrent(std::uint32_t row, std::uint32_t column, int width, int height);

    // Input (localSxlInput.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Calls the creator's СОБЫТИЕЯЧЕЙКААКТИВИРОВАТЬ or EVENTCELLACTIVATE with the sheet and the current cell.
    void gridEventCellActivate();
    // The find dialog; a match becomes current, a miss shows "Не нашел".
    void findString();
    // Asks for the width of the band's column.
    void columnWidthDialog(std::uint32_t band);

    using QWidget::show;
    // Shows the sheet titled first + " [" + second + "]", non-modal whatever the flag.
    void show(const std::u16string& first, const std::u16string& second, bool modal);

    // TABLEDOCUMENT (localSxlClass.cpp). A value holds a handle that stops resolving when
    // the sheet is deleted.
    static localClassDeclaration* getClassDeclaration();
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
    void* objectHandleGet();
    // The sheet behind a TABLEDOCUMENT object, or null when it is gone.
    static localSxl* fromObject(const void* object);
    // Makes value a TABLEDOCUMENT value of this sheet.
    void valueSet(localValueDescription& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void* creatorHandle = nullptr; // the creator context's handle, null for none
    std::uint64_t handle = 0;      // 0 until a value asks for one

    void viewReset();
    int bodyHeight() const;
    // Keys of the map, one each.
    void keyDown();
    void keyUp();
    void keyPageDown();
    void keyPageUp();
    void keyCtrlEnd();
    void keyRight();
    void keyLeft();
    // Geometry: widths and heights below 0 count as 0.
    int rowHeightCommon() const;
    int bandWidth(std::uint32_t band) const;
    // One cell of row band r and column band c at (x, y), w wide.
    void cellPaint(QPainter& painter, std::uint32_t r, std::uint32_t c, int x, int y, int w);
};
