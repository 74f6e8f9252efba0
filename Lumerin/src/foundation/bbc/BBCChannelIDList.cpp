#include "bbc/BBCChannelIDList.h"

#include <algorithm>

BBCChannelizationID BBCChannelIDList::fromText(const char16_t* text)
{
    BBCChannelizationID id;
    id.SetFromString(text);
    return id;
}

bool BBCChannelIDList::AddUnique(const BBCChannelizationID& id)
{
    if (Contains(id))
        return false;
    m_ids.push_back(id);
    return true;
}

bool BBCChannelIDList::AddUnique(const QString& text)
{
    return AddUnique(BBCChannelizationID(QStringView(text)));
}

bool BBCChannelIDList::AddUnique(const char16_t* text)
{
    return AddUnique(fromText(text));
}

bool BBCChannelIDList::AddAll(const BBCChannelIDList& other)
{
    bool appended = false;
    // A copy, so that adding a list to itself reads a stable sequence.
    const std::vector<BBCChannelizationID> ids = other.m_ids;
    for (const BBCChannelizationID& id : ids)
        appended = AddUnique(id) || appended;
    return appended;
}

bool BBCChannelIDList::Remove(const BBCChannelizationID& id)
{
    return std::erase(m_ids, id) > 0;
}

bool BBCChannelIDList::Remove(const char16_t* text)
{
    return Remove(fromText(text));
}

bool BBCChannelIDList::Contains(const BBCChannelizationID& id) const
{
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

bool BBCChannelIDList::Contains(const char16_t* text) const
{
    return Contains(fromText(text));
}
