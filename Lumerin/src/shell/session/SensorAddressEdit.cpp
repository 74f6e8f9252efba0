/*
 * Joins the address fields and a port field into one entry. Loading splits the stored text with
 * SensorAddress, and reading back goes through IsComplete before the parts are joined again. User
 * edits in either part come out as the one AddressEdited signal, while SetAddress emits none,
 * since textEdited does not fire for setText.
 */
#include "session/SensorAddressEdit.h"

#include "session/IpAddressEdit.h"
#include "session/SensorAddress.h"
#include "ui/ShellPrompts.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kPortWidthChars = 6;
}  // namespace

SensorAddressEdit::SensorAddressEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_address = new IpAddressEdit(this);
    m_address->setObjectName(QStringLiteral("address"));
    layout->addWidget(m_address);
    layout->addWidget(new QLabel(QStringLiteral(":"), this));
    m_port = new QLineEdit(this);
    m_port->setObjectName(QStringLiteral("port"));
    m_port->setValidator(new QIntValidator(1, SensorAddress::kLargestPort, m_port));
    m_port->setMaxLength(5);
    m_port->setAlignment(Qt::AlignCenter);
    // Read once, when the widget is built.
    m_port->setPlaceholderText(QString::number(ConfiguredSensorPort()));
    m_port->setFixedWidth(m_port->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kPortWidthChars + 8);
    layout->addWidget(m_port);
    connect(m_address, &IpAddressEdit::AddressEdited, this, &SensorAddressEdit::AddressEdited);
    connect(m_port, &QLineEdit::textEdited, this, &SensorAddressEdit::AddressEdited);
    setFocusProxy(m_address);
}

void SensorAddressEdit::SetAddress(const QString& text)
{
    const std::optional<SensorAddress> address = SensorAddress::Parse(text);
    // Text that does not parse empties both parts, so nothing of the previous address remains.
    m_address->SetAddress(address ? address->host : QString());
    m_port->setText(address && address->port != 0 ? QString::number(address->port) : QString());
}

QString SensorAddressEdit::Address() const
{
    if (!IsComplete()) {
        return {};
    }
    return SensorAddress{m_address->Address(), static_cast<std::uint16_t>(m_port->text().toUInt())}.Text();
}

bool SensorAddressEdit::IsComplete() const
{
    // The validator lets "0" and an empty text through while they are being typed.
    const uint port = m_port->text().toUInt();
    return !m_address->IsBlank() && (m_port->text().isEmpty() || (port >= 1 && port <= SensorAddress::kLargestPort));
}

bool SensorAddressEdit::IsEmpty() const
{
    // Not the opposite of IsComplete: a half-typed address is neither empty nor complete.
    return m_address->IsEmpty() && m_port->text().isEmpty();
}

bool SensorAddressEdit::CheckComplete()
{
    if (IsComplete()) {
        return true;
    }
    ShellPrompts::AskString(kIncompleteMessage, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
    // The first part that needs the user: the address unless it is whole, else the port.
    if (m_address->IsBlank()) {
        // The focus proxy sends this to the first address field, whichever one is missing.
        m_address->setFocus();
    } else {
        m_port->setFocus();
        m_port->selectAll();
    }
    return false;
}
