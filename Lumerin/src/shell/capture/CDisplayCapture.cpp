#include "capture/CDisplayCapture.h"

#include "frame/CMainFrame.h"
#include "frame/MainWindowHelp.h"

#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "ui/ImageSave.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPointer>

#include <ctime>

namespace {

constexpr char kJpegSuffix[] = "jpg";

// The wait cursor for as long as the object lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

namespace displaycapture {

QString LearnPrefix(const QString& chosenPath, const QString& timeStamp, const QString& prefix)
{
    if (timeStamp.isEmpty()) {
        return prefix;
    }
    const QString fileName = QFileInfo(chosenPath).fileName();
    const qsizetype at = fileName.indexOf(timeStamp);
    return at > 0 ? fileName.left(at) : prefix;
}

}  // namespace displaycapture

CDisplayCapture* CDisplayCapture::Attach(CMainFrame& frame)
{
    auto* capture = new CDisplayCapture(frame, &frame);
    // The window keeps the handler; the capture goes with the window.
    const QPointer<CDisplayCapture> self(capture);
    frame.RegisterCommand(displaycapture::kCommand, [self] {
        if (self) {
            self->Capture();
        }
    });
    return capture;
}

CDisplayCapture::CDisplayCapture(QWidget& window, QObject* parent) : QObject(parent), m_window(window)
{
}

bool CDisplayCapture::Capture()
{
    QImage picture;
    {
        const WaitCursor wait;
        // The window's own rendering: a screen grab would add the frame, but is blank without a
        // display.
        picture = m_window.grab().toImage();
    }
    const StringTable& strings = StringTable::Instance();
    if (m_prefix.isEmpty()) {
        m_prefix = strings.Text(displaycapture::kNamePrefix);
    }
    const QString stamp = UIUtilities::FileNameTimeStamp(std::time(nullptr));
    const std::optional<QString> remembered = BConsoleRegEntry_CU().GetString(regvalue::kCaptureDisplayFolder);

    SaveFileRequest request;
    request.title = strings.Text(displaycapture::kDialogTitle);
    request.filter = strings.Text(displaycapture::kDialogFilter);
    request.defaultSuffix = QLatin1String(kJpegSuffix);
    request.proposedName = m_prefix + stamp;
    request.initialFolder = UIUtilities::InitialCaptureFolder(remembered);
    request.helpTopic = MainWindowHelp::kMenuTopic;  // the page of the menu commands
    // The dialog shows its own cursor; the wait cursor covers the grab and the write.
    const std::optional<QString> chosen = UIUtilities::Prompts().AskSaveFileName(request);
    if (!chosen || chosen->isEmpty()) {
        return false;
    }

    UIUtilities::RememberCaptureFolder(*chosen, remembered);
    bool saved = false;
    QString reason;
    {
        const WaitCursor wait;
        saved = imagesave::Write(picture, *chosen, imagesave::FormatFor(*chosen), &reason);
    }
    if (!saved) {
        imagesave::WarnNotSaved(strings.Text(displaycapture::kBeingSaved), *chosen, reason);
    }
    m_prefix = displaycapture::LearnPrefix(*chosen, stamp, m_prefix);
    return saved;
}
