/*
 * Builds the menu bar and the tool bar by streaming through an XML file and turning its elements
 * into actions, submenus and separators. Both builders open the file, check the root element, walk
 * its children and let Finish settle the result. Command ids go through CommandActions::Get, so a
 * command named in both bars shares one QAction. Entries are added while reading, so a file that
 * fails midway leaves the earlier ones in place.
 */
#include "language/CommandBars.h"

#include "language/LanguageLibrary.h"
#include "support/StringTable.h"
#include "support/Trace.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QXmlStreamReader>

namespace {

// A missing or non-numeric attribute gives 0, because toUInt returns 0 on failure.
std::uint32_t CommandOf(const QXmlStreamReader& reader, const QString& attribute = QStringLiteral("command"))
{
    return reader.attributes().value(attribute).toUInt();
}

bool Open(const QString& path, QFile& file)
{
    file.setFileName(path);
    if (file.open(QIODevice::ReadOnly)) {
        return true;
    }
    BTraceLog(true, kTraceApplication).Trace("Command bar file %s is missing.\n", path.toUtf8().constData());
    return false;
}

// readNextStartElement returns false at an element's end and on a parse error alike, so the
// reading loops stop the same way for both; this check tells them apart.
bool Finish(const QXmlStreamReader& reader, const QString& path)
{
    if (!reader.hasError()) {
        return true;
    }
    BTraceLog(true, kTraceApplication)
        .Trace("Command bar file %s does not read (line %lld): %s\n", path.toUtf8().constData(),
               static_cast<long long>(reader.lineNumber()), reader.errorString().toUtf8().constData());
    return false;
}

QString PopupTitle(const QXmlStreamReader& reader)
{
    return StringTable::Instance().Text(static_cast<int>(CommandOf(reader, QStringLiteral("text"))));
}

// The entries of the popup the reader stands in, up to its end; a popup inside is a submenu.
void ReadPopup(QXmlStreamReader& reader, QMenu& menu, CommandActions& actions)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == u"item") {
            menu.addAction(actions.Get(CommandOf(reader)));
        } else if (reader.name() == u"separator") {
            menu.addSeparator();
        } else if (reader.name() == u"popup") {
            ReadPopup(reader, *menu.addMenu(PopupTitle(reader)), actions);
            // The nested call has already read up to the submenu's end tag. Skipping here as well
            // would swallow the rest of the parent popup.
            continue;
        }
        // Moves past the entry's own end tag; otherwise the next readNextStartElement would meet
        // it, return false and end the popup early.
        reader.skipCurrentElement();
    }
}

}  // namespace

// The hash holds plain pointers to actions parented to the owner, so they must not be used once a
// non-null owner has been destroyed.
CommandActions::CommandActions(QObject* owner, const LanguageLibrary* language) : m_owner(owner), m_language(language)
{
}

QAction* CommandActions::Get(std::uint32_t command)
{
    if (QAction* existing = Find(command)) {
        return existing;
    }
    const QString text = StringTable::Instance().Text(static_cast<int>(command));
    // Only the first line break splits: "Open\nOpen a file" gives the text "Open" and the tip
    // "Open a file". Without a break the whole string is the text and no tip is set.
    const qsizetype lineBreak = text.indexOf(u'\n');
    auto* action = new QAction(lineBreak < 0 ? text : text.left(lineBreak), m_owner);
    action->setObjectName(QStringLiteral("command%1").arg(command));
    action->setData(command);
    if (lineBreak >= 0) {
        action->setToolTip(text.mid(lineBreak + 1));
        action->setStatusTip(text.mid(lineBreak + 1));
    }
    if (m_language != nullptr) {
        const QString image = m_language->BitmapPath(static_cast<int>(command));
        if (QFile::exists(image)) {
            action->setIcon(QIcon(image));
        }
    }
    m_actions.insert(command, action);
    return action;
}

QAction* CommandActions::Find(std::uint32_t command) const
{
    return m_actions.value(command, nullptr);
}

bool CommandBars::BuildMenuBar(const QString& menuFile, QMenuBar& bar, CommandActions& actions)
{
    QFile file;
    if (!Open(menuFile, file)) {
        return false;
    }
    QXmlStreamReader reader(&file);
    if (reader.readNextStartElement() && reader.name() == u"menu") {
        while (reader.readNextStartElement()) {
            if (reader.name() != u"popup") {
                reader.skipCurrentElement();
                continue;
            }
            QMenu* menu = bar.addMenu(PopupTitle(reader));
            ReadPopup(reader, *menu, actions);
        }
    } else if (!reader.hasError()) {
        // Turns a well-formed file with the wrong root into a reader error, so that Finish traces
        // it and returns false. An earlier parse error keeps its own message.
        reader.raiseError(QStringLiteral("not a menu"));
    }
    return Finish(reader, menuFile);
}

bool CommandBars::BuildToolBar(const QString& toolbarFile, QToolBar& bar, CommandActions& actions,
                               const PlaceFactory& makePlace)
{
    QFile file;
    if (!Open(toolbarFile, file)) {
        return false;
    }
    QXmlStreamReader reader(&file);
    if (reader.readNextStartElement() && reader.name() == u"toolbar") {
        while (reader.readNextStartElement()) {
            if (reader.name() == u"button") {
                bar.addAction(actions.Get(CommandOf(reader)));
            } else if (reader.name() == u"separator") {
                bar.addSeparator();
            } else if (reader.name() == u"place" && makePlace) {
                // Called as the element is reached, so a control appended to the bar lands between
                // its neighbours in file order.
                makePlace(static_cast<int>(CommandOf(reader, QStringLiteral("id"))), bar);
            }
            reader.skipCurrentElement();
        }
    } else if (!reader.hasError()) {
        reader.raiseError(QStringLiteral("not a tool bar"));
    }
    return Finish(reader, toolbarFile);
}
