#pragma once
// What the graph windows ask of the devices and channels views, which live in a layer the
// graphs never include: whether the channels view shows a channel, selecting it there,
// filtering the devices list by it, and the devices' display texts. The views' layer installs
// the port; while none is installed a window finds no row and changes nothing.

#include "bbc/BBCChannelizationID.h"

#include <QString>

#include <cstdint>

class Bss;

class ChannelViewsPort {
public:
    virtual ~ChannelViewsPort() = default;

    // The channels view is open and has a row with data for the channel.
    virtual bool HasChannel(const BBCChannelizationID& channel) const = 0;
    // Selects the channel's row in the channels view and scrolls it into view.
    virtual void SelectChannel(const BBCChannelizationID& channel) = 0;
    // Filters the devices list by the band or channel.
    virtual void FilterByChannel(const BBCChannelizationID& channel) = 0;
    // The network's display name: its SSID, or, when it has none, " (" and its address ")".
    virtual QString FormatBssName(const Bss& bss) const = 0;
    // The devices heard on the channel at a time (seconds since 1970; 0 for the data shown now),
    // strongest first (sort kind 1) or busiest first (0); empty when the devices view is closed.
    virtual QString GetChannelDevicesText(const BBCChannelizationID& channel, std::int64_t time, int sortKind) = 0;

    // Borrowed; it must stay installed only while it lives (install null before deleting it).
    static void Install(ChannelViewsPort* port) { Slot() = port; }
    static ChannelViewsPort* Installed() { return Slot(); }

private:
    static ChannelViewsPort*& Slot()
    {
        static ChannelViewsPort* port = nullptr;
        return port;
    }
};
