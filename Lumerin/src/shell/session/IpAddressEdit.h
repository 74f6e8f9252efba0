#pragma once
// A dotted IPv4 address entry: four fields of 0-255, or blank. A text that is not four numbers
// of 0-255 shows blank and reads back empty, so a bad stored address can never be cut into
// another host's address and connected to. Typing a dot moves to the next field and a pasted
// dotted address fills all four; a part above 255 is refused as it is typed or pasted.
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
    // Blank: not a whole address. Empty: not a digit in any field.
    bool IsBlank() const;
    bool IsEmpty() const;
    void Clear();

signals:
    void AddressEdited();

private:
    // Puts the dotted parts typed or pasted into a field where they belong.
    void spreadParts(std::size_t field, const QString& text);
    void focusField(std::size_t field);

    std::array<QLineEdit*, 4> m_fields{};
};
