/*
 * Points the XDG configuration and data variables at a fresh temporary folder while the object
 * lives, then puts the earlier values back. The environment belongs to the whole process, so
 * objects that overlap must end in reverse order of their creation.
 */
#pragma once
// A scratch folder in the build tree and a user configuration folder pointed at it, so the
// registry values of a test never touch the user's files.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

class ScratchFolders
{
public:
    ScratchFolders() : m_root(QStringLiteral(TEST_BINARY_DIR "/console-ui-XXXXXX"))
    {
        // The old values are copied before setenv can invalidate getenv's pointers. A variable
        // that was not set stays empty here, and the destructor unsets it again.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            if (const char* old = std::getenv(name))
                m_previous[Index(name)] = old;
        }
        QDir(m_root.path()).mkpath(QStringLiteral("config"));
        QDir(m_root.path()).mkpath(QStringLiteral("data"));
        ::setenv("XDG_CONFIG_HOME", Path("config").toUtf8().constData(), 1);
        ::setenv("XDG_DATA_HOME", Path("data").toUtf8().constData(), 1);
    }
    ~ScratchFolders()
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            if (m_previous[Index(name)])
                ::setenv(name, m_previous[Index(name)]->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;

    bool IsValid() const { return m_root.isValid(); }
    QString Path(const char* relative = nullptr) const
    {
        return relative == nullptr ? m_root.path() : m_root.filePath(QString::fromUtf8(relative));
    }
    QString RegistryFile() const { return Path("config/Lumerin/Lumerin.ini"); }

private:
    // The fifth character tells the two names apart: 'C' in XDG_CONFIG_HOME, 'D' in XDG_DATA_HOME.
    static int Index(const char* name) { return name[4] == 'C' ? 0 : 1; }

    // Deletes its folder when destroyed, which is after the destructor body has restored the
    // environment.
    QTemporaryDir m_root;
    std::optional<std::string> m_previous[2];
};
