/*
 * Serialises a new recording's header front to back into one stdio stream, from the recording
 * source, its protocol session and files on disk. The order of the writes is the layout, so a
 * reader must follow the same sequence. The session may be null, and a single record it does not
 * supply is replaced by a default-constructed one, which keeps the later items in place. The
 * helpers report no errors themselves; writeRecordingHeader looks at the stream once at the end.
 * The stream must be seekable, because one count is patched after its entries are written.
 */
#include "recording/RecordingHeaderWriter.h"

#include "recording/RecordingFormat.h"
#include "support/KestorLog.h"

#include <Sarn/DiskIO.h>
#include <Sarn/DiskIOTransfer.h>
#include <Sarn/Sarn.h>
#include <Sarn/TextConversion.h>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace kestor::recording {

namespace {

constexpr unsigned MAJOR = CURRENT_MAJOR;
constexpr unsigned MINOR = CURRENT_MINOR;

// A block the reader refuses (more than its block limit) would make the whole recording
// unreadable.
constexpr std::uint64_t EMBEDDED_FILE_LIMIT = sarn::MAX_BLOCK_ITEMS;

// Releases what the protocol session handed out as new.
template <typename Record>
struct Released {
    // May be null, when there is no session or it had nothing to hand out. A copy of the holder
    // would release the same record twice.
    Record* record;
    ~Released() {
        if (record != nullptr)
            record->release();
    }
};

// The result of diskIO is not passed on; a failed stdio write still shows at the end, because the
// stream's error indicator stays set.
template <typename Record>
void writeRecord(std::FILE* file, Record& record) {
    record.diskIO(sarn::fileWrite, file, MAJOR, MINOR);
}

// A present name is its byte count and the bytes without a terminator: "CET" gives 3 and three
// bytes. An empty name gives 0, which stays distinct from an absent one.
void writeZoneName(sarn::DiskIOTransfer& t, const std::optional<std::string>& name) {
    if (!name) {
        std::uint32_t absent = ABSENT_ZONE_NAME;
        t.u32(absent);
        return;
    }
    auto count = static_cast<std::uint32_t>(name->size());
    t.u32(count);
    std::string bytes = *name;
    t.bytes(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
}

// A null-terminated list of records: the count, then each.
template <typename Record>
void writeList(std::FILE* file, Record** list) {
    // A null list is written as a count of 0, just like one whose first entry is the terminator.
    std::uint32_t count = 0;
    while (list != nullptr && list[count] != nullptr)
        ++count;
    sarn::DiskIOTransfer t(sarn::fileWrite, file, "recording header");
    t.u32(count);
    for (std::uint32_t i = 0; i < count; ++i)
        writeRecord(file, *list[i]);
}

// Writes the master flag and the clients; only a non-master goes on with a band list and a channel
// map, so a reader has to branch on the flag.
void writeClientsAndMasterBands(std::FILE* file, Sarn* sarn, bool master) {
    sarn::DiskIOTransfer t(sarn::fileWrite, file, "recording header");
    std::uint32_t flags = master ? 1 : 0;
    t.u32(flags);
    unsigned count = 0;
    VspClient* clients = sarn != nullptr ? sarn->getClients(&count) : nullptr;
    // Without an array the written count is 0 whatever the call left in count, so the loop below
    // never touches a null pointer.
    std::uint32_t written = clients != nullptr ? count : 0;
    t.u32(written);
    for (std::uint32_t i = 0; i < written; ++i)
        writeRecord(file, clients[i]);
    if (clients != nullptr)
        clients[0].release();  // the first entry frees the array
    if (master)
        return;
    writeList(file, sarn != nullptr ? sarn->getRadioBands(true) : nullptr);
    Released<ChannelMap> channels{sarn != nullptr ? sarn->getChannelList(0) : nullptr};
    ChannelMap empty;
    writeRecord(file, channels.record != nullptr ? *channels.record : empty);
}

void writeSensorRecords(std::FILE* file, Sarn* sarn) {
    SarnVSPConfigParams defaults;
    // Belongs to the session, so unlike the records below it is not wrapped in Released.
    SarnVSPConfigParams* params = sarn != nullptr ? sarn->getConfigParams() : nullptr;  // the session's own
    writeRecord(file, params != nullptr ? *params : defaults);
    {
        // The inner scope releases the NIC record before the sensor status is requested.
        Released<WifiNICs> nics{sarn != nullptr ? sarn->getWifiNICs() : nullptr};
        WifiNICs none;
        writeRecord(file, nics.record != nullptr ? *nics.record : none);
    }
    Released<SensorStatus> status{sarn != nullptr ? sarn->getSensorStatus() : nullptr};
    SensorStatus none;
    writeRecord(file, status.record != nullptr ? *status.record : none);
    writeList(file, sarn != nullptr ? sarn->getClassifiers() : nullptr);
    writeList(file, sarn != nullptr ? sarn->getRadioBands(false) : nullptr);
}

// With an item size of 1 the count is in bytes; RecordingInput::block reads the same form back.
void writeBlock(std::FILE* file, std::vector<std::uint8_t>& contents) {
    auto count = static_cast<std::uint32_t>(contents.size());
    dataIOFunc(sarn::fileWrite, file, contents, count, 1);
}

// "/etc/a/b.conf" gives "b.conf"; a path without a slash is returned whole.
std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void writeConfigFiles(std::FILE* file, const std::vector<std::string>& paths) {
    // The count goes first; it is patched once the files that could be read are known.
    const off_t countAt = ::ftello(file);
    sarn::DiskIOTransfer t(sarn::fileWrite, file, "recording header");
    std::uint32_t count = 0;
    t.u32(count);
    for (const std::string& path : paths) {
        bool tooLarge = false;
        std::optional<std::vector<std::uint8_t>> contents = readWholeFile(path, EMBEDDED_FILE_LIMIT, tooLarge);
        if (!contents) {
            if (tooLarge)
                kestorLog(LOG_LEVEL_INFO, "Spectrum config file too large to record (over %llu bytes), skipped: %s",
                          static_cast<unsigned long long>(EMBEDDED_FILE_LIMIT), path.c_str());
            else
                kestorLog(LOG_LEVEL_INFO, "Could not open spectrum config file: %s", path.c_str());
            // Nothing of this entry has been written yet, so a skipped file leaves no trace. Of
            // three paths with one unreadable, two entries follow and the count becomes 2.
            continue;
        }
        std::u16string name = sarn::detail::toU16(fileNameOf(path));
        stringIOFunc(sarn::fileWrite, file, name);
        writeBlock(file, *contents);
        ++count;
    }
    // With no entries the 0 already written is right; without a known position there is nowhere to
    // patch.
    if (count == 0 || countAt < 0)
        return;
    // The end is remembered so that the start times written next follow the last entry instead of
    // overwriting the first.
    const off_t end = ::ftello(file);
    ::fseeko(file, countAt, SEEK_SET);
    t.u32(count);
    ::fseeko(file, end, SEEK_SET);
}

}  // namespace

TimeZoneBlock currentTimeZone() {
    ::tzset();
    TimeZoneBlock zone;
    zone.secondsWest = static_cast<std::int32_t>(::timezone);
    zone.daylight = ::daylight;
    if (::tzname[0] != nullptr)
        zone.standardName = ::tzname[0];
    if (::tzname[1] != nullptr)
        zone.daylightName = ::tzname[1];
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    ::localtime_r(&now, &today);
    // The month stays 0, January. Noon keeps the date clear of clock changes around midnight, and
    // tm_isdst of -1 makes mktime work out whether daylight time applies.
    std::tm january{};
    january.tm_year = today.tm_year;
    january.tm_mday = 1;
    january.tm_hour = 12;
    january.tm_isdst = -1;
    std::tm july = january;
    july.tm_mon = 6;
    // Exactly one of the two dates must have daylight time, otherwise the bias stays 0. Either may
    // be the summer one, which covers the southern hemisphere. With offsets of 7200 in summer and
    // 3600 in winter the bias is -3600.
    if (std::mktime(&january) != -1 && std::mktime(&july) != -1 && (january.tm_isdst > 0) != (july.tm_isdst > 0)) {
        const std::tm& summer = january.tm_isdst > 0 ? january : july;
        const std::tm& winter = january.tm_isdst > 0 ? july : january;
        // West of UTC grows by the bias while daylight time runs (clocks forward: negative).
        zone.daylightBias = static_cast<std::int32_t>(-(summer.tm_gmtoff - winter.tm_gmtoff));
    }
    return zone;
}

// An empty file gives an empty vector, not nullopt, so it counts as read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::uint64_t limit, bool& tooLarge) {
    tooLarge = false;
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::vector<std::uint8_t> contents;
    std::uint8_t piece[65536];
    bool failed = false;
    for (;;) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        contents.insert(contents.end(), piece, piece + got);
        // Checked after each piece, so memory use stays within one piece of the limit however long
        // the file is. A file of exactly limit bytes passes.
        if (contents.size() > limit) {
            tooLarge = true;
            break;
        }
    }
    // close may change errno, and the caller is promised the value of the failed read.
    const int error = errno;
    ::close(fd);
    errno = error;
    if (failed || tooLarge)
        return std::nullopt;
    return contents;
}

// On any result but WRITTEN the stream holds a partial header, which the caller must not use.
HeaderResult writeRecordingHeader(std::FILE* file, RecordingSource& source, const HeaderInputs& inputs) {
    Sarn* sarn = source.protocolSession();
    {
        sarn::DiskIOTransfer t(sarn::fileWrite, file, "recording header");
        std::uint8_t magic[MAGIC_BYTES];
        // Copies six bytes: the five characters and the literal's terminating zero.
        std::copy(MAGIC, MAGIC + MAGIC_BYTES, magic);
        t.bytes(magic, sizeof magic);
        std::uint16_t major = MAJOR;
        std::uint16_t minor = MINOR;
        // Placeholder at LENGTH_OFFSET: 6 bytes of magic and two u16 versions put it at 10, the
        // tag at 14 and the time zone at 22.
        std::uint32_t length = 0;
        std::uint64_t tag = inputs.headerTag;
        t.u16(major);
        t.u16(minor);
        t.u32(length);
        t.u64(tag);
        TimeZoneBlock zone = currentTimeZone();
        t.i32(zone.secondsWest);
        t.i32(zone.daylight);
        t.i32(zone.daylightBias);
        writeZoneName(t, zone.standardName);
        writeZoneName(t, zone.daylightName);
    }
    writeClientsAndMasterBands(file, sarn, source.isMaster());
    writeSensorRecords(file, sarn);
    std::vector<::MonitoredBand*> bands = source.monitoredBands();
    {
        sarn::DiskIOTransfer t(sarn::fileWrite, file, "recording header");
        auto count = static_cast<std::uint32_t>(bands.size());
        t.u32(count);
    }
    for (::MonitoredBand* band : bands)
        writeRecord(file, *band);

    bool tooLarge = false;
    std::optional<std::vector<std::uint8_t>> settings = readWholeFile(inputs.settingsFile, EMBEDDED_FILE_LIMIT, tooLarge);
    if (!settings) {
        if (tooLarge)
            kestorLog(LOG_LEVEL_INFO, "Settings file too large to record (over %llu bytes): %s",
                      static_cast<unsigned long long>(EMBEDDED_FILE_LIMIT), inputs.settingsFile.c_str());
        else
            kestorLog(LOG_LEVEL_INFO, "Could not locate settings file: %s", inputs.settingsFile.c_str());
        // Unlike an unreadable configuration file, which is skipped, this ends the header.
        return HeaderResult::SETTINGS_FILE_FAILED;
    }
    writeBlock(file, *settings);
    writeConfigFiles(file, inputs.configFiles);

    sarn::DiskIOTransfer t(sarn::fileWrite, file, "recording header");
    std::int32_t sessionStart = source.sessionStartTime();
    std::int32_t recordStart = inputs.recordStart;
    t.i32(sessionStart);
    t.i32(recordStart);
    // ferror covers the writes of the helpers and earlier transfers; t.ok() speaks only for the
    // transfer of the two start times.
    return std::ferror(file) || !t.ok() ? HeaderResult::WRITE_FAILED : HeaderResult::WRITTEN;
}

}  // namespace kestor::recording
