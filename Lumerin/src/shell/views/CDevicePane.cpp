/*
 * A header-less tree widget, given an object name for look-ups and styling.
 */
#include "views/CDevicePane.h"

CDevicePane::CDevicePane(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("DeviceTree"));
    setHeaderHidden(true);
}
