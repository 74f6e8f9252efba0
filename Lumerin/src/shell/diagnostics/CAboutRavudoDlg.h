#pragma once
// The about-sensor dialog (form 164): the connected sensor's information text, or string 428
// without a sensor.
#include <QDialog>

class Kestor;
class QPlainTextEdit;

class CAboutRavudoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 164;
    static constexpr int kInformation = 1156;

    // session: the session to ask, or null.
    explicit CAboutRavudoDlg(Kestor* session, QWidget* parent = nullptr);

    bool HasForm() const { return m_form != nullptr; }
    QPlainTextEdit* Information() const { return m_information; }

    // Shows the dialog for the console's session modally over `parent`.
    static void ShowForCurrentSession(QWidget* parent);

private:
    QWidget* m_form = nullptr;
    QPlainTextEdit* m_information = nullptr;
};
