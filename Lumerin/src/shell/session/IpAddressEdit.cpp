#include "session/IpAddressEdit.h"

#include <QHBoxLayout>
#include <QValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace {
constexpr int kFieldWidthChars = 4;
constexpr int kLargestByte = 255;

// One to three digits of 0-255.
bool IsByteText(const QString& text)
{
    if (text.isEmpty() || text.size() > 3) {
        return false;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return text.toInt() <= kLargestByte;
}

// A keystroke that would go above 255 is refused, where an integer validator only marks such a
// text as unfinished and leaves it in the field.
class ByteValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override
    {
        if (input.isEmpty()) {
            return Intermediate;
        }
        return IsByteText(input) ? Acceptable : Invalid;
    }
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
        field->setValidator(new ByteValidator(field));
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kFieldWidthChars + 8);
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            // A full field moves on to the next, as in the usual address control.
            if (i + 1 < m_fields.size() && text.size() == 3) {
                m_fields[i + 1]->setFocus();
                m_fields[i + 1]->selectAll();
            }
            emit AddressEdited();
        });
        m_fields[i] = field;
        layout->addWidget(field);
    }
    setFocusProxy(m_fields[0]);
}

std::optional<std::array<int, 4>> IpAddressEdit::Parse(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return std::nullopt;
    }
    std::array<int, 4> bytes{};
    for (int i = 0; i < 4; ++i) {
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
        bool ok = false;
        const int value = field->text().toInt(&ok);
        if (!ok || value < 0 || value > 255) {
            return {};
        }
        parts << QString::number(value);
    }
    return parts.join(QLatin1Char('.'));
}

bool IpAddressEdit::IsBlank() const
{
    return Address().isEmpty();
}

void IpAddressEdit::Clear()
{
    for (QLineEdit* field : m_fields) {
        field->clear();
    }
}
