// Automation call: the member-text grammar of our automation layer.
#include "platform/localAxCall.h"

namespace {

// The passed values up to the last valid one (defaulted trailing values are not passed).
QVariantList passedTrim(const QVariantList& passed)
{
    // Only the tail is cut: {1, invalid, 3, invalid} keeps three values, so the positions of the
    // valid ones do not shift.
    qsizetype n = passed.size();
    while (n > 0 && !passed[n - 1].isValid()) --n;
    return passed.mid(0, n);
}

// number := ["+" | "-"] digits ["." [digits]] | ["+" | "-"] "." digits
bool isNumberText(const QString& s)
{
    qsizetype i = (s.startsWith(u'+') || s.startsWith(u'-')) ? 1 : 0;
    // At least one digit is required, so "-" and "." are no numbers, while "5." and "-.5" are.
    // "1.2.3" fails at its second point.
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

QVariant numberLiteral(const QString& s)
{
    // The narrowest type that fits wins: "7" gives an int, "3000000000" overflows that and gives a
    // 64-bit integer. A point forces a double, so "2." is 2.0, as are digits too long for 64 bits.
    bool ok = false;
    if (!s.contains(u'.')) {
        const int i = s.toInt(&ok);
        if (ok) return QVariant(i);
        const qlonglong l = s.toLongLong(&ok);
        if (ok) return QVariant(l);
    }
    return QVariant(s.toDouble());
}

// The text of a quoted slot: between the first quote and the closing one (or the end).
QString quotedLiteral(const QString& s)
{
    // Position 0 means the opening quote is the only one, and the rest of the slot is taken.
    // Searching from the end keeps inner quotes in the text.
    const qsizetype close = s.lastIndexOf(u'"');
    return close > 0 ? s.mid(1, close - 1) : s.mid(1);
}

// The slots between "(" and the ")" that closes them outside quotes (or the end).
QStringList slotsSplit(const QString& text, qsizetype open)
{
    QStringList parts;
    QString slot;
    bool quoted = false;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        // A doubled quote flips the state twice and so does not end the quoted part. The quotes
        // stay in the slot, because the constructor knows a literal by its first character.
        if (c == u'"') quoted = !quoted;
        // Whatever follows the closing bracket is ignored.
        if (!quoted && c == u')') break;
        if (!quoted && c == u',') {
            parts.append(slot.trimmed());
            slot.clear();
        } else {
            slot.append(c);
        }
    }
    parts.append(slot.trimmed());
    // Only a single blank slot is dropped; "(,)" still yields two.
    if (parts.size() == 1 && parts[0].isEmpty()) parts.clear(); // "()" has no slots
    return parts;
}

QString latin1Decode(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
QByteArray latin1Encode(const QString& text) { return text.toLatin1(); }

localAxCall::decode_t memberDecode = latin1Decode;
localAxCall::encode_t memberEncode = latin1Encode;

} // namespace

void localAxCall::codePageSet(decode_t decode, encode_t encode)
{
    // A null function falls back to Latin-1, so both pointers can be called without a check.
    memberDecode = decode ? decode : latin1Decode;
    memberEncode = encode ? encode : latin1Encode;
}

localAxCall::localAxCall(const QByteArray& memberBytes, const QVariantList& passedValues)
    : member(memberBytes), property(true), passed(passedTrim(passedValues))
{
    const QString text = memberDecode(member);
    const qsizetype open = text.indexOf(u'(');
    if (open < 0) {
        name = text.trimmed();
        args = passed;
        return;
    }
    name = text.left(open).trimmed();
    property = false;
    // Advances for type slots only. With the values a and b, the slots (const QString&, 5, , const
    // QString&) give a, 5, an invalid value and b. Values beyond the type slots do not reach args
    // but remain in passed.
    qsizetype next = 0;
    for (const QString& slot : slotsSplit(text, open)) {
        if (slot.isEmpty())
            args.append(QVariant());
        else if (slot.startsWith(u'"'))
            args.append(quotedLiteral(slot));
        else if (isNumberText(slot))
            args.append(numberLiteral(slot));
        else
            args.append(next < passedValues.size() ? passedValues[next++] : QVariant());
    }
}

QByteArray localAxCall::memberFromText(const QString& text) { return memberEncode(text); }

QByteArray localAxCall::memberFromText(const std::u16string& text)
{
    return memberEncode(QString::fromStdU16String(text));
}
