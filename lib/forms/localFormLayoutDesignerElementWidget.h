// localFormLayoutDesignerElementWidget: one element of a form on screen: its control inside
// a 5 px margin of eight size grips, and its script properties. In design mode a label shows
// placeholders; in running mode labels and pictures show their formula's value and buttons
// run theirs. GUI thread.
#pragma once
#include <QWidget>
#include <cstdint>
#include <string>

#include "forms/localFormMetadata.h"

class QColor;
class QFont;
class localContextUTF8;

class localFormLayoutDesignerElementWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int modeDesign = 0;
    static constexpr int modeRunning = 1;
    static constexpr int margin = 5; // the grips' border around the control

    // Formulas are evaluated and run here; not owned: the module context of the nearest
    // running form among the parent and its ancestors, else null.
    localContextUTF8* context = nullptr;
    QWidget* innerWidget = nullptr; // the element's control, a child
    int mode = modeDesign;
    int widgetType = 0; // localFormMetadata's type code
    std::u16string formula;
    std::u16string caption; // a Label's caption, kept in design mode only
    std::u16string identifier;
    std::u16string type; // an Edit's value type name
    std::uint32_t len = 0;
    std::uint32_t dec = 0;
    bool unlimited = false;
    bool multiline = false;

    // The element whose control covers x, y, w, h of parent: the widget itself covers that
    // rectangle grown by the margin. parent becomes the event filter of the element and of its
    // control. A Frame goes beneath its siblings. Not shown.
    localFormLayoutDesignerElementWidget(QWidget* parent, int widgetType, int x, int y, int w, int h);
    ~localFormLayoutDesignerElementWidget() override;

    // Button: its text; Label: the design caption (running: the label's text); Frame: the
    // caption label; other types: nothing.
    void captionSet(const std::u16string& text);
    // Button: its text; Label: the design caption; Frame: the caption label's; else empty.
    std::u16string captionGet() const;
    // The control's text colour, in all colour groups.
    void fontColorSet(const QColor& color);
    QColor fontColorGet() const;
    QFont fontGet() const;
    void fontSet(const QFont& font);
    void fontBoldSet(bool bold);
    // What the record's type flags carry: caption, formula, font and colour.
    void flaggedPropertiesSet(const localFormMetadata::widget_t& record);
    // Whether an element is evaluating its formula for painting (on this, the GUI thread).
    static bool paintEvaluating() { return paintEvaluations > 0; }
    // Called by what would open a window or run a form for a formula evaluated for painting,
    // which refuses instead: the formula fails and is no longer evaluated for painting.
    static void paintRefusalNote() { ++paintRefusals; }
    // The formula opened (or tried to open) a window while painted: the element keeps its
    // text and evaluates the formula no more.
    bool formulaRefused = false;
    // Every size grip inside (the grid's header grips too): black and enabled when show,
    // transparent and disabled otherwise; raised.
    void gripsShow(bool show);

signals:
    // What the element shows or ran may have changed script values.
    void varValueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    // Runs a running button's formula as one statement; emits varValueChanged.
    void userButtonClickedSlot();
    void emitVarValueChangedSlot();

private:
    static int paintEvaluations;
    static int paintRefusals;
    QWidget* innerWidgetCreate(int x, int y, int w, int h);
    void gripsCreate();
    void innerWidgetPlace();
    // The formula without tabs, line feeds and blanks at either end.
    std::u16string formulaTrimmed() const;
    // The text of the trimmed formula's value in the context; false when it fails. No box
    // is shown meanwhile; a formula that asked for one or for a form is refused once, with
    // its state and text in the message panel.
    bool formulaEvaluate(std::u16string& text);
    // Whether painting evaluates the formula: running, with a context and a formula not
    // refused, outside another element's evaluation, and the engine free (taken by engine).
    bool formulaPaintable() const;
    void labelPaint();
    void imagePaint();
};
