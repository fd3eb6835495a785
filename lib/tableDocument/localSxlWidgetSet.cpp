// What the table document takes from the widget set, kept in one place: the sheet font,
// the named colours, Base64 pictures, the timed box, the find dialog and window showing.
#include "tableDocument/localSxlWidgetSet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <array>

#include "base/localDialogSeam.h"
#include "base/localString.h"

namespace {

// Stateless helpers that can be called in any order: the only data kept between calls are the
// constant colour table and a font built on first use. The find dialog class is private to this
// unit; findTextAsk creates it, runs it through localDialogSeam and reads its widgets before
// deleting it. The timed box goes through the same seam. Fonts, pixmaps and widgets need a living
// QApplication.
struct namedColor_t {
    const char16_t* nameLat;
    const char16_t* nameRus;
    // Packed as 0xRRGGBB: 0x800080 is red 128, green 0, blue 128.
    int rgb;
};

// The widget set's sixteen named colours, in its order.
const std::array<namedColor_t, 16> namedColors = {{
    {u"white", u"Белый", 0xFFFFFF},
    {u"magenta", u"Пурпурный", 0xFF00FF},
    {u"darkMagenta", u"Тёмно-пурпурный", 0x800080},
    {u"red", u"Красный", 0xFF0000},
    {u"darkRed", u"Тёмно-красный", 0x800000},
    {u"green", u"Зелёный", 0x00FF00},
    {u"darkGreen", u"Тёмно-зелёный", 0x008000},
    {u"blue", u"Синий", 0x0000FF},
    {u"darkBlue", u"Тёмно-синий", 0x000080},
    {u"cyan", u"Бирюзовый", 0x00FFFF},
    {u"darkCyan", u"Тёмно-бирюзовый", 0x008080},
    {u"yellow", u"Жёлтый", 0xFFFF00},
    {u"lightGray", u"Светло-серый", 0xC0C0C0},
    {u"gray", u"Серый", 0xA0A0A4},
    {u"darkGray", u"Тёмно-серый", 0x808080},
    {u"black", u"Чёрный", 0x000000},
}};

// The find dialog: "Искать" with an editable combo box, "Учитывать регистр" and the
// direction; Enter or Return in the combo box accepts it (code 1).
class findDialog : public QDialog {
public:
    // Public because findTextAsk reads both widgets after the dialog ends; the dialog owns them as
    // their parent.
    QComboBox* findTextComboBox;
    QCheckBox* caseSensitiveCheckBox;

    explicit findDialog(QWidget* parent) : QDialog(parent)
    {
        const QFont font = localSxlWidgetSet::sheetFont();
        auto* label = new QLabel(QStringLiteral("Искать"), this);
        findTextComboBox = new QComboBox(this);
        findTextComboBox->setEditable(true);
        caseSensitiveCheckBox = new QCheckBox(QStringLiteral("Учитывать регистр"), this);
        auto* direction = new QGroupBox(QStringLiteral("Направление"), this);
        auto* forward = new QRadioButton(QStringLiteral("Вперёд"), direction);
        auto* backward = new QRadioButton(QStringLiteral("Назад"), direction);
        forward->setChecked(true);
        auto* group = new QButtonGroup(direction);
        group->addButton(forward);
        group->addButton(backward);
        auto* layout = new QHBoxLayout(direction);
        layout->addWidget(forward);
        layout->addWidget(backward);
        // Fonts must be set before the placing below, since size hints depend on them. The radio
        // buttons inherit theirs from the group box.
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(findTextComboBox),
                           static_cast<QWidget*>(caseSensitiveCheckBox), static_cast<QWidget*>(direction)})
            w->setFont(font);
        resize(470, 120);
        label->move(10, 10);
        // Starts 20 pixels right of the label: with a label hint 40 wide, x is 10 + 40 + 20 = 70.
        findTextComboBox->setGeometry(label->x() + label->sizeHint().width() + 20, 10, 235,
                                      findTextComboBox->sizeHint().height());
        direction->move(180, findTextComboBox->y() + findTextComboBox->height() + 10);
        // Places the check box's top edge halfway down the group box: a group at y 42 with a hint
        // 50 high gives 67.
        caseSensitiveCheckBox->move(10, direction->y() + direction->sizeHint().height() / 2);
        setModal(true);
        findTextComboBox->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast to QKeyEvent below is valid only because the event type is tested here.
        if (watched == findTextComboBox && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Code 1 is what findTextAsk takes as acceptance; returning true keeps the key
                // from the combo box.
                done(1);
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
};

} // namespace

QFont localSxlWidgetSet::sheetFont()
{
    // Built on the first call, not during static initialisation, so that the application object
    // can exist by then.
    static const QFont font(QStringLiteral("Arial (Cyrilic)"), 8, QFont::Normal, false);
    return font;
}

int localSxlWidgetSet::colorNameToRgb(const std::u16string& name)
{
    const std::u16string upper = localString::wstringToUpper(name);
    // Both sides are upper-cased, so "red", "RED" and "Красный" all give 0xFF0000.
    for (const namedColor_t& c : namedColors)
        if (localString::wstringToUpper(c.nameLat) == upper || localString::wstringToUpper(c.nameRus) == upper)
            return c.rgb;
    // Black is 0 as well, so the result alone does not tell black from an unknown name.
    return 0;
}

QPixmap localSxlWidgetSet::pixmapFromBase64(const std::u16string& text)
{
    QPixmap pixmap;
    // The load's result is not needed: on failure the pixmap stays null, and the caller tests
    // that.
    pixmap.loadFromData(localString::base64StdWStringToByteArray(text));
    return pixmap;
}

void localSxlWidgetSet::messageBoxTimed(const std::u16string& text, const std::u16string& title, int seconds)
{
    const std::u16string shownTitle = title.empty() ? QCoreApplication::applicationName().toStdU16String() : title;
    // Length is in UTF-16 units. 510 units are shown whole; 511 become 507 plus three dots, which
    // is 510 again.
    if (text.size() <= 510) {
        localDialogSeam::information(shownTitle, text, std::u16string(), seconds);
        return;
    }
    localDialogSeam::information(shownTitle, text.substr(0, 507) + u"...", text, seconds);
}

bool localSxlWidgetSet::findTextAsk(QWidget* parent, QString& text, bool& caseSensitive)
{
    findDialog* dialog = new findDialog(parent);
    const int code = localDialogSeam::exec(dialog);
    // Both outputs are written after a cancel too, so callers must go by the returned value. They
    // have to be read before the delete.
    text = dialog->findTextComboBox->currentText();
    caseSensitive = dialog->caseSensitiveCheckBox->isChecked();
    delete dialog;
    return code == 1;
}

void localSxlWidgetSet::windowShow(QWidget* widget, const std::u16string& title)
{
    // Closing the window deletes the widget, so it must come from new, and the caller must not
    // delete it or use it after that.
    widget->setAttribute(Qt::WA_DeleteOnClose);
    widget->setWindowTitle(QString::fromStdU16String(title));
    widget->show();
}
