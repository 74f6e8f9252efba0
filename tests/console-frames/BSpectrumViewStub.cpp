/*
 * Stands in for a spectrum view by recording the calls made on it and, for a save, writing a
 * minimal settings document to disk. The view name decides the file name on saving and is read
 * back from the path on opening, so the two calls form a round trip. Both they and the
 * default-view call end in Record, which fills the stub's own list and, when one is given, a log
 * shared between views.
 */
#include "BSpectrumViewStub.h"

#include "ports/BSpectrumViewFiles.h"

#include <QFile>

namespace {

constexpr char kEmptyView[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SpectrumViewSettings><OpenPlots/></SpectrumViewSettings>\n";

}  // namespace

BSpectrumViewStub::BSpectrumViewStub(unsigned viewIndex, std::filesystem::path tempFolder,
                                   std::vector<Call>* sharedLog)
    : m_viewIndex(viewIndex), m_tempFolder(std::move(tempFolder)), m_sharedLog(sharedLog)
{
}

QString BSpectrumViewStub::SaveToTempFile()
{
    const std::filesystem::path target = BSpectrumViewFiles::TempViewFile(m_tempFolder, m_viewName, m_viewIndex);
    QString saved;
    if (!target.empty()) {
        QFile file(QString::fromStdString(target.string()));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // A short write or failed flush removes the file and leaves saved empty, so a path is
            // returned only when the whole text, without its terminating null, was written.
            if (file.write(kEmptyView, sizeof(kEmptyView) - 1) == qint64(sizeof(kEmptyView) - 1) && file.flush())
                saved = file.fileName();
            else
                file.remove();
        }
    }
    Record({Call::Kind::SaveToTempFile, m_viewIndex, saved, false});
    return saved;
}

void BSpectrumViewStub::OpenViewFile(const QString& path, bool sensorTypeChanged)
{
    m_viewName = BSpectrumViewFiles::ViewNameFromFile(path, m_viewIndex);
    Record({Call::Kind::OpenViewFile, m_viewIndex, path, sensorTypeChanged});
}

void BSpectrumViewStub::LoadDefaultView()
{
    Record({Call::Kind::LoadDefaultView, m_viewIndex, QString(), false});
}

void BSpectrumViewStub::Record(Call call)
{
    // The shared log gets its copy first, because the second push moves from call.
    if (m_sharedLog != nullptr)
        m_sharedLog->push_back(call);
    m_calls.push_back(std::move(call));
}
