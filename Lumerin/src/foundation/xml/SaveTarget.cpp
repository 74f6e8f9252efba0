#include "xml/SaveTarget.h"

#include "support/FileMove.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace savetarget {

namespace {
// As many links as the system itself follows before it gives up on a loop.
constexpr int kMostLinks = 40;
}  // namespace

std::optional<QString> Resolve(const QString& path, QString& refusal)
{
    namespace fs = std::filesystem;
    const uid_t user = geteuid();
    fs::path current = fs::path(path.toStdString());
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0) {
            if (link == 0)
                return path;  // a new file
            refusal = QStringLiteral("the name is a link to a file that does not exist, which is not written through");
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (link == 0)
                return path;
            if (!S_ISREG(info.st_mode) || info.st_uid != user) {
                refusal = QStringLiteral("the name is a link to a file that is not the user's own, which is not written through");
                return std::nullopt;
            }
            return QString::fromStdString(current.string());
        }
        if (info.st_uid != user) {
            refusal = QStringLiteral("the name is a link that is not the user's own, which is not written through");
            return std::nullopt;
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            refusal = QStringLiteral("the name is a link that cannot be read, which is not written through");
            return std::nullopt;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    refusal = QStringLiteral("the name is a link that leads through too many links, which is not written through");
    return std::nullopt;
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& reason, mode_t newFileMode)
{
    const std::optional<QString> target = Resolve(path, reason);
    if (!target)
        return false;
    const int error = fileops::WriteFileReplacing(target->toStdString(), bytes.constData(),
                                                  static_cast<std::size_t>(bytes.size()), newFileMode);
    if (error != 0)
        reason = QString::fromLocal8Bit(std::strerror(error));
    return error == 0;
}

}  // namespace savetarget
