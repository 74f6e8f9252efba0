#pragma once
// The about dialog (form 100): the program's version in the form's own pattern, the coloured
// title label and the notices, a fifth one while Shift is held as it opens.
#include <QDialog>

#include <cstdint>

class QPlainTextEdit;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 100;
    static constexpr int kVersion = 1112;
    static constexpr int kTitle = 1115;
    static constexpr int kNotices = 1116;

    // The two file-version words (major.minor, build.revision).
    CAboutDlg(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS, QWidget* parent = nullptr);

    bool HasForm() const { return m_form != nullptr; }
    QWidget* Form() const { return m_form; }
    QPlainTextEdit* Notices() const { return m_notices; }

    // The form's pattern with major, minor and build when it takes exactly three integers, else
    // the program's version line.
    static QString VersionText(const QString& pattern, std::uint32_t fileVersionMS, std::uint32_t fileVersionLS);

    // Shows the program's own about dialog modally over `parent`.
    static void ShowProgramAbout(QWidget* parent);

private:
    QWidget* m_form = nullptr;
    QPlainTextEdit* m_notices = nullptr;
};
