#pragma once
// The main window's commands as QActions (one per command id, texts from the command's string:
// "menu text\ntool tip", image bitmaps/<id>.png) and the menu bar and tool bar the language
// library describes (menus/<id>.xml, toolbars/<id>.xml).
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QMenuBar;
class QObject;
class QToolBar;
class LanguageLibrary;

class CommandActions {
public:
    CommandActions(QObject* owner, const LanguageLibrary* language);

    // The command's action, made on first use.
    QAction* Get(std::uint32_t command);
    // Null for a command never made.
    QAction* Find(std::uint32_t command) const;
    const QHash<std::uint32_t, QAction*>& All() const { return m_actions; }

private:
    QObject* m_owner;
    const LanguageLibrary* m_language;
    QHash<std::uint32_t, QAction*> m_actions;
};

namespace CommandBars {
// Fills the menu bar from the menu file; false when it is missing or does not read.
bool BuildMenuBar(const QString& menuFile, QMenuBar& bar, CommandActions& actions);
// Adds the control of a place element (<place id="1157"/>) at the bar's end.
using PlaceFactory = std::function<void(int controlId, QToolBar& bar)>;
// Fills the tool bar from the tool bar file; false when it is missing or does not read.
// Without a factory, places stay empty.
bool BuildToolBar(const QString& toolbarFile, QToolBar& bar, CommandActions& actions,
                  const PlaceFactory& makePlace = {});
}  // namespace CommandBars
