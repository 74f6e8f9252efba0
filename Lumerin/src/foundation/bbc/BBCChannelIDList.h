#pragma once
// An ordered list of ids held by value. Append keeps duplicates; the "unique" operations keep
// the list free of them. The text forms parse first and ignore the result, so a text that does
// not parse acts as the empty id.

#include "bbc/BBCChannelizationID.h"

#include <QString>

#include <cstddef>
#include <vector>

class BBCChannelIDList {
public:
    using const_iterator = std::vector<BBCChannelizationID>::const_iterator;

    BBCChannelIDList() = default;
    BBCChannelIDList(const BBCChannelIDList& other) = default;
    BBCChannelIDList& operator=(const BBCChannelIDList& other) = default;
    virtual ~BBCChannelIDList() = default;

    void Append(const BBCChannelizationID& id) { m_ids.push_back(id); }
    // True when appended (no equal id was present).
    bool AddUnique(const BBCChannelizationID& id);
    bool AddUnique(const QString& text);
    bool AddUnique(const char16_t* text);
    // AddUnique of every id of other, in its order; true when at least one was appended.
    bool AddAll(const BBCChannelIDList& other);
    // Keeps the first of equal ids, in order, in time linear in the list's length.
    void RemoveDuplicates();
    // Removes every equal entry; true when one was removed.
    bool Remove(const BBCChannelizationID& id);
    bool Remove(const char16_t* text);
    bool Contains(const BBCChannelizationID& id) const;
    bool Contains(const char16_t* text) const;

    std::size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    void clear() { m_ids.clear(); }
    const BBCChannelizationID& operator[](std::size_t index) const { return m_ids[index]; }
    const_iterator begin() const { return m_ids.begin(); }
    const_iterator end() const { return m_ids.end(); }

    bool operator==(const BBCChannelIDList& other) const { return m_ids == other.m_ids; }

private:
    static BBCChannelizationID fromText(const char16_t* text);

    std::vector<BBCChannelizationID> m_ids;
};
