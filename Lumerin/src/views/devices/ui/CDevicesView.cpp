#include "devices/ui/CDevicesView.h"

namespace {

CDevicesView* s_instance = nullptr;

}  // namespace

CDevicesView::CDevicesView(QWidget* parent) : CBaseView(parent)
{
    s_instance = this;
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
}

CDevicesView::~CDevicesView()
{
    m_registration = {};
    if (s_instance == this)
        s_instance = nullptr;
}

CDevicesView* CDevicesView::GetInstance()
{
    return s_instance;
}

void CDevicesView::FilterByChannel(const BBCChannelizationID& channel)
{
    (void)channel;
}

QString CDevicesView::GetChannelDevicesText(const BBCChannelizationID& channel, std::int64_t time, int sortKind)
{
    (void)channel;
    (void)time;
    (void)sortKind;
    return {};
}
