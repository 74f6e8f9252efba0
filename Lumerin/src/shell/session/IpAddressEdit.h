#pragma once
// A dotted IPv4 address entry: four fields of 0-255, or blank. A text that is not four numbers
// of 0-255 shows blank and reads back empty, so a bad stored address can never be cut into
// another host's address and connected to.
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    // "a.b.c.d" with each part 0-255; nullopt for anything else.
    static std::optional<std::array<int, 4>> Parse(const QString& text);

    // Fills the fields from the text; an empty or malformed text clears them.
    void SetAddress(const QString& text);
    // "a.b.c.d", or empty when any field is blank.
    QString Address() const;
    bool IsBlank() const;
    void Clear();

signals:
    void AddressEdited();

private:
    std::array<QLineEdit*, 4> m_fields{};
};
