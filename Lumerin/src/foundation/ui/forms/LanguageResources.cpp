/*
 * Builds resource paths below a language's root and holds the one set of resources the program
 * currently uses.
 */
#include "ui/forms/LanguageResources.h"

namespace {
LanguageResources& CurrentResources()
{
    // Starts with an empty root, so paths are empty until SetCurrent is called.
    static LanguageResources current;
    return current;
}
}  // namespace

LanguageResources::LanguageResources(QString root) : m_root(std::move(root)) {}

QString LanguageResources::PathOf(const QString& relative) const
{
    // With root "/demo", form 12 becomes ":/demo/forms/12.ui".
    return IsLoaded() ? QStringLiteral(":%1/%2").arg(m_root, relative) : QString();
}

QString LanguageResources::FormPath(int templateId) const
{
    return PathOf(QStringLiteral("forms/%1.ui").arg(templateId));
}

QString LanguageResources::MenuPath(int menuId) const
{
    return PathOf(QStringLiteral("menus/%1.xml").arg(menuId));
}

QString LanguageResources::ToolbarPath(int toolbarId) const
{
    return PathOf(QStringLiteral("toolbars/%1.xml").arg(toolbarId));
}

QString LanguageResources::BitmapPath(int bitmapId) const
{
    return PathOf(QStringLiteral("bitmaps/%1.png").arg(bitmapId));
}

QString LanguageResources::StringsPath() const
{
    return PathOf(QStringLiteral("strings.xml"));
}

const LanguageResources& LanguageResources::Current()
{
    return CurrentResources();
}

void LanguageResources::SetCurrent(const LanguageResources& resources)
{
    // Assigns into the shared object, so references obtained from Current earlier see the new root
    // too.
    CurrentResources() = resources;
}
