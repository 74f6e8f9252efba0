/*
 * Hands whole byte arrays to the platform's replacing file write; WriteWhole runs Write and turns
 * its outcome into a bool and a readable reason.
 */
#include "xml/SaveTarget.h"

#include "platform/files/ReplaceFile.h"

namespace savetarget {

platform::WriteOutcome Write(const QString& path, const QByteArray& bytes, mode_t newFileMode, platform::LinkAtName link)
{
    return platform::WriteFileReplacing(path.toStdString(), bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                        {.newFileMode = newFileMode, .link = link});
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& reason, mode_t newFileMode,
                platform::LinkAtName link)
{
    const platform::WriteOutcome outcome = Write(path, bytes, newFileMode, link);
    // The system's words come in the locale's encoding, hence fromLocal8Bit; on success reason
    // keeps what it held.
    if (!outcome.ok())
        reason = QString::fromLocal8Bit(outcome.reason.c_str());
    return outcome.ok();
}

}  // namespace savetarget
