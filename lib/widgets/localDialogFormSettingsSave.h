// localDialogFormSettingsSave: the placeholder dialog of a running form's settings-save
// action, 470 x 120, centred on its parent or the screen; it stores nothing. GUI thread.
#pragma once
#include <QDialog>

class localDialogFormSettingsSave : public QDialog {
public:
    explicit localDialogFormSettingsSave(QWidget* parent);
};
