// The installed help folder read as the help window reads it: every link of every page leads to
// a page that exists, and the contents page reaches every page.
#include "HelpFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <deque>

using namespace helptest;

namespace {

// The links of a page as the browser's HTML reader finds them.
QList<QUrl> LinksOf(const QString& path)
{
    // A file that can't be opened is reported and then read as empty, giving no links. EXPECT is
    // used because ASSERT can't return from a function that has a result.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    QList<QUrl> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A link whose text changes format spans several fragments and is listed once for each;
        // the walk below tolerates such duplicates.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links.append(QUrl::fromLocalFile(path).resolved(QUrl(format.anchorHref())));
        }
    }
    return links;
}

QStringList InstalledPages()
{
    // The paths are absolute, like those the walk collects, because the two are compared as plain
    // strings.
    QStringList pages;
    QDirIterator it(InstalledFolder(), {QStringLiteral("*.html")}, QDir::Files);
    while (it.hasNext())
        pages.append(QFileInfo(it.next()).absoluteFilePath());
    return pages;
}

}  // namespace

TEST(InstalledHelp, EveryLinkLeadsToAPageAndTheContentsReachEveryPage)
{
    const QStringList pages = InstalledPages();
    // Without this check an empty folder would make the final loop pass without testing a page.
    ASSERT_FALSE(pages.isEmpty()) << "no help pages in " << InstalledFolder().toStdString();

    QSet<QString> reached;
    // A breadth-first walk from the contents page: each page taken from the queue adds the pages
    // it links to.
    std::deque<QString> waiting{QDir(InstalledFolder()).absoluteFilePath(HelpWindow::kContentsPage)};
    while (!waiting.empty()) {
        const QString page = waiting.front();
        waiting.pop_front();
        // A page can be queued many times before its turn. Skipping it here also ends cycles, such
        // as two pages that link to each other.
        if (reached.contains(page))
            continue;
        reached.insert(page);
        const QList<QUrl> links = LinksOf(page);
        EXPECT_FALSE(links.isEmpty()) << page.toStdString() << " leads nowhere";
        for (const QUrl& link : links) {
            ASSERT_TRUE(link.isLocalFile()) << page.toStdString() << ": " << link.toString().toStdString();
            EXPECT_TRUE(QFileInfo(link.toLocalFile()).isFile())
                << page.toStdString() << " links to the missing " << link.toLocalFile().toStdString();
            // Missing targets are reported above but not queued, so LinksOf doesn't fail on them a
            // second time.
            if (QFileInfo(link.toLocalFile()).isFile())
                waiting.push_back(QFileInfo(link.toLocalFile()).absoluteFilePath());
        }
    }
    for (const QString& page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString() << " cannot be reached from the contents";
}

TEST(InstalledHelp, EveryPageHasATitleAndAHeading)
{
    for (const QString& page : InstalledPages()) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The source text is kept as well, since the heading is searched for literally: an h1 tag
        // with attributes would not match.
        const QString html = QString::fromUtf8(file.readAll());
        QTextDocument document;
        document.setHtml(html);
        EXPECT_FALSE(document.metaInformation(QTextDocument::DocumentTitle).isEmpty()) << page.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>"))) << page.toStdString();
    }
}
