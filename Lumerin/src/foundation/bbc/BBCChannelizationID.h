#pragma once
// The 16-byte identifier that names every band, channel, channel group and channel plan,
// with its canonical lower-case text kept beside it so that lookups by text and display need
// no formatting ("12345678-1234-5678-9012-123456789021").

#include <QString>
#include <QStringView>

#include <cstdint>

// The value in the layout of a GUID: on this little-endian platform its bytes are the
// id's little-endian byte form.
struct BBCGuid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};
static_assert(sizeof(BBCGuid) == 16, "an id is 16 bytes");

class BBCChannelizationID {
public:
    BBCChannelizationID();
    // Parsed from the text; a text that does not parse (or a null one) gives the empty id.
    explicit BBCChannelizationID(QStringView text);
    explicit BBCChannelizationID(const char16_t* text);
    explicit BBCChannelizationID(const BBCGuid& value);
    BBCChannelizationID(const BBCChannelizationID& other);
    BBCChannelizationID& operator=(const BBCChannelizationID& other);
    virtual ~BBCChannelizationID() = default;

    // The canonical text: "%08x-%04x-%04x-" then the eight bytes with a dash after the second.
    QString GetString() const { return m_text; }
    const QString& Text() const { return m_text; }
    const BBCGuid& Value() const { return m_value; }

    // Groups of 8, 4 and 4 hexadecimal digits each followed by "-", then eight 2-digit bytes
    // with a "-" after the second; either letter case; text after the last byte is ignored.
    // A group with anything but hexadecimal digits fails. On failure the id is unchanged.
    bool Parse(QStringView text);
    // Parse of a null-terminated text; false for null.
    bool SetFromString(const char16_t* text);

    bool IsEmpty() const;
    void Clear();

    bool operator==(const BBCChannelizationID& other) const;
    bool operator!=(const BBCChannelizationID& other) const { return !(*this == other); }

private:
    void rebuildText();

    BBCGuid m_value;
    QString m_text;
};
