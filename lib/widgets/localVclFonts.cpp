// localVCL fonts: seven cached font kinds with the families the system names; those
// Windows families resolve to DejaVu through Qt's font substitution.
#include "widgets/localVCL.h"

#include <QFont>
#include <QStringList>

namespace {

// Hands out shared fonts by kind number, each made on the first request and kept in one static
// array of slots. fontGet installs the family substitutions before it makes a font, so the table's
// family names can resolve. fontSet puts another pointer into the same slot, which later fontGet
// calls then return.
constexpr int fontKinds = 7;

// Returns the slot itself by reference so that callers can assign to it; they must check the range
// of kind first.
QFont*& fontSlot(int kind)
{
    static QFont* fonts[fontKinds] = {};
    return fonts[kind];
}

QFont* fontMake(int kind)
{
    static const char* const families[fontKinds] = {
        "MS Sans Serif (Cyrilic)", "Arial (Cyrilic)",         "Arial (Cyrilic)", "Courier (Cyrilic)",
        "MS Sans Serif (Cyrilic)", "MS Sans Serif (Cyrilic)", "Arial (Cyrilic)",
    };
    QFont* font = new QFont(QString::fromLatin1(families[kind]), kind == 3 ? 10 : 8, QFont::Normal, false);
    if (kind == 3) font->setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    return font;
}

} // namespace

void localVCL::fontSubstitutionsInstall()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    const QString sans = QStringLiteral("DejaVu Sans"), mono = QStringLiteral("DejaVu Sans Mono");
    for (const char* base : {"MS Sans Serif", "Arial", "Courier", "Sans Serif"}) {
        const QString family = QString::fromLatin1(base);
        // The target depends on the base name alone, so the three spellings of Courier all go to
        // the mono family.
        const QString target = family == QLatin1String("Courier") ? mono : sans;
        for (const char* qualifier : {"", " (Cyrilic)", " [Cyrillic]"})
            QFont::insertSubstitution(family + QString::fromLatin1(qualifier), target);
    }
}

QFont* localVCL::fontGet(int kind)
{
    if (kind < 0 || kind >= fontKinds) kind = 2;
    fontSubstitutionsInstall();
    QFont*& slot = fontSlot(kind);
    if (slot == nullptr) slot = fontMake(kind); // kept for the process
    return slot;
}

void localVCL::fontSet(int kind, QFont* font)
{
    // An out-of-range kind is ignored here, while fontGet falls back to kind 2. Storing nullptr
    // makes the next fontGet build the default font again.
    if (kind < 0 || kind >= fontKinds) return;
    fontSlot(kind) = font;
}
