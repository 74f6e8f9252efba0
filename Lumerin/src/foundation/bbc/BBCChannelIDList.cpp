/*
 * Stores ids in a vector whose order is the order of adding. Text arguments are turned into ids
 * first, so the id overloads do the real work. AddUnique asks Contains, a linear search, before it
 * appends, and AddAll repeats that for each id of another list.
 */
#include "bbc/BBCChannelIDList.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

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
    // AddUnique stands left of the || so that it runs for each id; the other way round, the first
    // success would skip the rest.
    for (const BBCChannelizationID& id : ids)
        appended = AddUnique(id) || appended;
    return appended;
}

void BBCChannelIDList::RemoveDuplicates()
{
    // Ids are equal when their 16 value bytes are.
    std::unordered_set<std::string_view> seen;
    seen.reserve(m_ids.size());
    std::vector<BBCChannelizationID> kept;
    kept.reserve(m_ids.size());
    // The views in seen point into m_ids, so m_ids must not change before the loop ends. kept
    // holds copies, which the final move hands over.
    for (const BBCChannelizationID& id : m_ids) {
        const std::string_view bytes(reinterpret_cast<const char*>(&id.Value()), sizeof(BBCGuid));
        if (seen.insert(bytes).second)
            kept.push_back(id);
    }
    m_ids = std::move(kept);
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
