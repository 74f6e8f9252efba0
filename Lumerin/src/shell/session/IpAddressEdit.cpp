#include "session/IpAddressEdit.h"

#include <QHBoxLayout>
#include <QValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace {
constexpr int kFieldWidthChars = 4;
constexpr int kLargestByte = 255;
constexpr int kDigitsPerPart = 3;
constexpr int kParts = 4;
// "255.255.255.255": the longest text a field holds for a moment, while a pasted address or a
// typed dot is spread over the fields.
constexpr int kLongestAddress = 15;

// One to three digits of 0-255.
bool IsByteText(const QString& text)
{
    if (text.isEmpty() || text.size() > kDigitsPerPart) {
        return false;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return text.toInt() <= kLargestByte;
}

// A field's text: one part of 0-255, or parts with dots between them that the field spreads
// over itself and the fields after it (a typed dot, a pasted address). A keystroke or a paste
// that would put a part above 255, or more parts than the fields after this one can take, is
// refused, where an integer validator only marks such a text as unfinished and keeps it.
class ByteValidator : public QValidator {
public:
    ByteValidator(int fieldIndex, QObject* parent) : QValidator(parent), m_fieldIndex(fieldIndex) {}
    State validate(QString& input, int& /*pos*/) const override
    {
        if (input.isEmpty()) {
            return Intermediate;
        }
        if (!input.contains(QLatin1Char('.'))) {
            return IsByteText(input) ? Acceptable : Invalid;
        }
        const QStringList parts = input.split(QLatin1Char('.'));
        // A whole address goes in from any field; otherwise the parts fill this field onwards.
        if (parts.size() != kParts && m_fieldIndex + parts.size() > kParts) {
            return Invalid;
        }
        // A dot needs a part before it: typed into an empty field it does nothing.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool lastMayBeEmpty = i + 1 == parts.size();
            if (parts[i].isEmpty() ? !lastMayBeEmpty : !IsByteText(parts[i])) {
                return Invalid;
            }
        }
        return Intermediate;
    }

private:
    int m_fieldIndex;
};
}  // namespace

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0) {
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        }
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("field%1").arg(i));
        field->setValidator(new ByteValidator(static_cast<int>(i), field));
        field->setMaxLength(kLongestAddress);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kFieldWidthChars + 8);
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (text.contains(QLatin1Char('.'))) {
                spreadParts(i, text);
            } else if (i + 1 < m_fields.size() && text.size() == kDigitsPerPart) {
                // A full field moves on to the next, as in the usual address control.
                focusField(i + 1);
            }
            emit AddressEdited();
        });
        m_fields[i] = field;
        layout->addWidget(field);
    }
    setFocusProxy(m_fields[0]);
}

void IpAddressEdit::spreadParts(std::size_t field, const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // The validator let through either a whole address or parts that fit from this field on.
    const std::size_t first = parts.size() == kParts ? 0 : field;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::size_t target = first + static_cast<std::size_t>(i);
        // The empty part after a typed dot leaves the next field's text for the user to type over.
        if (!parts[i].isEmpty() || target == field) {
            m_fields[target]->setText(parts[i]);
        }
    }
    focusField(first + static_cast<std::size_t>(parts.size()) - 1);
}

void IpAddressEdit::focusField(std::size_t field)
{
    m_fields[field]->setFocus();
    m_fields[field]->selectAll();
}

std::optional<std::array<int, 4>> IpAddressEdit::Parse(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != kParts) {
        return std::nullopt;
    }
    std::array<int, 4> bytes{};
    for (int i = 0; i < kParts; ++i) {
        if (!IsByteText(parts[i])) {
            return std::nullopt;
        }
        bytes[static_cast<std::size_t>(i)] = parts[i].toInt();
    }
    return bytes;
}

void IpAddressEdit::SetAddress(const QString& text)
{
    const auto bytes = Parse(text);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i]->setText(bytes ? QString::number((*bytes)[i]) : QString());
    }
}

QString IpAddressEdit::Address() const
{
    QStringList parts;
    for (const QLineEdit* field : m_fields) {
        if (!IsByteText(field->text())) {
            return {};
        }
        parts << QString::number(field->text().toInt());
    }
    return parts.join(QLatin1Char('.'));
}

bool IpAddressEdit::IsBlank() const
{
    return Address().isEmpty();
}

bool IpAddressEdit::IsEmpty() const
{
    for (const QLineEdit* field : m_fields) {
        if (!field->text().isEmpty()) {
            return false;
        }
    }
    return true;
}

void IpAddressEdit::Clear()
{
    for (QLineEdit* field : m_fields) {
        field->clear();
    }
}
