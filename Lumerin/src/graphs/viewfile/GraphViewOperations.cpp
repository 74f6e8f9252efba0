/*
 * Runs the view's window operations through the GraphWindowList interface, leaving widgets to its
 * implementer. Loading turns a file into settings with SavedViewReader and then appends windows;
 * saving feeds window settings to SavedViewWriter. Duplicating joins both directions in memory.
 * Refusals come back as message numbers instead of being shown here.
 */
#include "viewfile/GraphViewOperations.h"

#include "ports/GraphTypeTable.h"
#include "format/ValueText.h"
#include "settings/CGraphSettings.h"
#include "viewfile/GraphWindowList.h"
#include "viewfile/SavedViewFormat.h"
#include "viewfile/SavedViewReader.h"
#include "viewfile/SavedViewWriter.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"
#include "xml/XmlSafeParser.h"

#include <QFile>
#include <QFileInfo>

namespace graphview {

Outcome AddGraphWindow(GraphWindowList& windows, std::uint32_t command)
{
    const GraphTypeEntry* kind = FindGraphType(command);
    // done stays false for a command that is no graph kind, so the caller can tell it from a
    // refused one.
    if (kind == nullptr)
        return {};
    if (windows.GetWindowCount() >= savedview::kMaxWindows)
        return {true, savedview::kViewFullMessage};
    if (const int refusal = GraphInstanceLimits::CheckInstanceLimit(command))
        return {true, refusal};
    // When no window could be made the command still counts as handled, but layout, selection and
    // the modified flag are left alone.
    if (windows.AppendWindow(*kind, nullptr)) {
        windows.LayoutWindows();
        windows.SelectExclusively(windows.GetWindowCount() - 1);
        windows.ShowControlPanel();
        windows.SetModified(true);
    }
    return {true, 0};
}

Outcome LoadViewFile(GraphWindowList& windows, const QString& path)
{
    // With 7 windows open the reader gets room for 2 and counts the other recognised sections as
    // left over.
    SavedViewContents contents = SavedViewReader(savedview::kMaxWindows - windows.GetWindowCount()).ReadFile(path);
    bool made = false;
    for (SavedViewWindow& window : contents.windows) {
        if (!windows.AppendWindow(*window.kind, std::move(window.settings)))
            continue;
        const int index = windows.GetWindowCount() - 1;
        // The first window made takes the selection; later ones only get the unselected colours,
        // so they don't take it over.
        if (made)
            windows.ShowUnselected(index);
        else
            windows.SelectExclusively(index);
        made = true;
    }
    if (made)
        windows.LayoutWindows();
    Outcome outcome{made, contents.messageId, contents.readable};
    if (!contents.rejectedValues.isEmpty()) {
        outcome.note = FormatResourceMessage(savedview::kValuesReplacedNote, QFileInfo(path).fileName(),
                                             contents.rejectedValues.join(QStringLiteral(", ")));
    }
    return outcome;
}

QString ViewFileDamage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte beyond the parser's limit tells an oversized file without reading all of it.
    const QByteArray bytes = file.read(XmlSafeParser::kMaxDocumentBytes + 1);
    // A read error says nothing about the content, so it is answered like a file that cannot be
    // opened.
    if (file.error() != QFileDevice::NoError)
        return {};
    BXmlDocument document;
    QString error;
    // Only a failed parse that gave no reason reaches the fixed text below.
    if (document.ParseQuietly(bytes, QFileInfo(path).fileName(), error) || !error.isEmpty())
        return error;
    return QStringLiteral("no document element");
}

bool SaveViewFile(const GraphWindowList& windows, const QString& path, bool selectedOnly, QString* reason)
{
    SavedViewWriter writer;
    for (int i = 0; i < windows.GetWindowCount(); ++i) {
        if (!selectedOnly || windows.IsWindowSelected(i))
            writer.Add(windows.GetWindowSettings(i));
    }
    return writer.SaveToFile(path, reason);
}

bool SaveViewAs(GraphWindowList& windows, const std::filesystem::path& folder, const QString& name, QString* reason)
{
    const std::u16string fileName = (name + QLatin1String(savedview::kFileExtension)).toStdU16String();
    // A name "a/b" makes the last component "b.xml", which differs from "a/b.xml" and is refused
    // below.
    const std::filesystem::path file = folder / fileName;
    // One file-name component inside the folder, nothing else.
    if (name.contains(QChar(0)) || file.filename().u16string() != fileName)
        return false;
    if (!SaveViewFile(windows, QString::fromStdString(file.string()), false, reason))
        return false;
    // Cleared only after a successful write, so a failed save leaves the view marked as modified.
    windows.SetModified(false);
    return true;
}

std::unique_ptr<CGraphSettings> DuplicateWindow(const GraphWindowList& windows, int index)
{
    const std::vector<std::uint32_t> chain = windows.GetKindChain(index);
    // The front of the chain is the window's own class, so the copy gets that kind and not a
    // base's.
    const GraphTypeEntry* kind = chain.empty() ? nullptr : FindGraphType(chain.front());
    if (kind == nullptr || kind->makeSettings == nullptr)
        return nullptr;
    SavedViewWriter writer;
    writer.Add(windows.GetWindowSettings(index));
    BXmlDocument copy;
    // The text just written is parsed again, and the list's first child is the single section
    // added above.
    const BXmlElement section =
        copy.LoadFromMemory(writer.SaveToMemory(), QStringLiteral("duplicate")).GetChildren(savedview::kListElement).GetItem(0);
    if (!section)
        return nullptr;
    std::unique_ptr<CGraphSettings> settings = kind->makeSettings();
    settings->Load(section);
    return settings;
}

GraphInstanceLimits::CopyCheck CanCopyWindow(const GraphWindowList& windows, int index)
{
    // The whole chain is passed on, so a limit on a base class's command also holds for the
    // derived window.
    const std::vector<std::uint32_t> chain = windows.GetKindChain(index);
    return GraphInstanceLimits::CanCopyWindow(chain, windows.GetWindowCount());
}

}  // namespace graphview
