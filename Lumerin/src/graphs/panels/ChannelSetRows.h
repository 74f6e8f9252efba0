#pragma once
// The rows the channel-set editor builds in a control panel's grid, as the editor sees them:
// per band a category whose combo chooses the band's mode, and below it a first-channel and a
// last-channel drop-down row. The panel's grid supplies them; tests use plain records.

#include <QString>
#include <QStringList>

class ChannelSetRow {
public:
    virtual ~ChannelSetRow() = default;
};

// A band category: the band's name as its caption, the mode as its combo index.
class ChannelSetBandRow : public ChannelSetRow {
public:
    virtual QString GetCaption() const = 0;
    virtual int GetSelection() const = 0;
    // Stored; a combo the user already sees keeps showing its own choice.
    virtual void SetSelection(int selection) = 0;
    virtual void SetExpanded(bool expanded) = 0;
};

// A first- or last-channel row: a drop-down of channel names.
class ChannelSetChannelRow : public ChannelSetRow {
public:
    virtual QString GetValue() const = 0;
    virtual void SetValue(const QString& text) = 0;
    virtual QStringList GetEntries() const = 0;
    virtual void SetEntries(const QStringList& entries) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
};

// Where the editor adds its rows; the grid owns them from then on.
class ChannelSetGrid {
public:
    virtual ~ChannelSetGrid() = default;
    virtual ChannelSetBandRow& AddBandCategory(const QString& bandName, int selection, const QStringList& modes,
                                               unsigned id) = 0;
    virtual ChannelSetChannelRow& AddChannelRow(ChannelSetBandRow& category, int captionId, unsigned id) = 0;
};
