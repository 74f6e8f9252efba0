#pragma once
// The message bar (form 187): one text (control 1229) filling the bar within the form's
// margins, shown in the control-panel host when the frame has something to say.
#include <QWidget>

class QLabel;

class CMsgControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplate = 187;
    static constexpr int kTextControl = 1229;

    explicit CMsgControl(QWidget* parent = nullptr);
    // Shows the language string and repaints.
    void SetMessage(int stringId);
    QString Text() const;

private:
    QLabel* m_text = nullptr;
};
