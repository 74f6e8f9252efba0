#pragma once
// Display capture (command 32805): a picture of the whole main window saved as a JPEG or PNG
// file the user names. The proposed name is a prefix (string 424 at first, then what the user
// put before the time stamp) and the time; the folder is remembered as CaptureDisplayFolder.
#include <QObject>
#include <QString>

#include <cstdint>

class CMainFrame;
class QWidget;

namespace displaycapture {

inline constexpr std::uint32_t kCommand = 32805;
inline constexpr int kNamePrefix = 424;
inline constexpr int kDialogTitle = 425;
inline constexpr int kDialogFilter = 426;
// What a failed save says it was saving.
inline constexpr int kBeingSaved = 3185;

// The prefix the next capture proposes: the chosen file name's text before the time stamp when
// the name still holds the stamp and that text is not empty; otherwise the prefix as it was.
QString LearnPrefix(const QString& chosenPath, const QString& timeStamp, const QString& prefix);

}  // namespace displaycapture

class CDisplayCapture : public QObject {
    Q_OBJECT
public:
    // Registers command 32805 with the main window; the capture lives as long as the window.
    static CDisplayCapture* Attach(CMainFrame& frame);

    // Captures `window`, which must outlive this object.
    explicit CDisplayCapture(QWidget& window, QObject* parent = nullptr);

    // The command: picture, save dialog (UIUtilities::Prompts), file. True when a file was
    // written; a failed write shows message 429 with the path.
    bool Capture();
    const QString& Prefix() const { return m_prefix; }

private:
    QWidget& m_window;
    QString m_prefix;
};
