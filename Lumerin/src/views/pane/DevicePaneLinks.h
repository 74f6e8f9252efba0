#pragma once
// What the device pane asks of the views it does not own, each set by whoever makes that view
// (empty while the view is closed): the channels view rates a device's alert level against its
// channel summaries, the map view takes a device to locate, the devices view shows a network's
// new category. GUI thread; a test that sets one resets it.

#include "texts/DeviceRow.h"

#include <Kestor/KestorDevices.h>

#include <QString>

#include <cstdint>
#include <functional>

struct DevicePaneLinks {
    // The channels view's GetDeviceAlertLevel (record, kind, transmitter index, alert text).
    std::function<int(const NetworkDevice&, DeviceKind, int, QString&)> deviceAlertLevel;
    // The map view's AddDevice (title, the device's unique id, transmitter index, its kind); the
    // pane calls it only while the map view is the active view.
    std::function<void(const QString&, std::uint64_t, int, DeviceKind)> addDeviceToMap;
    // The devices view's ApplyNetworkCategory.
    std::function<void(const Bss&, int)> applyNetworkCategory;

    static DevicePaneLinks& Installed()
    {
        static DevicePaneLinks links;
        return links;
    }
};
