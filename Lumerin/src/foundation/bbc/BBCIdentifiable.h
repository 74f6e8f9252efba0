/*
 * Pairs an id with a name for derived definitions and hands both out by reference.
 */
#pragma once
// The base of every definition: its id and its display name.

#include "bbc/BBCChannelizationID.h"

#include <QString>

class BBCIdentifiable {
public:
    BBCIdentifiable() = default;
    BBCIdentifiable(const BBCChannelizationID& id, const QString& name) : m_id(id), m_name(name) {}
    BBCIdentifiable(const BBCIdentifiable& other) = default;
    BBCIdentifiable& operator=(const BBCIdentifiable& other) = default;
    virtual ~BBCIdentifiable() = default;

    const BBCChannelizationID& GetId() const { return m_id; }
    const QString& GetName() const { return m_name; }
    // The manager indexes a definition under the id text it has when added; changing the id
    // afterwards does not move that entry.
    void SetId(const BBCChannelizationID& id) { m_id = id; }
    void SetName(const QString& name) { m_name = name; }

private:
    BBCChannelizationID m_id;
    QString m_name;
};
