#pragma once
// The scale dialog: the length of the line the user drew, its unit and the location model. A
// length that is not a number above 0 keeps the dialog open with message 831 and the text
// selected.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QRadioButton;

class CDlgScale : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 833;
    static constexpr int kDistanceEdit = 1199;
    static constexpr int kModelList = 1201;
    static constexpr int kFeetRadio = 1149;
    static constexpr int kMetresRadio = 1150;
    static constexpr int kModelCount = 4;
    static constexpr int kOkButton = 1;

    // `feet`: the unit offered first (the view's current one).
    explicit CDlgScale(bool feet, QWidget* parent = nullptr);

    float Distance() const { return m_distance; }
    bool Feet() const { return m_feet; }
    int ModelIndex() const { return m_modelIndex; }
    QString ModelName() const { return m_modelName; }

    QLineEdit* DistanceEdit() const { return m_edit; }
    QComboBox* ModelList() const { return m_models; }

public slots:
    void accept() override;

private:
    QWidget* m_form = nullptr;
    QLineEdit* m_edit = nullptr;
    QComboBox* m_models = nullptr;
    QRadioButton* m_feetRadio = nullptr;
    float m_distance = 0.0f;
    bool m_feet = false;
    int m_modelIndex = 0;
    QString m_modelName;
};
