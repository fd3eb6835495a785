// localFormLayoutDesignerElementWidgetPropertiesDialog: the modal dialog editing one form
// element's caption, identifier, formula, an Edit's value type group, font and font colour.
// Filled from the element; it never writes to it itself: elementUpdate copies the values
// back after OK. GUI thread.
#pragma once
#include <QColor>
#include <QDialog>
#include <QFont>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontDialog;
class QLineEdit;
class QSpinBox;
class localFormLayoutDesignerElementWidget;

class localFormLayoutDesignerElementWidgetPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* captionEdit = nullptr;
    QLineEdit* formulaEdit = nullptr;
    QLineEdit* identifierEdit = nullptr;
    QFontDialog* fontChooser = nullptr; // the "Шрифт" page when the element has a font
    QComboBox* colorChooser = nullptr;  // null when the font chooser has no "Sample" box
    QComboBox* typeChooser = nullptr;
    QSpinBox* lenBox = nullptr; // 0..255
    QSpinBox* decBox = nullptr; // 0..12
    QCheckBox* unlimitedBox = nullptr;
    QCheckBox* multilineBox = nullptr;

    // Builds the dialog and fills it from element (read only here); parent is the designer.
    localFormLayoutDesignerElementWidgetPropertiesDialog(localFormLayoutDesignerElementWidget* element,
                                                         QWidget* parent);
    ~localFormLayoutDesignerElementWidgetPropertiesDialog() override;

    // The value types an Edit may have, in the chooser's order.
    static std::vector<std::u16string> valueTypeNames();
    // The colour table's colour at the chooser's row; black without a chooser or rows.
    QColor colorGet() const;
    // Copies the values into element by its type's property flags. Font and colour go only
    // when the user changed them since the dialog was filled.
    void elementUpdate(localFormLayoutDesignerElementWidget* element) const;
    // Runs the dialog for element through the dialog seam; on OK updates it. True on OK.
    static bool elementEdit(localFormLayoutDesignerElementWidget* element, QWidget* parent);

signals:
    // "Обновить" was clicked.
    void applied();

public slots:
    // Fits the length, precision and flag boxes to the chosen value type.
    void tabPanelTypeChangedEvent();

private:
    QFont fontFilled;      // the chooser's font once filled
    int colorFilled = -1;  // the colour chooser's row once filled
    void pagesBuild(bool withFont);
    QWidget* generalPageBuild(int tabWidth);
    QWidget* typePageBuild(int tabWidth);
    QWidget* extraPageBuild(int tabWidth);
    void colorChooserBuild(const QColor& current);
    void buttonsBuild();
    void valuesFill(localFormLayoutDesignerElementWidget* element);
};
