/*
 * Writes the sensor information as one labelled UTF-16 text. buildText takes the sensor's status
 * once and then runs the append functions, which add their sections to the end of text_, so the
 * order of the calls is the order of the text; getText copies the result out afterwards. Status,
 * clients, radio bands and the loaded state of classifiers come from sarn_; Wi-Fi, channel and
 * classifier data come from session_. Either may be null: its sections then show zeros, just a
 * heading or nothing. buildText does not clear text_, so call it once per object.
 */
#include "session/SensorInfo.h"

#include "bands/BandList.h"
#include "session/KestorStrings.h"
#include "support/TextFormat.h"

#include <Sarn/OwnClient.h>
#include <Sarn/TextConversion.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace kestor {

namespace {

using sarn::detail::toUtf8;
using sarn::detail::u16len;

constexpr char16_t CRLF[] = u"\r\n";
constexpr char16_t TAB[] = u"\t";
// Both field breaks end the line before them and indent the next, so a field carries no CRLF of
// its own and the last field of a record has to add one.
constexpr char16_t RADIO_FIELD_BREAK[] = u"\r\n\t\t";
constexpr char16_t CLASSIFIER_FIELD_BREAK[] = u"\r\n\t";

// Labels of the text in the language library.
enum SensorInfoString : unsigned {
    STR_TRUE = 2044,
    STR_FALSE = 2045,
    STR_YES = 2046,
    STR_NO = 2047,
    STR_SENSOR_ID = 2048,
    STR_IP_ADDRESS = 2049,
    STR_PORT = 2050,
    STR_NEGOTIATED_VERSION = 2051,
    STR_HARDWARE_VERSION = 2052,
    STR_APP_VERSION = 2053,
    STR_UPTIME = 2054,
    // The texts with placeholders serve as format strings, so in every language their placeholders
    // must keep the number, order and types of the arguments passed below.
    STR_UPTIME_PARTS = 2055,  // "%d Days: %d Hours: %d Minutes: %d Seconds"
    STR_PLATFORM_INFO = 2056,
    STR_VESK_VERSION = 2057,
    STR_DRIVER_VERSION = 2058,
    STR_DEBUG_MODE = 2059,
    STR_FAILURE_COUNT = 2060,
    STR_RADIO_DATA = 2061,
    STR_RADIO_BAND = 2062,
    STR_SERIAL_NUMBER = 2063,
    STR_RADIO_VERSION = 2064,
    STR_RADIO_TYPE = 2065,
    STR_PCB_VERSION = 2066,
    STR_BOM_VERSION = 2067,
    STR_CALIBRATION_FORMAT = 2068,
    STR_CALIBRATION_DATE = 2069,
    STR_SUPPORTED_BANDS = 2070,
    // The ids 2071 to 2077 in between are the band names used by STANDARD_BANDS.
    STR_SUPPORTED_CHANNELS = 2078,
    STR_CLASSIFIERS = 2079,
    STR_CLASSIFIER_NAME = 2080,     // "Name: %s "
    STR_CLASSIFIER_TYPE = 2081,     // "Type: %d"
    STR_CLASSIFIER_VERSION = 2082,  // "Version: %s"
    STR_CLASSIFIER_STATUS = 2083,   // "Status: %s"
    STR_LOADED = 2084,
    STR_NOT_LOADED = 2085,
    STR_FINDABLE = 2086,  // "Findable: %s"
    STR_KNOWN_DEVICES = 2087,
    STR_WIFI_CARD_INSTALLED = 2090,
    STR_WIFI_CARD_NOT_INSTALLED = 2091,
    STR_PCB_TYPE = 2092,
    STR_CALIBRATION_PROCEDURE = 2093,
    STR_CLIENT_LINE = 2103,  // "%s %s:%d VOV: %s Uptime: %d sec (%s)"
    STR_MASTER = 2104,
    STR_SLAVE = 2105,
    STR_OTHER_CLIENTS = 2106,
};

struct StandardBand {
    unsigned stringId;
    unsigned lowMHz;
    unsigned highMHz;
};

// Listed for a radio band that reaches over both limits.
constexpr StandardBand STANDARD_BANDS[] = {
    {2071, 902, 928},   {2072, 2402, 2472}, {2073, 4940, 4990}, {2074, 5170, 5250},
    {2075, 5250, 5330}, {2076, 5490, 5710}, {2077, 5735, 5815},
};

// Info bytes of a radio band shown after its serial number, in this order.
struct RadioInfoField {
    unsigned stringId;
    // Index into RadioBand::info, whose byte order differs from the order shown: the first row
    // reads byte 7, the last byte 1.
    unsigned infoByte;
    bool isUnsigned;
};
constexpr RadioInfoField RADIO_INFO_FIELDS[] = {
    {STR_RADIO_VERSION, 7, false}, {STR_RADIO_TYPE, 6, false},          {STR_PCB_VERSION, 2, false},
    {STR_PCB_TYPE, 3, true},       {STR_BOM_VERSION, 4, false},         {STR_CALIBRATION_FORMAT, 0, false},
    {STR_CALIBRATION_PROCEDURE, 1, false},
};

constexpr std::size_t LABEL_UNITS = 32;  // a device label as the session copies it

constexpr unsigned SECONDS_PER_DAY = 86400;
constexpr unsigned SECONDS_PER_HOUR = 3600;
constexpr unsigned SECONDS_PER_MINUTE = 60;

std::u16string label(unsigned id) { return loadKestorString(id); }

// printf arguments of %s are UTF-8.
std::string labelUtf8(unsigned id) { return toUtf8(label(id)); }

// The view points into the array passed in, so that array must outlive it. The size goes along as
// the limit for a text that fills its field without a terminator.
std::u16string_view fixedText(const char16_t* text, std::size_t units) { return {text, u16len(text, units)}; }

// Reads exactly six bytes from mac.
std::u16string macText(const std::uint8_t* mac) {
    return formatText(u"%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

std::u16string threePartVersion(std::uint32_t version) { return sarn::detail::toU16(sarn::detail::versionText(version)); }

// Classifier versions are compatibility * 65536 + minor: shown as "compatibility.minor".
std::string classifierVersion(std::uint32_t version) {
    // For example 131077 (0x00020005) gives 2 from the upper half and 5 from the lower, shown as
    // "2.5".
    return toUtf8(formatText(u"%u.%u", version >> 16, version & 0xFFFFu));
}

}  // namespace

void SensorInfo::buildText() {
    ::SensorStatus* fetched = sarn_ != nullptr ? sarn_->getSensorStatus() : nullptr;
    // Without a record the layout stays, with zeros.
    const ::SensorStatus status = fetched != nullptr ? *fetched : ::SensorStatus{};
    // The status was copied above, so the record can go back at once and the sections work on the
    // copy.
    if (fetched != nullptr)
        fetched->release();

    appendStatus(status);
    appendWifiCard();
    appendClients();
    appendPlatform(status);
    appendRadioBands();
    appendChannels();
    appendClassifiers();
}

void SensorInfo::appendStatus(const ::SensorStatus& status) {
    text_ += label(STR_SENSOR_ID) + macText(status.mac) + CRLF;
    text_ += label(STR_IP_ADDRESS);
    // Added in a statement of its own, because before C++26 a string view cannot be joined to a
    // string with +.
    text_ += fixedText(status.address, std::size(status.address));
    text_ += TAB + label(STR_PORT) + formatText(u"%d", int{status.port}) + CRLF;
    text_ += label(STR_NEGOTIATED_VERSION) + threePartVersion(status.vspVersion) + CRLF;
    text_ += label(STR_HARDWARE_VERSION) + threePartVersion(status.platformVersion) + CRLF;
    text_ += label(STR_APP_VERSION) + threePartVersion(status.appVersion) + CRLF;
    const std::uint32_t uptime = status.uptimeSecs;
    // Each remainder drops the larger units before the division: 93784 seconds give 1 day, 7384 /
    // 3600 = 2 hours, 184 / 60 = 3 minutes and 4 seconds.
    text_ += label(STR_UPTIME) +
             formatText(label(STR_UPTIME_PARTS).c_str(), static_cast<int>(uptime / SECONDS_PER_DAY),
                        static_cast<int>(uptime % SECONDS_PER_DAY / SECONDS_PER_HOUR),
                        static_cast<int>(uptime % SECONDS_PER_HOUR / SECONDS_PER_MINUTE),
                        static_cast<int>(uptime % SECONDS_PER_MINUTE)) +
             CRLF;
}

void SensorInfo::appendWifiCard() {
    // Without Wi-Fi support the line is left out altogether; "not installed" is shown just for a
    // session that supports Wi-Fi but has no card.
    if (session_ == nullptr || !session_->isWifiSupported())
        return;
    text_ += CRLF;
    text_ += label(session_->hasWifiNic() ? STR_WIFI_CARD_INSTALLED : STR_WIFI_CARD_NOT_INSTALLED) + CRLF;
}

void SensorInfo::appendClients() {
    unsigned count = 0;
    VspClient* clients = sarn_ != nullptr ? sarn_->getClients(&count) : nullptr;
    if (clients == nullptr)
        return;
    // The sensor lists this console's own connection too; the section names the others only.
    std::vector<const VspClient*> others;
    // The pointers collected here lead into the client array, so it must not be released before
    // the lines are written.
    for (unsigned i = 0; i < count; ++i) {
        if (!isOwnClient(sarn_, clients[i]))
            others.push_back(&clients[i]);
    }
    // If this console is the only client, the heading is left out too.
    if (!others.empty()) {
        text_ += CRLF + label(STR_OTHER_CLIENTS) + CRLF;
        const std::u16string lineFormat = label(STR_CLIENT_LINE);
        const std::string master = labelUtf8(STR_MASTER);
        const std::string slave = labelUtf8(STR_SLAVE);
        for (const VspClient* other : others) {
            const VspClient& client = *other;
            // The arguments follow STR_CLIENT_LINE: name, address, port, version, uptime in
            // seconds, role. The temporary strings behind c_str() live until the whole statement
            // ends, which is long enough for formatText.
            text_ += formatText(lineFormat.c_str(), toUtf8(fixedText(client.name, std::size(client.name))).c_str(),
                                toUtf8(fixedText(client.address, std::size(client.address))).c_str(),
                                int{client.port}, sarn::detail::versionText(client.wordA).c_str(),
                                static_cast<int>(client.wordB), client.isMaster != 0 ? master.c_str() : slave.c_str());
            text_ += CRLF;
        }
    }
    // Reached with or without other clients, so a list that was obtained is released on both ways.
    clients->release();
}

void SensorInfo::appendPlatform(const ::SensorStatus& status) {
    text_ += CRLF + label(STR_PLATFORM_INFO) + CRLF + status.platformText + CRLF;
    const std::uint32_t vesk = status.hardwareVersion;
    text_ += label(STR_VESK_VERSION) +
             formatText(u"%u.%u.%u.%u", vesk >> 24, (vesk >> 16) & 0xFFu, (vesk >> 8) & 0xFFu, vesk & 0xFFu) + CRLF;
    text_ += label(STR_DRIVER_VERSION) + threePartVersion(status.driverVersion) + CRLF;
    text_ += label(STR_DEBUG_MODE) + label(status.debugLevel != 0 ? STR_TRUE : STR_FALSE) + CRLF;
    text_ += label(STR_FAILURE_COUNT) + formatText(u"%d", static_cast<int>(status.platformWord)) + CRLF;
}

void SensorInfo::appendRadioBands() {
    text_ += label(STR_RADIO_DATA) + CRLF;
    std::u16string standardBands;  // written after every radio band
    RadioBand** radios = sarn_ != nullptr ? sarn_->getRadioBands(true) : nullptr;
    // The array ends with a null pointer. With no array or an empty one, the two headings of this
    // section still appear.
    for (RadioBand** at = radios; at != nullptr && *at != nullptr; ++at) {
        const RadioBand& radio = **at;
        text_ += TAB + label(STR_RADIO_BAND) + bandRangeName(radio.leftKHz, radio.rightKHz);
        text_ += RADIO_FIELD_BREAK + label(STR_SERIAL_NUMBER) + macText(radio.getRadioSerNr());
        for (const RadioInfoField& field : RADIO_INFO_FIELDS) {
            const std::uint8_t value = radio.info[field.infoByte];
            // The value is an unsigned byte widened to int or unsigned, so both formats show 0 to
            // 255.
            text_ += RADIO_FIELD_BREAK + label(field.stringId) +
                     (field.isUnsigned ? formatText(u"%u", unsigned{value}) : formatText(u"%d", int{value}));
        }
        // The calibration date is the decimal number yyyymmdd.
        const std::uint32_t date = radio.radioWord;
        // For 20240315 the divisions give 2024, 202403 % 100 = 3 and 15, shown as "2024/03/15".
        // This is the radio's last field, hence the CRLF.
        text_ += RADIO_FIELD_BREAK + label(STR_CALIBRATION_DATE) +
                 formatText(u"%u/%02u/%02u", date / 10000, date / 100 % 100, date % 100) + CRLF;

        // The range is rounded outwards to whole MHz, so a radio reaching from 2402500 to 2471500
        // kHz counts as 2402 to 2472 and covers the band 2402 to 2472. The sum is made in 64 bits
        // so that adding 999 cannot wrap.
        const std::uint64_t lowMHz = radio.leftKHz / 1000;
        const std::uint64_t highMHz = (std::uint64_t{radio.rightKHz} + 999) / 1000;
        // Each radio is compared by itself and the limits count as covered. A standard band that
        // two radios cover is listed twice; one that they cover only together is not listed.
        for (const StandardBand& band : STANDARD_BANDS)
            if (lowMHz <= band.lowMHz && highMHz >= band.highMHz)
                standardBands += TAB + label(band.stringId) + CRLF;
    }
    text_ += label(STR_SUPPORTED_BANDS) + CRLF + standardBands;
}

void SensorInfo::appendChannels() {
    text_ += label(STR_SUPPORTED_CHANNELS) + CRLF;
    const int count = session_ != nullptr ? session_->getMonitoredChannelCount() : 0;
    if (count <= 0)
        return;
    std::vector<Channel> channels(static_cast<std::size_t>(count));
    // The count was asked for in a separate call, so the number copied may differ from it. The
    // clamp turns a negative result into 0 and keeps the loop inside the vector.
    const int copied = std::clamp(session_->cpyMonitoredChannels(channels.data(), count), 0, count);
    for (int i = 0; i < copied; ++i) {
        const Channel& channel = channels[static_cast<std::size_t>(i)];
        text_ += TAB;
        text_ += fixedText(channel.name, std::size(channel.name));
        text_ += CRLF;
    }
}

void SensorInfo::appendClassifiers() {
    text_ += label(STR_CLASSIFIERS) + CRLF;
    const int count = session_ != nullptr ? session_->getClassifierCount() : 0;
    if (count <= 0)
        return;
    std::vector<kestor::Classifier> classifiers(static_cast<std::size_t>(count));
    const int copied = std::clamp(session_->cpyClassifiers(classifiers.data(), count), 0, count);
    // These four words are the same for every classifier, so they are loaded and converted once
    // before the loop.
    const std::string yes = labelUtf8(STR_YES);
    const std::string no = labelUtf8(STR_NO);
    const std::string loaded = labelUtf8(STR_LOADED);
    const std::string notLoaded = labelUtf8(STR_NOT_LOADED);
    for (int i = 0; i < copied; ++i) {
        const kestor::Classifier& classifier = classifiers[static_cast<std::size_t>(i)];
        // Without a protocol session every classifier is shown as not loaded.
        const bool isLoaded = sarn_ != nullptr && sarn_->isTemplateLoaded(classifier.templateId);
        text_ += formatText(label(STR_CLASSIFIER_NAME).c_str(),
                            toUtf8(fixedText(classifier.name, std::size(classifier.name))).c_str());
        text_ += CLASSIFIER_FIELD_BREAK;
        text_ += formatText(label(STR_CLASSIFIER_TYPE).c_str(), static_cast<int>(classifier.templateId));
        text_ += CLASSIFIER_FIELD_BREAK;
        text_ += formatText(label(STR_CLASSIFIER_VERSION).c_str(), classifierVersion(classifier.version).c_str());
        text_ += CLASSIFIER_FIELD_BREAK;
        text_ += formatText(label(STR_CLASSIFIER_STATUS).c_str(), isLoaded ? loaded.c_str() : notLoaded.c_str());
        text_ += CLASSIFIER_FIELD_BREAK;
        text_ += formatText(label(STR_FINDABLE).c_str(), classifier.findable != 0 ? yes.c_str() : no.c_str());
        text_ += CLASSIFIER_FIELD_BREAK;
        text_ += label(STR_KNOWN_DEVICES) + CRLF;

        const int labelCount = static_cast<int>(classifier.deviceLabelCount);
        // The heading for known devices is already written and stays, with no lines under it; the
        // loop goes on to the next classifier.
        if (labelCount <= 0)
            continue;
        // One block of labelCount rows, each LABEL_UNITS wide, the layout cpyClassifierLabels is
        // handed. The trailing () zeroes it, so a row left unwritten reads as an empty text.
        const std::unique_ptr<char16_t[][LABEL_UNITS]> labels(new char16_t[labelCount][LABEL_UNITS]());
        const int labelsCopied = std::clamp(
            session_->cpyClassifierLabels(static_cast<int>(classifier.templateId), labels.get(), labelCount), 0,
            labelCount);
        for (int j = 0; j < labelsCopied; ++j)
            text_ += formatText(u"\t\t%s\r\n", toUtf8(fixedText(labels[j], LABEL_UNITS)).c_str());
    }
}

// units is the size of the buffer including the terminator, and the result leaves the terminator
// out. With units = 10 and a text of 25 units, 9 are copied, the tenth is the zero and 9 is
// returned. A longer text is cut without any other sign, and a null or zero-sized buffer gives 0
// with nothing written.
unsigned SensorInfo::getText(char16_t* buffer, unsigned units) {
    if (buffer == nullptr || units == 0)
        return 0;
    const std::size_t length = std::min<std::size_t>(text_.size(), units - 1);
    std::copy_n(text_.data(), length, buffer);
    buffer[length] = u'\0';
    return static_cast<unsigned>(length);
}

// Works only for an object created with new; neither it nor the reference from text() may be used
// afterwards.
void SensorInfo::release() { delete this; }

}  // namespace kestor
