#pragma once
// Shared pieces of the alert tests: Xerces for the whole program, xmllint queries, and a group
// whose sensor type the test sets.

#include "alerts/CAlertSettings.h"
#include "common/SettingsGroupFiles.h"

#include <QByteArray>

#include <QString>
#include <QStringList>

#include <cstdint>

// The text xmllint --xpath prints for expression on file (trailing line feed dropped); empty
// when xmllint failed or found nothing.
QString XPath(const QString& file, const QString& expression);
// The names of the element children of the element at path, in document order.
QStringList ChildNames(const QString& file, const QString& path);

using testcommon::ReadGroup;
using testcommon::WriteGroup;

// A group whose switches follow `sensorType`.
struct AlertGroup {
    AlertGroup() { settings.SetSensorTypeSource([this] { return sensorType; }); }
    AlertGroup(const AlertGroup&) = delete;
    AlertGroup& operator=(const AlertGroup&) = delete;

    std::int32_t sensorType = CAlertSettings::kSensorTypeWifi;
    CAlertSettings settings;
};
