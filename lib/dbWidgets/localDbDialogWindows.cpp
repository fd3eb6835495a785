// The table chooser and the record editor of localDb: the widget set's list chooser and
// DemoDialogForListOfValuesChange, the layer's field records turned into the dialog's rows
// and back.
#include "dbWidgets/localDbDialogWindows.h"

#include <algorithm>
#include <cstring>

#include "base/localDialogSeam.h"
#include "widgets/DemoDialogForListOfValuesChange.h"
#include "widgets/localVCL.h"

namespace {

// The UTF-8 text of at most limit bytes, cut before a character that would not fit whole.
QByteArray utf8Cut(const QString& text, int limit)
{
    QByteArray cut;
    for (int i = 0; i < text.size(); ++i) {
        const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray piece = text.mid(i, units).toUtf8();
        if (cut.size() + piece.size() > limit) break;
        cut += piece;
        i += units - 1;
    }
    return cut;
}

template <std::size_t N>
void arraySet(char (&slot)[N], const QByteArray& bytes)
{
    std::memset(slot, 0, N);
    std::memcpy(slot, bytes.constData(), std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), N - 1));
}

} // namespace

qint64 localDbTableChoose(const QString& title, const QStringList& tables, int current)
{
    return localVCL::stringListChoose(nullptr, title, tables, current);
}

bool localDbRecordEdit(std::vector<localDb::fieldValue_t>& fields)
{
    std::vector<DemoDialogForListOfValuesChange::row_t> rows;
    for (const localDb::fieldValue_t& field : fields) {
        const QString name = QString::fromStdU16String(field.name);
        DemoDialogForListOfValuesChange::row_t row;
        arraySet(row.key, utf8Cut(name, 24));
        arraySet(row.caption, utf8Cut(name, 24));
        arraySet(row.type, QString::fromStdU16String(field.type).toUtf8());
        row.value = field.value.toStdString();
        row.length = field.len;
        row.decimals = field.dec;
        rows.push_back(row);
    }
    DemoDialogForListOfValuesChange dialog(nullptr, rows);
    if (localDialogSeam::exec(&dialog) != QDialog::Accepted) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].value = QString::fromStdString(rows[i].value);
    return true;
}
