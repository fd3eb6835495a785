// The sheet's find dialog: the widget set's find dialog (text, letter case, direction, which
// the sheet does not use), run through the dialog seam.
#include "tableDocument/localSxlFindDialog.h"

#include <QCheckBox>
#include <QComboBox>

#include "base/localDialogSeam.h"
#include "widgets/editor/localDialogFindString.h"

bool localSxlFindTextAsk(QWidget* parent, QString& text, bool& caseSensitive)
{
    localDialogFindString* dialog = new localDialogFindString(parent);
    const int code = localDialogSeam::exec(dialog);
    text = dialog->findTextComboBox->currentText();
    caseSensitive = dialog->caseSensitiveCheckBox->isChecked();
    delete dialog;
    return code == 1;
}
