#pragma once
// One variable binding: an object identifier and a typed ASN.1 value.

#include "engine/SnmpTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

class SnmpVarBind {
public:
    SnmpVarBind() = default;
    // Throws MalformedData for invalid OID text.
    explicit SnmpVarBind(std::string_view name) { SetName(name); }

    // The object identifier as dotted text; validated when set (MalformedData).
    const std::string& name() const { return name_; }
    void SetName(std::string_view oid);

    // The ASN.1 tag of the value; 0 in a new binding.
    std::uint8_t type() const { return type_; }
    // Octets of 0x03, 0x04, 0x44, 0x45; the OID text of 0x06.
    const std::string& octets() const { return octets_; }
    const SnmpIpAddress& address() const { return address_; }
    // 32-bit types keep their value here (INTEGER sign-extended), Counter64 all 64 bits, a BIT
    // STRING its bit count.
    std::uint64_t number() const { return number_; }

    // Typed values: each sets the type and the value together.
    void SetInteger(std::int32_t value);
    // type is one of 0x41, 0x42, 0x43, 0x47; anything else throws InvalidArgument.
    void SetUnsigned32(std::uint8_t type, std::uint32_t value);
    void SetCounter64(std::uint64_t value);
    void SetIpAddress(const SnmpIpAddress& value);
    // type is one of 0x04, 0x44, 0x45; anything else throws InvalidArgument.
    void SetOctetValue(std::uint8_t type, std::string_view bytes);
    void SetOctetString(std::string_view bytes) { SetOctetValue(snmp_tag::OCTET_STRING, bytes); }
    // Throws MalformedData for invalid OID text.
    void SetOid(std::string_view oid);
    // bitCount must need exactly bytes.size() octets; else InvalidArgument.
    void SetBitString(std::string_view bytes, std::uint64_t bitCount);
    // NULL, noSuchObject, noSuchInstance or endOfMibView; anything else throws InvalidArgument.
    void SetNullValue(std::uint8_t type = snmp_tag::NULL_VALUE);

    // Replaces the octets and keeps the type; re-validated as OID text when the type is 0x06.
    void SetOctets(std::string_view bytes);

    // Typed reads; each throws WrongType on a binding of another type.
    std::int32_t AsInteger() const;                  // 0x02
    std::uint32_t AsUnsigned32() const;              // 0x41, 0x42, 0x43, 0x47
    std::uint64_t AsCounter64() const;               // 0x46
    const SnmpIpAddress& AsIpAddress() const;        // 0x40
    const std::string& AsText() const;               // 0x04, 0x06, 0x44, 0x45

    bool operator==(const SnmpVarBind&) const = default;

private:
    // The decoder fills in names and OID values it has just produced as valid text.
    friend struct SnmpDecodedText;
    void SetValue(std::uint8_t type, std::uint64_t number);

    std::string name_;
    std::uint8_t type_ = 0;
    std::string octets_;
    SnmpIpAddress address_{};
    std::uint64_t number_ = 0;
};
