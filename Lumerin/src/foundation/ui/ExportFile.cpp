#include "ui/ExportFile.h"

#include <QFile>

ExportFile::ExportFile(std::unique_ptr<QFile> file) : m_file(std::move(file))
{
    if (m_file)
        m_path = m_file->fileName();
}

ExportFile::~ExportFile()
{
    Close();
}

bool ExportFile::WriteString(QStringView text)
{
    if (!m_file || !m_file->isOpen() || m_failed)
        return false;
    QString converted;
    converted.reserve(text.size() + text.size() / 16);
    for (const QChar c : text) {
        // A line feed already preceded by CR (also across calls) is kept as it is.
        if (c == u'\n' && !m_lastWasCarriageReturn)
            converted.append(u'\r');
        converted.append(c);
        m_lastWasCarriageReturn = c == u'\r';
    }
    const QByteArray bytes = converted.toUtf8();
    if (m_file->write(bytes) != bytes.size())
        fail();
    return !m_failed;
}

bool ExportFile::Close()
{
    if (!m_file || !m_file->isOpen())
        return !m_failed;
    // QFile buffers: a full disk shows only at the flush. The save syncs the file before it takes
    // the user's name.
    if (!m_file->flush())
        fail();
    m_file->close();
    if (m_file->error() != QFileDevice::NoError)
        fail();
    return !m_failed;
}

void ExportFile::fail()
{
    if (!m_failed)
        m_error = m_file->errorString();
    m_failed = true;
}
