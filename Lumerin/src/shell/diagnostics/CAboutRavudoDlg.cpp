#include "diagnostics/CAboutRavudoDlg.h"

#include "diagnostics/WhiteDialog.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "ui/forms/FormLoader.h"

#include <Kestor/Kestor.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kNoInformation = 428;
constexpr unsigned kFirstTextUnits = 4096;

QString InformationText(Kestor* session)
{
    const std::u16string text = takeSensorInfoText(session != nullptr ? session->getSensorInfo() : nullptr,
                                                   kFirstTextUnits);
    if (text.empty()) {
        return StringText(kNoInformation);
    }
    QString shown = QString::fromStdU16String(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

}  // namespace

CAboutRavudoDlg::CAboutRavudoDlg(Kestor* session, QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = FormLoader::Load(kTemplate, this);
    if (m_form == nullptr) {
        return;
    }
    layout->addWidget(m_form);
    setWindowTitle(m_form->windowTitle());
    diagnostics::PaintWhite(*this);
    m_information = FormLoader::Control<QPlainTextEdit>(*m_form, kInformation);
    if (m_information != nullptr) {
        m_information->setPlainText(InformationText(session));
    }
    if (auto* ok = FormLoader::Control<QPushButton>(*m_form, diagnostics::kOkButton)) {
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
}

void CAboutRavudoDlg::ShowForCurrentSession(QWidget* parent)
{
    CAboutRavudoDlg dialog(BKestorPtr().Get(), parent);
    if (dialog.HasForm()) {
        dialog.exec();
    }
}
