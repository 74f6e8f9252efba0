/*
 * Shows the facts of one stopped recording as fixed texts on a loaded form, over a painted
 * gradient. The constructor does the filling: it loads the form, then writes each value into the
 * label with the matching control id. If the form can't be loaded, m_form stays null and the
 * dialog is left bare, so a caller asks HasForm before showing it.
 */
#include "recording/CRecordInfoDlg.h"

#include "recording/RecordingTexts.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormContent.h"
#include "ui/forms/FormLoader.h"
#include "ui/help/DialogHelp.h"

#include <Kestor/KestorDataSets.h>

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kOkButton = 1;
constexpr int kLongestFileText = 260;  // pixels: the field column of the narrowest dialog
}

CRecordInfoDlg::CRecordInfoDlg(const CaptureInfo& info, const QString& recordingFile, QWidget* parent)
    : QDialog(parent)
{
    m_form = FormLoader::LoadAsContent(kTemplate, *this);
    if (m_form == nullptr)
        return;
    // The controls show the gradient through.
    m_form->setAutoFillBackground(false);
    for (QWidget* child : m_form->findChildren<QWidget*>())
        child->setAutoFillBackground(false);
    if (auto* ok = FormLoader::Control<QPushButton>(*m_form, kOkButton))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    dialoghelp::Attach(*this, kHelpTopic);

    // The duration is the plain difference of the two times, in their own unit: 1000 and 1090 hand
    // 90 to DurationText.
    const std::int64_t start = info.recordStartTime;
    const std::int64_t end = info.stopTime;
    const std::pair<int, QString> texts[] = {
        {kFile, QFileInfo(recordingFile).fileName()},
        {kStart, recording::DateText(start)},
        {kEnd, recording::DateText(end)},
        {kDuration, recording::DurationText(end - start)},
        {kSize, recording::SizeText(info.sizeKB)},
    };
    for (const auto& [id, text] : texts) {
        if (auto* label = FormLoader::Control<QLabel>(*m_form, id)) {
            // QLabel guesses by default whether a text is rich text; a file name holding a tag
            // would then lose it.
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
        }
    }
    // Runs after the loop because it shortens the text the label already holds.
    if (auto* file = FormLoader::Control<QLabel>(*m_form, kFile)) {
        // A long name is shortened in its middle, so that the dialog fits the screen; the tool
        // tip holds the whole path.
        file->setText(file->fontMetrics().elidedText(file->text(), Qt::ElideMiddle, kLongestFileText));
        file->setToolTip(recordingFile);
    }
}

QString CRecordInfoDlg::Text(int controlId) const
{
    const QLabel* label = m_form != nullptr ? FormLoader::Control<QLabel>(*m_form, controlId) : nullptr;
    return label != nullptr ? label->text() : QString();
}

void CRecordInfoDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Without a gradient the dialog falls back to Qt's ordinary painting.
    if (!UIUtilities::PaintGradient(&painter, this))
        QDialog::paintEvent(event);
}
