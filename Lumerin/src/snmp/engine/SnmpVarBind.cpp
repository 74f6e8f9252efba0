/*
 * Keeps a binding's type tag and its value in step. The typed setters check their input first and
 * then go through SetValue, which resets the whole value before the part that the type uses is
 * filled in. The typed readers check the tag before they return that part.
 */
#include "engine/SnmpVarBind.h"

#include "engine/SnmpOid.h"

void SnmpVarBind::SetName(std::string_view oid) {
    ValidateOidText(oid);
    name_.assign(oid);
}

// Clears the parts the new type does not use; the defaulted comparison covers every field, so
// leftovers would make equal values differ.
void SnmpVarBind::SetValue(std::uint8_t type, std::uint64_t number) {
    type_ = type;
    number_ = number;
    octets_.clear();
    address_ = {};
}

void SnmpVarBind::SetInteger(std::int32_t value) {
    // Sign-extended to 64 bits: -1 is stored as 0xFFFFFFFFFFFFFFFF.
    SetValue(snmp_tag::INTEGER, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

void SnmpVarBind::SetUnsigned32(std::uint8_t type, std::uint32_t value) {
    if (!snmp_tag::isUnsigned32(type))
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    SetValue(type, value);
}

void SnmpVarBind::SetCounter64(std::uint64_t value) { SetValue(snmp_tag::COUNTER64, value); }

void SnmpVarBind::SetIpAddress(const SnmpIpAddress& value) {
    SetValue(snmp_tag::IP_ADDRESS, 0);
    address_ = value;
}

void SnmpVarBind::SetOctetValue(std::uint8_t type, std::string_view bytes) {
    if (!snmp_tag::isOctetValue(type))
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    // Copied before SetValue clears octets_, since bytes may be a view of this binding's own
    // octets; a failed allocation also leaves the old value whole.
    std::string copy(bytes);
    SetValue(type, 0);
    octets_ = std::move(copy);
}

void SnmpVarBind::SetOid(std::string_view oid) {
    ValidateOidText(oid);
    std::string copy(oid);
    SetValue(snmp_tag::OBJECT_IDENTIFIER, 0);
    octets_ = std::move(copy);
}

void SnmpVarBind::SetBitString(std::string_view bytes, std::uint64_t bitCount) {
    // The unused-bits octet can only say 0 to 7, so the count must end in the last octet.
    const std::uint64_t octets = bytes.size();
    // Two octets take 9 to 16 bits: 8 would fit in one, 17 would need three. Zero octets are
    // handled apart because octets - 1 would wrap.
    const bool fits = octets == 0 ? bitCount == 0 : bitCount > (octets - 1) * 8 && bitCount <= octets * 8;
    if (!fits)
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    std::string copy(bytes);
    SetValue(snmp_tag::BIT_STRING, bitCount);
    octets_ = std::move(copy);
}

void SnmpVarBind::SetNullValue(std::uint8_t type) {
    if (!snmp_tag::isNullLike(type))
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    SetValue(type, 0);
}

void SnmpVarBind::SetOctets(std::string_view bytes) {
    if (type_ == snmp_tag::OBJECT_IDENTIFIER)
        ValidateOidText(bytes);
    octets_.assign(bytes);
}

std::int32_t SnmpVarBind::AsInteger() const {
    if (type_ != snmp_tag::INTEGER)
        ThrowSnmp(SnmpExceptions::WrongType);
    // The low 32 bits restore the sign: 0xFFFFFFFFFFFFFFFF becomes 0xFFFFFFFF and then -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number_));
}

std::uint32_t SnmpVarBind::AsUnsigned32() const {
    if (!snmp_tag::isUnsigned32(type_))
        ThrowSnmp(SnmpExceptions::WrongType);
    return static_cast<std::uint32_t>(number_);
}

std::uint64_t SnmpVarBind::AsCounter64() const {
    if (type_ != snmp_tag::COUNTER64)
        ThrowSnmp(SnmpExceptions::WrongType);
    return number_;
}

const SnmpIpAddress& SnmpVarBind::AsIpAddress() const {
    if (type_ != snmp_tag::IP_ADDRESS)
        ThrowSnmp(SnmpExceptions::WrongType);
    return address_;
}

const std::string& SnmpVarBind::AsText() const {
    // A BIT STRING throws here, as its octets mean little without the bit count in number().
    if (type_ != snmp_tag::OBJECT_IDENTIFIER && !snmp_tag::isOctetValue(type_))
        ThrowSnmp(SnmpExceptions::WrongType);
    return octets_;
}
