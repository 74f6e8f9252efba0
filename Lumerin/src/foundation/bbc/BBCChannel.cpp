/*
 * Stores a channel's range, its short name and its link to the previous channel, and guards the
 * session number with a flag so that any value, 0 included, can be a real number.
 */
#include "bbc/BBCChannel.h"

BBCChannel::BBCChannel(const QString& idText, const QString& name, const QString& leastName, std::int64_t startHz,
                       std::int64_t endHz, const std::optional<QString>& previousIdText)
    : BBCIdentifiable(BBCChannelizationID(QStringView(idText)), name), m_leastName(leastName)
{
    m_range.SetStartEnd(startHz, endHz);
    if (previousIdText)
        m_previousId.Parse(*previousIdText);
}

bool BBCChannel::GetRuntimeId(std::int32_t& id) const
{
    if (!m_hasRuntimeId)
        return false;
    id = m_runtimeId;
    return true;
}

void BBCChannel::SetRuntimeId(std::int32_t id)
{
    m_runtimeId = id;
    m_hasRuntimeId = true;
}

bool BBCChannel::IsPreviousChannel(const BBCChannelizationID& id) const
{
    // The empty check comes first so that a channel without a predecessor matches no id, not even
    // an empty one.
    return !m_previousId.IsEmpty() && m_previousId == id;
}
