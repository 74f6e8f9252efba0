/*
 * Turns an SnmpPdu into BER bytes and BER bytes into an SnmpPdu. Encoding runs back to front
 * through a BerWriter, so the write functions emit fields in the reverse of message order, and the
 * read functions take them in message order through nested BerReaders. Both sides choose a value's
 * form by its tag and must be changed together. The two entry points at the end turn allocation
 * failure into OutOfMemory, and decoding also marks the message as failed.
 */
#include "engine/SnmpCodec.h"

#include "engine/BerReader.h"
#include "engine/BerWriter.h"
#include "engine/SnmpOid.h"

#include <memory>
#include <new>
#include <string_view>
#include <utility>

// Text from DecodeOidContent is valid OID text by construction; checking it again would only
// cost time on every binding.
struct SnmpDecodedText {
    static void SetName(SnmpVarBind& binding, std::string&& name) { binding.name_ = std::move(name); }
    static void SetOid(SnmpVarBind& binding, std::string&& oid) {
        binding.SetValue(snmp_tag::OBJECT_IDENTIFIER, 0);
        binding.octets_ = std::move(oid);
    }
};

namespace {

using namespace snmp_tag;

// One work buffer per thread, made on first use: encoding allocates only its result.
std::uint8_t* WorkBuffer() {
    // The next encode on the same thread overwrites this buffer, so nothing may keep a pointer
    // into it; EncodeMessage copies its result out.
    thread_local std::unique_ptr<std::uint8_t[]> buffer;
    if (!buffer)
        buffer.reset(new std::uint8_t[SNMP_ENCODE_BUFFER_SIZE]);
    return buffer.get();
}

// Keeps the low 32 bits and reads them as signed: an INTEGER sent as 00 FF FF FF FF decodes to
// 4294967295 and becomes -1 here.
std::int32_t Low32(std::uint64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

void WriteValue(BerWriter& out, const SnmpVarBind& binding) {
    const std::uint8_t type = binding.type();
    if (type == INTEGER) {
        out.SignedInteger(type, Low32(binding.number()));
    } else if (isUnsigned32(type)) {
        out.UnsignedInteger(type, static_cast<std::uint32_t>(binding.number()));
    } else if (type == COUNTER64) {
        out.UnsignedInteger(type, binding.number());
    } else if (isOctetValue(type)) {
        out.OctetValue(type, binding.octets());
    } else if (isNullLike(type)) {
        // The zero length goes in before the tag, because the buffer fills backwards.
        out.Byte(0);
        out.Byte(type);
    } else if (type == IP_ADDRESS) {
        // Bytes keeps the order of the octets it is given, so only the fields around them are
        // written in reverse.
        out.Bytes(binding.address().data(), binding.address().size());
        out.Byte(static_cast<std::uint8_t>(binding.address().size()));
        out.Byte(type);
    } else if (type == OBJECT_IDENTIFIER) {
        out.Oid(binding.octets());
    } else if (type == BIT_STRING) {
        const std::size_t mark = out.size();
        out.Bytes(binding.octets().data(), binding.octets().size());
        // For a bit string the number is its length in bits: 13 bits leave 3 unused in the last
        // octet, and 16 leave 0, which the outer % 8 ensures. Written after the octets, this count
        // stands in front of them in the message.
        out.Byte(static_cast<std::uint8_t>((8 - binding.number() % 8) % 8));
        out.Header(type, mark);
    } else {
        ThrowSnmp(SnmpExceptions::MalformedData);
    }
}

void WriteVarBind(BerWriter& out, const SnmpVarBind& binding) {
    const std::size_t mark = out.size();
    // Value before name, so that the name comes first when the binding is read.
    WriteValue(out, binding);
    out.Oid(binding.name());
    out.Header(SEQUENCE, mark);
}

void WriteMessage(BerWriter& out, const SnmpPdu& message) {
    if (!isPdu(message.pduType))
        ThrowSnmp(SnmpExceptions::MalformedData);
    // The last binding is written first, which leaves the list in its original order in the
    // message.
    for (std::size_t i = message.varBinds.size(); i-- > 0;)
        WriteVarBind(out, message.varBinds[i]);
    // Mark 0 means the item covers all that is written so far. That holds here, and for the PDU
    // and the outer SEQUENCE below, because each one encloses everything after its header, so the
    // writer must start empty.
    out.Header(SEQUENCE, 0);
    if (message.pduType == TRAP_V1) {
        // A Trap keeps its time-stamp in the signed requestId; the cast restores values above
        // 2147483647, such as 3000000000, which is held as -1294967296.
        out.UnsignedInteger(TIME_TICKS, static_cast<std::uint32_t>(message.requestId));
        out.SignedInteger(INTEGER, message.errorIndex);
        out.SignedInteger(INTEGER, message.errorStatus);
        out.Bytes(message.agentAddress.data(), message.agentAddress.size());
        out.Byte(static_cast<std::uint8_t>(message.agentAddress.size()));
        out.Byte(IP_ADDRESS);
        out.Oid(message.enterprise);
    } else {
        out.SignedInteger(INTEGER, message.errorIndex);
        out.SignedInteger(INTEGER, message.errorStatus);
        out.SignedInteger(INTEGER, message.requestId);
    }
    out.Header(message.pduType, 0);
    out.OctetValue(OCTET_STRING, message.community);
    out.SignedInteger(INTEGER, message.version);
    out.Header(SEQUENCE, 0);
}

std::string_view Text(const BerItem& item) {
    return {reinterpret_cast<const char*>(item.content), item.length};
}

// Takes any integer tag, not just INTEGER, so the same helper reads a Trap's time-stamp, which
// WriteMessage sends as TIME_TICKS.
std::int32_t HeaderInteger(BerReader& in) { return Low32(DecodeInteger(in.Next())); }

SnmpIpAddress ReadIpAddress(const BerItem& item) {
    if (item.tag != IP_ADDRESS || item.length != 4)
        ThrowSnmp(SnmpExceptions::MalformedData);
    return {item.content[0], item.content[1], item.content[2], item.content[3]};
}

void ReadValue(const BerItem& value, SnmpVarBind& binding) {
    const std::uint8_t type = value.tag;
    if (type == INTEGER) {
        binding.SetInteger(Low32(DecodeInteger(value)));
    } else if (isUnsigned32(type)) {
        binding.SetUnsigned32(type, static_cast<std::uint32_t>(DecodeInteger(value)));
    } else if (type == COUNTER64) {
        binding.SetCounter64(DecodeInteger(value));
    } else if (isOctetValue(type)) {
        binding.SetOctetValue(type, Text(value));
    } else if (isNullLike(type)) {
        // The length must be the single octet 00; the long form 81 00 also means zero but is
        // refused.
        if (!value.shortLength || value.length != 0)
            ThrowSnmp(SnmpExceptions::MalformedData);
        binding.SetNullValue(type);
    } else if (type == IP_ADDRESS) {
        binding.SetIpAddress(ReadIpAddress(value));
    } else if (type == OBJECT_IDENTIFIER) {
        SnmpDecodedText::SetOid(binding, DecodeOidContent(value.content, value.length));
    } else if (type == BIT_STRING) {
        // The unused-bits octet says 0-7, and 0 when no octets follow.
        if (value.length == 0)
            ThrowSnmp(SnmpExceptions::MalformedData);
        const std::uint8_t unused = value.content[0];
        const std::size_t octets = value.length - 1;
        if (unused > 7 || (octets == 0 && unused != 0))
            ThrowSnmp(SnmpExceptions::MalformedData);
        // The leading unused-bits octet is cut off, and the rest is counted in bits: two octets
        // with 3 unused give 13.
        binding.SetBitString(Text(value).substr(1), octets * 8 - unused);
    } else {
        // Constructed or unknown tags never nest further.
        ThrowSnmp(SnmpExceptions::MalformedData);
    }
}

void ReadMessage(const std::uint8_t* bytes, std::size_t count, SnmpPdu& message) {
    BerReader input(bytes, count);
    const BerItem outer = input.Next(SEQUENCE);
    // Bytes after the outer SEQUENCE make the input malformed; the AtEnd checks below apply the
    // same rule at each inner level.
    if (!input.AtEnd())
        ThrowSnmp(SnmpExceptions::MalformedData);

    BerReader fields(outer);
    message.version = Low32(DecodeInteger(fields.Next(INTEGER)));
    message.community.assign(Text(fields.Next(OCTET_STRING)));
    const BerItem pdu = fields.Next();
    if (!fields.AtEnd() || !isPdu(pdu.tag))
        ThrowSnmp(SnmpExceptions::MalformedData);
    message.pduType = pdu.tag;

    BerReader body(pdu);
    // Both branches read in message order, the reverse of WriteMessage. A Trap's generic and
    // specific codes share errorStatus and errorIndex with the other PDU types.
    if (pdu.tag == TRAP_V1) {
        const BerItem enterprise = body.Next(OBJECT_IDENTIFIER);
        message.enterprise = DecodeOidContent(enterprise.content, enterprise.length);
        message.agentAddress = ReadIpAddress(body.Next());
        message.errorStatus = HeaderInteger(body);
        message.errorIndex = HeaderInteger(body);
        message.requestId = HeaderInteger(body);
    } else {
        message.requestId = HeaderInteger(body);
        message.errorStatus = HeaderInteger(body);
        message.errorIndex = HeaderInteger(body);
    }
    const BerItem list = body.Next(SEQUENCE);
    if (!body.AtEnd())
        ThrowSnmp(SnmpExceptions::MalformedData);

    BerReader bindings(list);
    while (!bindings.AtEnd()) {
        BerReader parts(bindings.Next(SEQUENCE));
        const BerItem name = parts.Next(OBJECT_IDENTIFIER);
        const BerItem value = parts.Next();
        if (!parts.AtEnd())
            ThrowSnmp(SnmpExceptions::MalformedData);
        SnmpVarBind binding;
        SnmpDecodedText::SetName(binding, DecodeOidContent(name.content, name.length));
        ReadValue(value, binding);
        // A binding joins the list only once its name and value have both been read, so a failure
        // later on leaves complete bindings behind.
        message.varBinds.push_back(std::move(binding));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeMessage(const SnmpPdu& message) {
    try {
        BerWriter out(WorkBuffer(), SNMP_ENCODE_BUFFER_SIZE);
        WriteMessage(out, message);
        // The message starts at data(), somewhere inside the work buffer, and runs to the buffer's
        // end.
        return std::vector<std::uint8_t>(out.data(), out.data() + out.size());
    } catch (const std::bad_alloc&) {
        ThrowSnmp(SnmpExceptions::OutOfMemory);
    }
}

void DecodeMessage(const std::uint8_t* bytes, std::size_t count, SnmpPdu& message) {
    // This test comes before the list is cleared, so a refused call leaves the earlier bindings in
    // place and changes only the flags.
    if (bytes == nullptr || count > SNMP_MAX_MESSAGE_SIZE) {
        message.flags = SnmpPdu::DECODE_FAILED;
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    }
    // ReadMessage appends to the list, so a reused message must be emptied first.
    message.varBinds.clear();
    message.flags = 0;
    try {
        ReadMessage(bytes, count, message);
    } catch (const SnmpException&) {
        message.flags = SnmpPdu::DECODE_FAILED;
        throw;
    } catch (const std::bad_alloc&) {
        message.flags = SnmpPdu::DECODE_FAILED;
        ThrowSnmp(SnmpExceptions::OutOfMemory);
    }
}
