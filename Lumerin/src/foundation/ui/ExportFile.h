#pragma once
// A text export on its way to the user's file: UTF-8 with CR LF line ends, written by a view
// and then handed to UIUtilities::SaveCapturedDisplay.

#include <QString>
#include <QStringView>
#include <memory>

class QFile;

class ExportFile
{
public:
    // Takes an open, writable file.
    explicit ExportFile(std::unique_ptr<QFile> file);
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    QString Path() const { return m_path; }
    // Appends the text; each bare line feed becomes CR LF. False once a write failed.
    bool WriteString(QStringView text);
    // Flushes to the system and closes; false when anything written was lost.
    bool Close();
    // Why the first write, the flush or the close failed, in the system's words.
    const QString& ErrorText() const { return m_error; }

private:
    void fail();

    std::unique_ptr<QFile> m_file;
    QString m_path;
    QString m_error;
    bool m_failed = false;
    bool m_lastWasCarriageReturn = false;
};
