/*
 * Fills the about form with the version, a coloured title and the notices, and shows it as a modal
 * dialog. The constructor does all the filling; ShowProgramAbout passes it the program's version
 * words and runs the dialog only if the form was loaded.
 */
#include "diagnostics/CAboutDlg.h"

#include "app/ProgramStrings.h"
#include "diagnostics/AboutForm.h"
#include "support/PatternCheck.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>

#include <string>

namespace {

constexpr int kNoticeIds[] = {350, 351, 352, 353};
constexpr int kShiftNotice = 462;
const QColor kTitleColour(0xE1, 0x00, 0x0A);

QString NoticesText(bool shiftHeld)
{
    QStringList notices;
    for (const int id : kNoticeIds) {
        notices << StringText(id);
    }
    if (shiftHeld) {
        notices << StringText(kShiftNotice);
    }
    return notices.join(QStringLiteral("\n\n"));
}

}  // namespace

CAboutDlg::CAboutDlg(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS, QWidget* parent) : QDialog(parent)
{
    m_form = diagnostics::LoadAboutForm(*this, kTemplate);
    if (m_form == nullptr) {
        return;
    }
    if (auto* version = FormLoader::Control<QLabel>(*m_form, kVersion)) {
        version->setText(VersionText(version->text(), fileVersionMS, fileVersionLS));
    }
    if (auto* title = FormLoader::Control<QLabel>(*m_form, kTitle)) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, kTitleColour);
        title->setPalette(palette);
    }
    m_notices = FormLoader::Control<QPlainTextEdit>(*m_form, kNotices);
    if (m_notices != nullptr) {
        // Asks for the keys held at this moment, not those of the last event handled; Shift adds
        // one more notice.
        const bool shiftHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        m_notices->setPlainText(NoticesText(shiftHeld));
        // Owned by the dialog, so the shortcut selects the notices even while another control has
        // the focus.
        auto* selectAll = new QShortcut(QKeySequence::SelectAll, this);
        connect(selectAll, &QShortcut::activated, m_notices, &QPlainTextEdit::selectAll);
    }
}

QString CAboutDlg::VersionText(const QString& pattern, std::uint32_t ms, std::uint32_t ls)
{
    const std::string utf8 = pattern.toStdString();
    // The label's own text serves as the format string, so it must fit the three ints passed
    // below; a mismatch would be undefined behaviour. Words 0x00020005 and 0x00070001 pass 2, 5
    // and 7.
    if (!patterns::Matches(utf8, "iii")) {
        return UIUtilities::GetVersionString();
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return QString::asprintf(utf8.c_str(), static_cast<int>(ms >> 16), static_cast<int>(ms & 0xFFFFu),
                             static_cast<int>(ls >> 16));
#pragma GCC diagnostic pop
}

void CAboutDlg::ShowProgramAbout(QWidget* parent)
{
    CAboutDlg dialog(ProgramStrings::FileVersionMS(), ProgramStrings::FileVersionLS(), parent);
    if (dialog.HasForm()) {
        dialog.exec();
    }
}
