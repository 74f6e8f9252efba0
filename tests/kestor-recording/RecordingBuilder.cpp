/*
 * Turns a RecordingLayout into the bytes of a recording file of the layout's version. Writer
 * gathers the bytes in memory through a FILE, so plain fields and the records' own diskIO
 * serialisers append to the same stream. buildRecording writes the parts in file order, asks
 * atLeast which fields the version has, notes the offsets of chosen fields in BuiltRecording, and
 * sets the total length last. With those offsets a caller can alter the finished bytes through
 * patchU32.
 */
#include "RecordingBuilder.h"

#include <Sarn/TextConversion.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace recordingfixture {

namespace {

bool atLeast(const RecordingLayout& s, unsigned major, unsigned minor) {
    return s.major > major || (s.major == major && s.minor >= minor);
}

// Gives RadioBand the override it needs to be created here and fills it from a layout band. The
// bandwidth is derived from the edges: 2400000 to 2500000 kHz gives 100000.
class FixtureRadioBand : public RadioBand {
public:
    explicit FixtureRadioBand(const Band& band) {
        leftKHz = band.leftKHz;
        rightKHz = band.rightKHz;
        resolutionLimit = 512;
        bandwidth = band.rightKHz - band.leftKHz;
        serialNumber[5] = 7;
    }
    MonitoredBand* beginMonitoring(SarnMonBandRequest*) override { return nullptr; }
};

class FixtureClassifier : public Classifier {
public:
    bool unload() override { return false; }
    bool load() override { return false; }
    bool setPeriod(unsigned) override { return false; }
    bool setOption(bool) override { return false; }
};

// Writes into memory through a FILE, so the records' serialisers can write too.
class Writer {
public:
    Writer() : file_(::open_memstream(&buffer_, &size_)) {
        if (file_ == nullptr)
            throw std::runtime_error("open_memstream failed");
    }
    // Closing comes before freeing because fclose still flushes into the buffer and may move it.
    // If the constructor throws, this destructor does not run.
    ~Writer() {
        if (file_ != nullptr)
            std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE* file() const { return file_; }
    // The flush is what brings size_ up to date. Since writing only appends, the size is also the
    // position of the next byte.
    std::size_t offset() {
        std::fflush(file_);
        return size_;
    }
    // An empty vector may have a null data pointer, so a count of zero never reaches fwrite.
    void bytes(const void* data, std::size_t count) {
        if (count != 0)
            std::fwrite(data, 1, count, file_);
    }
    // Splitting by shifts fixes the order as low byte first on any host: 0x1234 becomes 34 12. The
    // wider writers build on this one and put the low half first too.
    void u16(std::uint16_t v) {
        const std::uint8_t raw[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        bytes(raw, 2);
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    }
    // The prefix counts UTF-16 units, not bytes, and no terminator follows: "channels.xml" has 12
    // units and takes 4 + 24 = 28 bytes.
    void string(const std::u16string& text) {
        u32(static_cast<std::uint32_t>(text.size()));
        for (char16_t unit : text)
            u16(static_cast<std::uint16_t>(unit));
    }
    // Here the prefix is a byte count, unlike the unit count in string().
    void block(const std::string& contents) {
        u32(static_cast<std::uint32_t>(contents.size()));
        bytes(contents.data(), contents.size());
    }
    template <typename Record>
    void record(Record& r, const RecordingLayout& layout) {
        // Throwing stops the build at the record that failed, so no half-written recording is
        // returned.
        if (!r.diskIO(sarn::fileWrite, file_, layout.major, layout.minor))
            throw std::runtime_error("a record serialiser failed");
    }
    std::vector<std::uint8_t> take() {
        std::fflush(file_);
        return std::vector<std::uint8_t>(buffer_, buffer_ + size_);
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    // Must stay declared after buffer_ and size_. Members are initialised in declaration order, so
    // placed first, the values set by open_memstream would be overwritten by the two initialisers.
    std::FILE* file_;
};

// An absent name is a length of 0xFFFFFFFF with no bytes after it, which keeps it distinct from an
// empty name, whose length is 0.
void writeZoneName(Writer& w, const std::optional<std::string>& name) {
    if (!name) {
        w.u32(0xFFFFFFFF);
        return;
    }
    w.u32(static_cast<std::uint32_t>(name->size()));
    w.bytes(name->data(), name->size());
}

void writeRadioBands(Writer& w, const RecordingLayout& layout, const std::vector<Band>& bands) {
    w.u32(static_cast<std::uint32_t>(bands.size()));
    for (const Band& band : bands) {
        FixtureRadioBand radio(band);
        w.record(radio, layout);
    }
}

void writeSensorRecords(Writer& w, const RecordingLayout& layout) {
    SarnVSPConfigParams config;
    w.record(config, layout);

    WifiNICs nics;
    nics.channels = layout.wifiChannels;
    nics.nicCount = static_cast<std::uint32_t>(layout.nicVendors.size());
    for (std::size_t i = 0; i < layout.nicVendors.size(); ++i)
        nics.nics[i].vendor = layout.nicVendors[i];
    w.record(nics, layout);

    SensorStatus status;
    status.platformText = layout.platformText;
    status.hardwareVersion = 0x01020003;
    std::memcpy(status.mac, layout.sensorMac, sizeof status.mac);
    w.record(status, layout);
}

// Each section is key, length, state length, state, message count, then the messages as time,
// payload length and payload. The recorded section offset is that of the key, so the length field
// is 4 bytes further on.
void writeSections(Writer& w, BuiltRecording& built, const RecordingLayout& layout) {
    built.streamCountOffset = w.offset();
    w.u32(static_cast<std::uint32_t>(layout.sections.size()));
    for (const Section& section : layout.sections) {
        // The length covers what follows the length field itself. The first 8 bytes are the state
        // length and the message count, and each message adds 8 for its time and payload length.
        // In the sample, section 0x0200 has no state and payloads of 3 and 2 bytes: 8 + 11 + 10 =
        // 29.
        std::uint32_t length = 8 + static_cast<std::uint32_t>(section.state.size());
        for (const Message& message : section.messages)
            length += 8 + static_cast<std::uint32_t>(message.payload.size());
        built.sectionOffsets.push_back(w.offset());
        w.u32(section.key);
        w.u32(length);
        w.u32(static_cast<std::uint32_t>(section.state.size()));
        w.bytes(section.state.data(), section.state.size());
        w.u32(static_cast<std::uint32_t>(section.messages.size()));
        for (const Message& message : section.messages) {
            w.u32(message.time);
            w.u32(static_cast<std::uint32_t>(message.payload.size()));
            w.bytes(message.payload.data(), message.payload.size());
        }
    }
}

}  // namespace

// Overwrites four bytes, low byte first, without changing the size. An offset past the end throws
// std::out_of_range from at().
void BuiltRecording::patchU32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offset 10 follows the 6 signature bytes and two 16-bit version numbers. Call it again after
// adding or removing bytes, since the stored length is that of the whole file.
void BuiltRecording::fixLength() {
    patchU32(10, static_cast<std::uint32_t>(bytes.size()));
}

// The values are valid for any version, as buildRecording leaves out what an older one lacks. Bit
// 0 of sessionFlags is set, so masterRadioBands and channelMap are filled in but not written until
// a test clears that bit. One section has messages and no state, the other state and no messages.
RecordingLayout sampleLayout(unsigned major, unsigned minor) {
    RecordingLayout s;
    s.major = major;
    s.minor = minor;
    s.headerTag = 0x1122334455667788ull;
    s.zone = {18000, 1, -3600, std::string("Eastern Standard Time"), std::string("Eastern Daylight Time")};
    s.sessionFlags = 1;
    s.clientNames = {u"console-a", u"console-b"};
    s.masterRadioBands = {{2400000, 2500000}};
    s.channelMap = {{1, 2412000, 11000}, {6, 2437000, 11000}};
    s.wifiChannels = {1, 6, 11};
    s.nicVendors = {u"Vendor One"};
    s.platformText = u"sensor platform";
    const std::uint8_t mac[6] = {0x02, 0x00, 0x00, 0x12, 0x34, 0x56};
    std::memcpy(s.sensorMac, mac, sizeof mac);
    s.classifierNames = {u"Microwave Oven", u"Bluetooth"};
    s.radioBands = {{2400000, 2500000}, {5150000, 5850000}};
    s.monitoredBands = {{2400000, 2483500}, {5150000, 5350000}};
    s.settings = "<settings view=\"spectrum\"/>\n";
    s.configFiles = {{u"channels.xml", "<channels/>\n"}, {u"plans.xml", "<plans/>\n"}};
    s.sessionStart = 1700000000;
    s.recordStart = 1700000010;
    s.stop = 1700000070;
    s.sections = {
        {0x0200, {}, {{1700000011, {1, 2, 3}}, {1700000012, {4, 5}}}},
        {0x0FFFFFFF, {9, 8, 7, 6}, {}},
    };
    return s;
}

BuiltRecording buildRecording(const RecordingLayout& layout) {
    BuiltRecording built;
    Writer w;
    // Six bytes, because the five letters are followed by the literal's terminating zero.
    w.bytes("QRDv2", 6);
    w.u16(static_cast<std::uint16_t>(layout.major));
    w.u16(static_cast<std::uint16_t>(layout.minor));
    // Holds the place of the total length, which fixLength fills in once the size is known.
    w.u32(0);
    if (atLeast(layout, 1, 8))
        w.u64(layout.headerTag);
    // Below this version standardZoneNameOffset keeps its initial value, so a test that patches
    // the zone name needs a layout of 1.14 or later. clientCountOffset depends on 1.11 in the same
    // way.
    if (atLeast(layout, 1, 14)) {
        w.i32(layout.zone.secondsWest);
        w.i32(layout.zone.daylight);
        w.i32(layout.zone.daylightBias);
        built.standardZoneNameOffset = w.offset();
        writeZoneName(w, layout.zone.standardName);
        writeZoneName(w, layout.zone.daylightName);
    }
    if (atLeast(layout, 1, 11)) {
        w.u32(layout.sessionFlags);
        built.clientCountOffset = w.offset();
        w.u32(static_cast<std::uint32_t>(layout.clientNames.size()));
        for (std::size_t i = 0; i < layout.clientNames.size(); ++i) {
            VspClient client;
            // The first name in the layout becomes the master client.
            client.isMaster = i == 0 ? 1 : 0;
            sarn::detail::copyToFixed(client.address, std::size(client.address), u"10.0.0.2");
            client.port = static_cast<std::uint16_t>(40000 + i);
            sarn::detail::copyToFixed(client.name, std::size(client.name), layout.clientNames[i]);
            w.record(client, layout);
        }
        // These parts appear only when bit 0 is clear. A 1.11 layout then gets the channel map
        // alone; from 1.12 the band list comes before it.
        if ((layout.sessionFlags & 1) == 0) {
            if (atLeast(layout, 1, 12))
                writeRadioBands(w, layout, layout.masterRadioBands);
            ChannelMap map(layout.channelMap);
            w.record(map, layout);
        }
    }
    writeSensorRecords(w, layout);
    built.classifierCountOffset = w.offset();
    w.u32(static_cast<std::uint32_t>(layout.classifierNames.size()));
    for (std::size_t i = 0; i < layout.classifierNames.size(); ++i) {
        FixtureClassifier classifier;
        // Template ids start at 1, so the sample's "Bluetooth" gets 2.
        classifier.templateId = static_cast<std::uint32_t>(i + 1);
        classifier.name = layout.classifierNames[i];
        classifier.devices = {u"device"};
        w.record(classifier, layout);
    }
    writeRadioBands(w, layout, layout.radioBands);
    w.u32(static_cast<std::uint32_t>(layout.monitoredBands.size()));
    for (const Band& band : layout.monitoredBands) {
        MonitoredBand monitored;
        monitored.updateMs = band.updateMs;
        monitored.leftBandEdgeKHz = band.leftKHz;
        monitored.rightBandEdgeKHz = band.rightKHz;
        monitored.numPoints = 256;
        monitored.bandByte = 20;
        w.record(monitored, layout);
    }
    // Points at the length word of the settings block, not at its text.
    built.settingsOffset = w.offset();
    w.block(layout.settings);
    if (atLeast(layout, 1, 8)) {
        w.u32(static_cast<std::uint32_t>(layout.configFiles.size()));
        for (const ConfigFile& config : layout.configFiles) {
            w.string(config.name);
            w.block(config.contents);
        }
    }
    if (atLeast(layout, 1, 13))
        w.u32(layout.sessionStart);
    w.u32(layout.recordStart);
    w.u32(layout.stop);
    writeSections(w, built, layout);
    // The length is patched in the copied bytes, so take() has to come first.
    built.bytes = w.take();
    built.fixLength();
    return built;
}

// Replaces an existing file. A failed open leaves the stream in a failed state, so the check after
// the write catches that as well.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened gives an empty vector, not an exception, the same result as an
// empty file.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace recordingfixture
