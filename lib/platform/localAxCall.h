// Automation call: one member text as localAxObject receives it (code page 1251 bytes, as
// QAxBase::dynamicCall takes them), read by our own grammar into name, kind and arguments.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <string>

class localAxCall {
public:
    QByteArray member;   // the raw bytes as passed
    QString name;        // the text before "(", blanks cut
    bool property;       // no "(": a property read (a set when a value is passed)
    QVariantList args;   // one per slot; for a property, the passed values
    QVariantList passed; // what the caller handed over, up to the last valid value

    // member   := name [ "(" slot { "," slot } [ ")" ] ]   (a missing ")" is accepted)
    // slot     := blank | quoted | number | type          (commas inside quotes do not split)
    // A type slot ("const QVariant&", "/const QString&/") takes the next passed value (an
    // invalid QVariant when none is left), a blank slot is an invalid QVariant, a quoted or
    // numeric slot is that literal (a string, an int or a double).
    localAxCall(const QByteArray& member, const QVariantList& passed);

    // A member text in the member code page (a character the page lacks becomes "?").
    static QByteArray memberFromText(const QString& text);
    static QByteArray memberFromText(const std::u16string& text);

    // The member code page, a door: the connectors install code page 1251 at start-up;
    // until then member bytes are read and written as Latin-1. Set on the main thread.
    using decode_t = QString (*)(const QByteArray& bytes);
    using encode_t = QByteArray (*)(const QString& text);
    static void codePageSet(decode_t decode, encode_t encode);
};
