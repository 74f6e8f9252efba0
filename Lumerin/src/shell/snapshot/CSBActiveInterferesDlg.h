#pragma once
// The interferers a classifier trigger can fire on (form 715): the form as it stands, closed
// with its button.
#include <QDialog>

class CSBActiveInterferesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 715;
    explicit CSBActiveInterferesDlg(QWidget* parent = nullptr);
};
