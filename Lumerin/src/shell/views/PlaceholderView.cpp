/*
 * Builds a view that shows nothing but its title, and offers a channel-views port that forwards to
 * the channels and devices views. The title is cut from the view's document string before the
 * widgets are made, then serves as both window title and label text. The port looks up the open
 * view at call time and does nothing, or answers false, when there is none.
 */
#include "views/PlaceholderView.h"

#include "channels/ui/CChannelsView.h"
#include "devices/ui/CDevicesView.h"
#include "ports/ChannelViewsPort.h"
#include "support/StringTable.h"
#include "texts/DeviceNames.h"

#include <QLabel>
#include <QVBoxLayout>

QString PlaceholderView::DocumentStringItem(const QString& documentString, int index)
{
    const QStringList items = documentString.split(u'\n');
    // Empty items count: "A\n\nB" gives "A", "" and "B", so index 2 is "B" and index 3 yields an
    // empty string. The index must not be negative.
    return index < items.size() ? items[index] : QString();
}

PlaceholderView::PlaceholderView(int documentStringId, QWidget* parent)
    : CBaseView(parent), m_title(DocumentStringItem(StringTable::Instance().Text(documentStringId), 1))
{
    setWindowTitle(m_title);
    auto* label = new QLabel(m_title, this);
    label->setAlignment(Qt::AlignCenter);
    // Disabled just to draw the title greyed.
    label->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

namespace {

// The graph windows' look-ups, answered by whichever of the two views is open.
class PlaceholderChannelViews final : public ChannelViewsPort {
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

void InstallPlaceholderChannelViews()
{
    // Must outlive this call, as the port is handed its address.
    static PlaceholderChannelViews port;
    ChannelViewsPort::Install(&port);
}
