#pragma once
// Where the current language's files lie in Qt's resource system. The language library's tree
// (see LumerinLanguage.h) is registered under a root of its own load; whoever loads it (the
// shell at start-up, a test) makes that root current, and every layer finds forms, menus, tool
// bars and bitmaps through it.
#include <QString>

class LanguageResources {
public:
    // No language: IsLoaded is false and every path is empty.
    LanguageResources() = default;
    explicit LanguageResources(QString root);

    bool IsLoaded() const { return !m_root.isEmpty(); }
    const QString& Root() const { return m_root; }

    // Resource paths of the tree's files by id.
    QString FormPath(int templateId) const;
    QString MenuPath(int menuId) const;
    QString ToolbarPath(int toolbarId) const;
    QString BitmapPath(int bitmapId) const;
    QString StringsPath() const;

    // The language the program runs with; not loaded before start-up sets it. GUI thread.
    static const LanguageResources& Current();
    static void SetCurrent(const LanguageResources& resources);

private:
    QString PathOf(const QString& relative) const;

    QString m_root;
};
