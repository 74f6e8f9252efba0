/*
 * Forwards the port's calls to the channels and devices views. The view is fetched on each call
 * that needs an open one, so views may open and close after the install: with no channels view,
 * HasChannel answers false and SelectChannel does nothing. The two text methods need no view
 * instance here.
 */
#include "views/ChannelViewsLink.h"

#include "channels/ui/CChannelsView.h"
#include "devices/ui/CDevicesView.h"
#include "ports/ChannelViewsPort.h"
#include "texts/DeviceNames.h"

namespace {

// The graph windows' look-ups, answered by whichever of the two views is open.
class ChannelViewsLink final : public ChannelViewsPort {
public:
    bool HasChannel(const BBCChannelizationID& channel) const override
    {
        const CChannelsView* view = CChannelsView::GetInstance();
        return view != nullptr && view->HasChannel(channel);
    }
    void SelectChannel(const BBCChannelizationID& channel) override
    {
        if (CChannelsView* view = CChannelsView::GetInstance())
            view->SelectChannel(channel);
    }
    void FilterByChannel(const BBCChannelizationID& channel) override
    {
        if (CDevicesView* view = CDevicesView::GetInstance())
            view->FilterByChannel(channel);
    }
    QString FormatBssName(const Bss& bss) const override
    {
        return views::FormatBssName(bss, DeviceTextSources::Current());
    }
    QString GetChannelDevicesText(const BBCChannelizationID& channel, std::int64_t time, int sortKind) override
    {
        return CDevicesView::GetChannelDevicesText(channel, time, sortKind);
    }
};

}  // namespace

void InstallChannelViewsLink()
{
    // Static, so the address given to the port stays valid after this function returns; a repeated
    // call installs the same object.
    static ChannelViewsLink port;
    ChannelViewsPort::Install(&port);
}
