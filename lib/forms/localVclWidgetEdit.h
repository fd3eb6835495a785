// localVclWidgetEdit: the edit field of a running form, bound by name to a script variable
// of a context: a numeric field with a number dialog, a line edit, or the sheet of a
// TABLEDOCUMENT variable. A variable that has gone shows empty and is made again when the
// field writes back. GUI thread.
#pragma once
#include <QFrame>
#include <QPointer>
#include <optional>
#include <string>

class QInputDialog;
class QPushButton;
class localContextUTF8;
class localSxl;
class localValueDescription;

class localVclWidgetEdit : public QFrame {
    Q_OBJECT
public:
    static constexpr int buttonWidth = 14;
    static constexpr int numberLength = 12;
    static constexpr int numberDecimals = 3;
    static constexpr int dialogDecimals = 2;
    static constexpr double dialogMaximum = 1999999999;

    QPointer<QInputDialog> selectForm; // the last number dialog while it lives; not owned
    QPushButton* buttonOpen = nullptr;
    QPushButton* buttonChoose = nullptr;
    QPointer<QWidget> innerWidget; // numeric field, line edit or sheet; a child
    localContextUTF8* context = nullptr;
    std::u16string identifier; // trimmed

    // A field bound to identifier in context; with a null context the field makes a context
    // of its own (a child of the global context) and deletes it with itself.
    localVclWidgetEdit(const std::u16string& identifier, localContextUTF8* context);
    // An unbound field without inner widget.
    localVclWidgetEdit();
    ~localVclWidgetEdit() override;

    // Builds the field by the variable's value (made the empty string when missing): number,
    // string, TABLEDOCUMENT sheet, or any other value's presentation.
    void init(const std::u16string& identifier, localContextUTF8* context);
    // "Choose" or "Open": makes the button (true) or removes it (false); other names nothing.
    void buttonEnable(const std::u16string& name, bool enable);
    // Shows the variable's value while the inner widget has no focus: strings, and numbers in
    // a numeric field; a variable that has gone shows empty. Nothing while the engine is busy.
    void varRead();

    virtual void choose();
    virtual void open();

signals:
    void varValueChanged();

public slots:
    void buttonChooseClickSlot();
    void buttonOpenClickSlot();
    // Writes the field into the variable: a changed number (emits), a string (emits always);
    // a variable that has gone is made again in the field's context from the field's text.
    void editingFinishedSlot();
    void SelectFormSignalAppliedSlot();
    void SelectFormSignalDestroyedSlot();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum kind_t { kindNone, kindNumber, kindString, kindSheet, kindOther };
    kind_t kind = kindNone; // what the inner widget was made for; it never changes
    localContextUTF8* contextOwned = nullptr;
    QPointer<localSxl> sheet;
    std::optional<double> numberShown; // the number a numeric field shows; none when empty

    localValueDescription* varValue() const;
    void innerWidgetCreate(localValueDescription& value);
    void lineEditCreate(const QString& text);
    void numberShow(const localValueDescription& value);
    void emptyShow();
    // The inner widget's text as a number (C locale; no number reads as 0).
    double innerNumber() const;
    QString innerText() const;
};
