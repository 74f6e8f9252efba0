/*
 * Splits a run of BER bytes into items and turns integer content into a 64-bit number. Next checks
 * header, then content, against the octets left and moves past the whole item, so repeated calls
 * walk siblings, and a new reader on an item goes one level down. Items point into the input
 * bytes, which must outlive them.
 */
#include "engine/BerReader.h"

#include "engine/SnmpTypes.h"

BerItem BerReader::Next() {
    std::size_t left = static_cast<std::size_t>(end_ - pos_);
    if (left < 2)
        ThrowSnmp(SnmpExceptions::MalformedData);
    BerItem item;
    item.tag = pos_[0];
    const std::uint8_t first = pos_[1];
    pos_ += 2;
    left -= 2;
    if (first < 0x80) {
        item.length = first;
    } else {
        // Definite long form of at most two octets; 0x80 alone reads as length 0.
        const std::size_t octets = first & 0x7Fu;
        if (octets > 2 || octets > left)
            ThrowSnmp(SnmpExceptions::MalformedData);
        for (std::size_t i = 0; i < octets; ++i)
            item.length = (item.length << 8) | pos_[i];
        pos_ += octets;
        left -= octets;
        item.shortLength = false;
    }
    if (item.length > left)
        ThrowSnmp(SnmpExceptions::MalformedData);
    item.content = pos_;
    pos_ += item.length;
    return item;
}

BerItem BerReader::Next(std::uint8_t tag) {
    BerItem item = Next();
    if (item.tag != tag)
        ThrowSnmp(SnmpExceptions::MalformedData);
    return item;
}

std::uint64_t DecodeInteger(const BerItem& item) {
    if (!snmp_tag::isInteger(item.tag) || item.length == 0)
        ThrowSnmp(SnmpExceptions::MalformedData);
    const std::uint8_t* p = item.content;
    std::size_t count = item.length;
    const std::size_t most = item.tag == snmp_tag::COUNTER64 ? 8 : 4;
    const bool negative = item.tag == snmp_tag::INTEGER && (p[0] & 0x80) != 0;
    // One octet over the limit passes only as a leading 0x00: 00 FF FF FF FF reads as 4294967295
    // in a 32-bit type.
    if (count > most) {
        if (count != most + 1 || p[0] != 0x00)
            ThrowSnmp(SnmpExceptions::MalformedData);
        ++p;
        --count;
    }
    // Starting from all ones extends the sign: the single INTEGER octet FE gives -2.
    std::uint64_t value = negative ? ~std::uint64_t{0} : 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) | p[i];
    return value;
}
