#pragma once
// The English language library's resource tree for tests of the layers below the shell, which
// do not load the library itself: the build's LumerinENU.rcc registered under a root of its
// own and made the current language while the object lives. The area depends on LumerinENU.
#include "ui/forms/LanguageResources.h"

#include <QResource>
#include <QString>

class EnglishLanguageTree {
public:
    EnglishLanguageTree() : m_registered(QResource::registerResource(Path(), Root()))
    {
        if (m_registered) {
            LanguageResources::SetCurrent(LanguageResources(Root()));
        }
    }
    ~EnglishLanguageTree()
    {
        if (m_registered) {
            LanguageResources::SetCurrent(LanguageResources());
            QResource::unregisterResource(Path(), Root());
        }
    }
    EnglishLanguageTree(const EnglishLanguageTree&) = delete;
    EnglishLanguageTree& operator=(const EnglishLanguageTree&) = delete;

    bool IsLoaded() const { return m_registered; }

private:
    static QString Path() { return QStringLiteral(TEST_BINARY_DIR "/Lumerin/res/LumerinENU.rcc"); }
    static QString Root() { return QStringLiteral("/lumerin-test-language"); }

    bool m_registered;
};
