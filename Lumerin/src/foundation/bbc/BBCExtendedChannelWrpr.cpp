/*
 * Lets a caller treat a band and a channel alike. The setters search the manager and record the
 * result through one of the three name functions, which store kind, id, pointer and generation
 * together. The getters go through band() and channel(), which refresh the pointers first, and
 * then forward to whichever is set. Outside the name functions and refresh, exactly one of the two
 * pointers is non-null, so a getter that finds no band may use the channel without a test.
 */
#include "bbc/BBCExtendedChannelWrpr.h"

#include "bbc/BBCManager.h"

namespace {

constexpr std::int64_t kHighBandThresholdHz = 2'000'000'000;
constexpr std::int64_t kLowChannelResolutionHz = 46'875;
constexpr std::int64_t kHighChannelResolutionHz = 156'250;
constexpr unsigned kChannelUpdateInterval = 1000;

}  // namespace

BBCExtendedChannelWrpr::BBCExtendedChannelWrpr(const BBCManager& manager) : m_manager(&manager)
{
    nameFallback();
}

// The id is cleared as well, so no earlier subject can return after a reload.
void BBCExtendedChannelWrpr::nameFallback()
{
    m_kind = Kind::Fallback;
    m_id.Clear();
    m_band = &m_manager->GetFallbackBand();
    m_channel = nullptr;
    m_generation = m_manager->Generation();
}

void BBCExtendedChannelWrpr::nameBand(const BBCBand* band)
{
    m_kind = Kind::Band;
    m_id = band->GetId();
    m_band = band;
    m_channel = nullptr;
    m_generation = m_manager->Generation();
}

void BBCExtendedChannelWrpr::nameChannel(const BBCChannel* channel)
{
    m_kind = Kind::Channel;
    m_id = channel->GetId();
    m_band = nullptr;
    m_channel = channel;
    m_generation = m_manager->Generation();
}

// Renews the cached pointers when the generation shows that they may point to deleted definitions.
// Kind and id are left alone, so a channel missing after one reload shows the fallback band and
// can be found again after a later one.
void BBCExtendedChannelWrpr::refresh() const
{
    if (m_generation == m_manager->Generation())
        return;
    // The members written here are mutable, because the const getters trigger the refresh.
    m_generation = m_manager->Generation();
    m_band = nullptr;
    m_channel = nullptr;
    if (m_kind == Kind::Channel)
        m_channel = m_manager->GetChannel(m_id);
    else if (m_kind == Kind::Band)
        m_band = m_manager->GetBand(m_id);
    // The fallback band lives in the manager and survives every reload.
    if (!m_band && !m_channel)
        m_band = &m_manager->GetFallbackBand();
}

const BBCBand* BBCExtendedChannelWrpr::band() const
{
    refresh();
    return m_band;
}

const BBCChannel* BBCExtendedChannelWrpr::channel() const
{
    refresh();
    return m_channel;
}

QString BBCExtendedChannelWrpr::GetName() const
{
    // This call must come first: it refreshes both pointers, so a null band means that the channel
    // is set.
    if (const BBCBand* b = band())
        return b->GetName();
    return channel()->GetName();
}

QString BBCExtendedChannelWrpr::GetShortName() const
{
    if (const BBCBand* b = band())
        return b->GetName();
    return channel()->GetLeastName();
}

BBCChannelizationID BBCExtendedChannelWrpr::GetId() const
{
    if (const BBCBand* b = band())
        return b->GetId();
    return channel()->GetId();
}

BBCRFRange BBCExtendedChannelWrpr::GetRFRange() const
{
    if (const BBCBand* b = band())
        return b->GetRFRange();
    return channel()->GetRFRange();
}

bool BBCExtendedChannelWrpr::GetRuntimeId(std::int32_t& id) const
{
    if (const BBCBand* b = band())
        return b->GetRuntimeId(id);
    return channel()->GetRuntimeId(id);
}

bool BBCExtendedChannelWrpr::IsBand() const
{
    // Also true for the fallback band, which has no channel either.
    return channel() == nullptr;
}

unsigned BBCExtendedChannelWrpr::GetUpdateInterval() const
{
    if (const BBCBand* b = band())
        return b->GetUpdateInterval();
    return kChannelUpdateInterval;
}

std::int64_t BBCExtendedChannelWrpr::GetResolutionBandwidth() const
{
    if (const BBCBand* b = band())
        return b->GetResolutionBandwidth();
    // The centre decides, not the edges: a channel centred on 2 437 000 000 Hz gets 156 250, one
    // centred on 915 000 000 Hz gets 46 875, and exactly 2 GHz still counts as low.
    return channel()->GetRFRange().GetCenterFreq() <= kHighBandThresholdHz ? kLowChannelResolutionHz
                                                                           : kHighChannelResolutionHz;
}

bool BBCExtendedChannelWrpr::SetId(const BBCChannelizationID& id)
{
    if (const BBCChannel* c = m_manager->GetChannel(id)) {
        nameChannel(c);
        return true;
    }
    if (const BBCBand* b = m_manager->GetBand(id)) {
        nameBand(b);
        return true;
    }
    // A failed search does not keep the old subject; the handle moves to the fallback band.
    nameFallback();
    return false;
}

bool BBCExtendedChannelWrpr::SetIdFromText(const char16_t* text)
{
    // Null leaves the current subject in place, whereas a text that does not parse goes on to
    // SetId as the empty id.
    if (!text)
        return false;
    BBCChannelizationID id;
    id.SetFromString(text);
    return SetId(id);
}

bool BBCExtendedChannelWrpr::SetNearestChannel(std::int64_t frequency)
{
    if (const BBCChannel* c = m_manager->FindNearestMonitoredChannel(frequency)) {
        nameChannel(c);
        return true;
    }
    nameFallback();
    return false;
}

bool BBCExtendedChannelWrpr::SetByName(const QString& name)
{
    // Channels are asked first, so a channel hides a band of the same name.
    if (const BBCChannel* c = m_manager->GetMonitoredChannelByName(name)) {
        nameChannel(c);
        return true;
    }
    if (const BBCBand* b = m_manager->GetMonitoredBandByName(name)) {
        nameBand(b);
        return true;
    }
    nameFallback();
    return false;
}
