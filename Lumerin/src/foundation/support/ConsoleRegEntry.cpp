/*
 * Keeps typed values in INI files through short-lived QSettings objects. The getters go through
 * ReadValue and the setters through WriteValue; both ask FileOf for the root's path, then take
 * g_fileLock, open the file and enter the sub-key's group. Numbers are parsed leniently from text,
 * while binary and string values must have the exact stored type. A failure at any step reaches
 * the caller as false or an empty optional.
 */
#include "support/ConsoleRegEntry.h"

#include "support/AppPaths.h"

#include <QSettings>
#include <QVariant>

#include <cstdlib>
#include <mutex>

namespace fs = std::filesystem;

namespace {

constexpr char kRegistryFileName[] = "Lumerin.ini";

// Entries share nothing of their own, but Qt shares one cache per file between QSettings
// objects: calls of this process take turns; other processes meet QSettings' lock file.
std::mutex g_fileLock;

QString FileName(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

std::optional<std::uint32_t> ParseDWord(const QVariant& value)
{
    // Byte arrays and lists can also convert to QString, so they are turned away by type first;
    // otherwise binary data that happens to hold digits would read as a number.
    if (value.typeId() == QMetaType::QByteArray || value.typeId() == QMetaType::QStringList ||
        !value.canConvert<QString>()) {
        return std::nullopt;
    }
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Both 64 and 0x40 give 64. A bare 0x, a negative number or one above 4294967295 leaves ok
    // false.
    const uint number = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                 : text.toUInt(&ok, 10);
    return ok ? std::optional<std::uint32_t>(number) : std::nullopt;
}

}  // namespace

BConsoleRegEntry_CU::BConsoleRegEntry_CU()
{
    // A plain entry starts with no root and no sub-key, and then every read comes back empty and
    // every write is refused.
    SetRoot(RegRoot::CurrentUser);
    SetSubKey(QString::fromLatin1(kConsoleRegistryKey));
}

fs::path BConsoleRegEntry::FileOf(RegRoot root)
{
    switch (root) {
    case RegRoot::CurrentUser: {
        const fs::path config = AppPaths::UserConfigFolder();
        return config.empty() ? fs::path() : config / "Lumerin" / kRegistryFileName;
    }
    case RegRoot::Installation: {
        const char* moved = std::getenv("LUMERIN_INSTALLATION_INI");
        // A relative path is ignored, since it would depend on the working directory; the program
        // folder's file is used then.
        if (moved != nullptr && moved[0] == '/') {
            return moved;
        }
        const fs::path program = AppPaths::RunningProgramFolder();
        return program.empty() ? fs::path() : program / kRegistryFileName;
    }
    case RegRoot::None:
        break;
    }
    return {};
}

namespace {

// One value of one key, read without creating anything.
std::optional<QVariant> ReadValue(RegRoot root, const QString& subKey, QAnyStringView name)
{
    if (root == RegRoot::None || subKey.isEmpty()) {
        return std::nullopt;
    }
    const fs::path file = BConsoleRegEntry::FileOf(root);
    std::error_code error;
    // The error_code overload keeps a missing or unreachable file from throwing; it just reads as
    // no value.
    if (file.empty() || !fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    // Declared before settings, so the lock is released only after the QSettings object is
    // destroyed, which may still touch the shared cache.
    std::lock_guard lock(g_fileLock);
    QSettings settings(FileName(file), QSettings::IniFormat);
    // A file that cannot be opened or parsed gives no values at all, not a partial set.
    if (settings.status() != QSettings::NoError) {
        return std::nullopt;
    }
    settings.beginGroup(subKey);
    QVariant value = settings.value(name);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value;
}

// A value stored with exactly the type T; any other reads as missing.
template <typename T>
std::optional<T> ReadAs(RegRoot root, const QString& subKey, QAnyStringView name)
{
    const auto stored = ReadValue(root, subKey, name);
    // No conversion is tried: plain text under a name asked for as QByteArray reads as missing.
    if (!stored || stored->typeId() != QMetaType::fromType<T>().id()) {
        return std::nullopt;
    }
    return stored->value<T>();
}

// One value written and synced; the installation's values are read-only at run time.
bool WriteValue(RegRoot root, const QString& subKey, QAnyStringView name, const QVariant& value)
{
    if (root != RegRoot::CurrentUser || subKey.isEmpty()) {
        return false;
    }
    const fs::path file = BConsoleRegEntry::FileOf(root);
    if (file.empty()) {
        return false;
    }
    std::lock_guard lock(g_fileLock);
    QSettings settings(FileName(file), QSettings::IniFormat);
    settings.beginGroup(subKey);
    settings.setValue(name, value);
    settings.endGroup();
    // Writes now rather than at destruction, so that status below can report a failed write to the
    // caller.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

bool BConsoleRegEntry::GetDWord(QAnyStringView name, std::uint32_t& value) const
{
    const auto stored = ReadValue(m_root, m_subKey, name);
    const auto number = stored ? ParseDWord(*stored) : std::nullopt;
    if (!number) {
        return false;
    }
    value = *number;
    return true;
}

bool BConsoleRegEntry::SetDWord(QAnyStringView name, std::uint32_t value) const
{
    // Stored as a plain unsigned number, which GetDWord reads back through its decimal branch.
    return WriteValue(m_root, m_subKey, name, QVariant::fromValue(static_cast<uint>(value)));
}

std::optional<QByteArray> BConsoleRegEntry::GetBinary(QAnyStringView name) const
{
    return ReadAs<QByteArray>(m_root, m_subKey, name);
}

bool BConsoleRegEntry::SetBinary(QAnyStringView name, const QByteArray& value) const
{
    return WriteValue(m_root, m_subKey, name, QVariant(value));
}

std::optional<QString> BConsoleRegEntry::GetString(QAnyStringView name) const
{
    return ReadAs<QString>(m_root, m_subKey, name);
}

bool BConsoleRegEntry::SetString(QAnyStringView name, const QString& value) const
{
    return WriteValue(m_root, m_subKey, name, QVariant(value));
}
