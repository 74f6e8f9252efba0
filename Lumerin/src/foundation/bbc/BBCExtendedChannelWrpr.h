#pragma once
// The subject of a graph window: one band or one channel of the manager, or the manager's
// fallback band when the one asked for cannot be found. It keeps the subject's kind and id
// beside the pointer: when the manager has reloaded its definitions since (a new set-up of
// monitoring), it looks the subject up again by id, and a subject that is gone becomes the
// fallback band.

#include "bbc/BBCChannelizationID.h"
#include "bbc/BBCRFRange.h"

#include <QString>

#include <cstdint>

class BBCBand;
class BBCChannel;
class BBCManager;

class BBCExtendedChannelWrpr {
public:
    // Names the manager's fallback band. The manager is borrowed and must outlive the handle.
    explicit BBCExtendedChannelWrpr(const BBCManager& manager);
    BBCExtendedChannelWrpr(const BBCExtendedChannelWrpr& other) = default;
    BBCExtendedChannelWrpr& operator=(const BBCExtendedChannelWrpr& other) = default;
    virtual ~BBCExtendedChannelWrpr() = default;

    QString GetName() const;
    // The band's name, or the channel's short name.
    QString GetShortName() const;
    BBCChannelizationID GetId() const;
    BBCRFRange GetRFRange() const;
    bool GetRuntimeId(std::int32_t& id) const;
    bool IsBand() const;
    // The band's interval; 1000 for a channel.
    unsigned GetUpdateInterval() const;
    // The band's resolution bandwidth; for a channel 46 875 Hz up to 2 GHz, 156 250 Hz above.
    std::int64_t GetResolutionBandwidth() const;

    // Each returns true when it found a definition, false when it fell back to the fallback band.
    // Any channel, else any band with the id.
    bool SetId(const BBCChannelizationID& id);
    // False for a null text; a text that does not parse is the empty id.
    bool SetIdFromText(const char16_t* text);
    // The monitored channel whose centre is nearest.
    bool SetNearestChannel(std::int64_t frequency);
    // The monitored channel of that exact name, else the monitored band.
    bool SetByName(const QString& name);

private:
    enum class Kind { Fallback, Band, Channel };

    void nameFallback();
    void nameBand(const BBCBand* band);
    void nameChannel(const BBCChannel* channel);
    // Looks the subject up again when the manager reloaded its definitions.
    void refresh() const;
    const BBCBand* band() const;
    const BBCChannel* channel() const;

    const BBCManager* m_manager;
    Kind m_kind = Kind::Fallback;
    BBCChannelizationID m_id;
    mutable const BBCBand* m_band = nullptr;
    mutable const BBCChannel* m_channel = nullptr;
    mutable std::uint64_t m_generation = 0;
};
