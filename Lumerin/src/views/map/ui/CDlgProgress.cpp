/*
 * Shows how far a reading has come, in a dialog that closes itself when the reading ends.
 * OnProgress hands each message to ReadingProgress, whose outcome either closes the dialog or lets
 * the text and bar be refreshed. The controls are looked up in a loaded form, and each use checks
 * for null first.
 */
#include "map/ui/CDlgProgress.h"

#include "map/ui/MapDialogForm.h"
#include "ui/forms/FormLoader.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int kPercentMaximum = 100;

}  // namespace

CDlgProgress::CDlgProgress(QWidget* parent) : QDialog(parent)
{
    m_form = LoadMapDialogForm(*this, kTemplate);
    // Without a form the control pointers stay null, and the other methods then skip them or
    // return defaults.
    if (m_form == nullptr)
        return;
    m_bar = FormLoader::Control<QProgressBar>(*m_form, kProgressBar);
    m_percent = FormLoader::Control<QLabel>(*m_form, kPercentText);
    if (m_bar != nullptr) {
        m_bar->setRange(0, kPercentMaximum);
        m_bar->setValue(0);
    }
    if (auto* cancel = FormLoader::Control<QPushButton>(*m_form, FormLoader::kCancelButtonId))
        connect(cancel, &QPushButton::clicked, this, &CDlgProgress::reject);
}

void CDlgProgress::OnProgress(int percentOrDone, int status)
{
    // Both end outcomes return before the refresh, so the bar is not moved to 100 by the closing
    // message.
    switch (m_progress.Post(percentOrDone, status)) {
    case ReadingProgress::Outcome::Accepted:
        accept();
        return;
    case ReadingProgress::Outcome::Cancelled:
        reject();
        return;
    case ReadingProgress::Outcome::Running:
        break;
    }
    if (m_percent != nullptr)
        m_percent->setText(m_progress.PercentText());
    if (m_bar != nullptr)
        m_bar->setValue(m_progress.Position());
}

int CDlgProgress::Position() const
{
    return m_bar != nullptr ? m_bar->value() : 0;
}

QString CDlgProgress::PercentText() const
{
    return m_percent != nullptr ? m_percent->text() : QString();
}

void CDlgProgress::keyPressEvent(QKeyEvent* event)
{
    // The reading runs on until it ends or the user cancels: Enter must not close the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // The other keys keep QDialog's handling, including Escape, which rejects.
    QDialog::keyPressEvent(event);
}
