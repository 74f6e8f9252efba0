/*
 * Splits the 64-bit number from ConsoleFileVersion into two 32-bit words and builds the version
 * texts from their 16-bit halves. The other texts are literals, so Text needs no string table.
 */
#include "app/ProgramStrings.h"

#include "session/SensorStatePorts.h"

namespace {
QString Dotted()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ProgramStrings::FileVersionMS() >> 16)
        .arg(ProgramStrings::FileVersionMS() & 0xFFFFu)
        .arg(ProgramStrings::FileVersionLS() >> 16)
        .arg(ProgramStrings::FileVersionLS() & 0xFFFFu);
}
}  // namespace

std::uint32_t ProgramStrings::FileVersionMS()
{
    return static_cast<std::uint32_t>(ConsoleFileVersion() >> 32);
}

std::uint32_t ProgramStrings::FileVersionLS()
{
    return static_cast<std::uint32_t>(ConsoleFileVersion() & 0xFFFFFFFFu);
}

QString ProgramStrings::Text(int id)
{
    switch (id) {
    case kVersionLine:
        // Only three parts are shown here; the low half of the second word appears in the file
        // version line alone.
        return QStringLiteral("Lumerin Version : %1.%2.%3")
            .arg(FileVersionMS() >> 16).arg(FileVersionMS() & 0xFFFFu).arg(FileVersionLS() >> 16);
    case kFileVersionLine:
        return QStringLiteral("Lumerin File Version : %1").arg(Dotted());
    case kNoLanguage:
        return QStringLiteral("The console's language library (libLumerinENU.so) could not be loaded from the "
                              "program's folder. Please install the console again.");
    case kNoLanguageCaption:
        return QStringLiteral("Lumerin");
    default:
        return {};
    }
}
