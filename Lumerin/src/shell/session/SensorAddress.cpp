/*
 * Converts between the stored text of a sensor address and its host and port. Parse takes the port
 * off first and then has the rest checked as a dotted address; port 0 stands for no port given.
 */
#include "session/SensorAddress.h"

#include "session/IpAddressEdit.h"
#include "support/AppPaths.h"

#include <Sarn/SensorPort.h>

#include <algorithm>

std::optional<SensorAddress> SensorAddress::Parse(const QString& text)
{
    SensorAddress address;
    address.host = text.trimmed();
    if (const qsizetype colon = address.host.indexOf(QLatin1Char(':')); colon >= 0) {
        // Cut at the first colon, so a second one lands among the digits and fails the number
        // check.
        const QString digits = address.host.mid(colon + 1);
        bool isNumber = false;
        const uint port = digits.toUInt(&isNumber, 10);
        // Digits only: toUInt would take a sign or surrounding blanks as well.
        const bool plainDigits = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
        if (!isNumber || !plainDigits || port == 0 || port > SensorAddress::kLargestPort) {
            return std::nullopt;
        }
        address.port = static_cast<std::uint16_t>(port);
        address.host.truncate(colon);
    }
    if (!IpAddressEdit::Parse(address.host)) {
        return std::nullopt;
    }
    return address;
}

QString SensorAddress::Text() const
{
    return port == 0 ? host : QStringLiteral("%1:%2").arg(host).arg(port);
}

std::uint16_t ConfiguredSensorPort()
{
    return sarn::configuredSensorPort(AppPaths::RunningProgramFolder().c_str());
}
