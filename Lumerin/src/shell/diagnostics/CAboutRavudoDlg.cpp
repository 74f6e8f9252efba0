/*
 * Reads the sensor's information text once, in the constructor, and shows it in a modal form. If
 * the form does not load, the constructor stops early, both member pointers stay null and
 * ShowForCurrentSession opens nothing.
 */
#include "diagnostics/CAboutRavudoDlg.h"

#include "diagnostics/AboutForm.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "ui/forms/FormLoader.h"

#include <Kestor/Kestor.h>

#include <QPlainTextEdit>

namespace {

constexpr int kNoInformation = 428;
constexpr unsigned kFirstTextUnits = 4096;

QString InformationText(Kestor* session)
{
    const std::u16string text = takeSensorInfoText(session != nullptr ? session->getSensorInfo() : nullptr,
                                                   kFirstTextUnits);
    // The empty text decides, not the session pointer, so a session that yields no text gets
    // string 428 as well.
    if (text.empty()) {
        return StringText(kNoInformation);
    }
    QString shown = QString::fromStdU16String(text);
    // Only the pair becomes one line end; a lone carriage return stays in the text.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

}  // namespace

CAboutRavudoDlg::CAboutRavudoDlg(Kestor* session, QWidget* parent) : QDialog(parent)
{
    m_form = diagnostics::LoadAboutForm(*this, kTemplate);
    if (m_form == nullptr) {
        return;
    }
    m_information = FormLoader::Control<QPlainTextEdit>(*m_form, kInformation);
    if (m_information != nullptr) {
        m_information->setPlainText(InformationText(session));
    }
}

void CAboutRavudoDlg::ShowForCurrentSession(QWidget* parent)
{
    CAboutRavudoDlg dialog(BKestorPtr().Get(), parent);
    if (dialog.HasForm()) {
        dialog.exec();
    }
}
