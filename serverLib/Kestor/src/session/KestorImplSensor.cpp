// Starting and stopping the sensor's use, its identity, and the classifier and category tables.

#include "session/KestorImpl.h"

#include "bands/BandList.h"
#include "events/Wifi802RequestImpl.h"
#include "session/KestorStrings.h"
#include "session/SensorInfo.h"
#include "support/KestorLog.h"
#include "support/SarnCallbackImpl.h"

#include <Kestor/RecordedStreams.h>
#include <Sarn/TextConversion.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

using kestor::LibStatus;
using sarn::detail::copyToFixed;

namespace {

// What startSensor answers when the sensor is started already; callers count it as success.
constexpr int SENSOR_ALREADY_STARTED = 31;

// A language text never matches when it did not load: an empty name is no category's name.
bool namesMatch(const std::u16string& text, const char16_t* name) {
    // The text may come back empty from loadKestorString, and a classifier with an empty category
    // would otherwise compare equal to it.
    return !text.empty() && text == name;
}

// A category that no classifier supplies; its name is looked up by string id when the category
// table is built.
struct ExtraCategory {
    int id;
    unsigned stringId;
};

// The ids are negative so that they cannot meet those of the classifiers' categories, which count
// up from 0.
constexpr ExtraCategory WIFI_EXTRA_CATEGORIES[] = {
    {-5, kestor::STR_CATEGORY_ANALOG_VIDEO},   {-6, kestor::STR_CATEGORY_APS_IN_NETWORK},
    {-7, kestor::STR_CATEGORY_APS_KNOWN},      {-3, kestor::STR_CATEGORY_APS_UNKNOWN},
    {-2, kestor::STR_CATEGORY_WIFI_AD_HOCS},
};
constexpr ExtraCategory PLAIN_EXTRA_CATEGORIES[] = {{-5, kestor::STR_CATEGORY_ANALOG_VIDEO}};

// This and the next id must stay equal to the ones in WIFI_EXTRA_CATEGORIES, or
// getDeviceCategoryName finds no name for what getNetworkCategory answers.
constexpr int UNKNOWN_NETWORK_CATEGORY = -3;  // "Wi-Fi APs (Unknown)"
constexpr int IN_NETWORK_CATEGORY = -6;       // "Wi-Fi APs (In-Network)"

// Must equal the row length of the labels parameter in cpyClassifierLabels; a row holds at most 31
// units and the terminator.
constexpr int LABEL_UNITS = 32;

}  // namespace

// Answers a copy that the session owns. The pointer holds until the next call here or to
// startSensor, since both drop the copy first. Null without a protocol session or when that has no
// status to give.
kestor::SensorStatus* KestorImpl::getSensorStatus() {
    sensorStatus_.reset();
    if (sarn_ == nullptr)
        return nullptr;
    SensorStatus* status = sarn_->getSensorStatus();
    if (status == nullptr)
        return nullptr;
    std::unique_ptr<kestor::SensorStatus> copy(new kestor::SensorStatus());
    copy->libraryVersion = status->libraryVersion;
    copy->clientVspMin = status->clientVspMin;
    copy->clientVspMax = status->clientVspMax;
    copy->sensorVspMin = status->sensorVspMin;
    copy->sensorVspMax = status->sensorVspMax;
    copy->vspVersion = status->vspVersion;
    copy->platform = status->platformText;
    copy->platformVersion = status->platformVersion;
    copy->hardwareVersion = status->hardwareVersion;
    copy->driverVersion = status->driverVersion;
    copy->appVersion = status->appVersion;
    copy->uptimeSecs = status->uptimeSecs;
    copy->cpuPercent = status->cpuPercent;
    copy->memPercent = status->memPercent;
    copy->smcPercent = status->smcPercent;
    copy->debugLevel = status->debugLevel;
    copy->platformWord = status->platformWord;
    // The length search is bounded by the array, so an address that fills it without a terminator
    // is not read past its end.
    copy->address = std::u16string(status->address, sarn::detail::u16len(status->address, std::size(status->address)));
    copy->port = status->port;
    std::memcpy(copy->mac, status->mac, sizeof copy->mac);
    // Comes after the last field is copied, because the protocol's object may not be read once
    // released.
    status->release();
    sensorStatus_ = std::move(copy);
    return sensorStatus_.get();
}

// A network the console has listed gets its listed category; any other falls back to -3 or -6,
// depending on the unknown-network mode.
int KestorImpl::getNetworkCategory(std::uint64_t networkId) {
    std::lock_guard guard(networkCategoryLock_);
    auto found = networkCategories_.find(networkId);
    if (found != networkCategories_.end())
        return found->second;
    return unknownNetworkMode_ ? UNKNOWN_NETWORK_CATEGORY : IN_NETWORK_CATEGORY;
}

bool KestorImpl::isWifiSupported() {
    if (sarn_ == nullptr)
        return false;
    // Once bands are monitored the session's own list decides, even when the radios could do more.
    // While startSensor builds the tables the status is still lower, so the radio bands below
    // answer instead.
    if (status_.get() >= LibStatus::BANDS_MONITORED && bandList_ != nullptr) {
        // Band records are in Hz while the overlap test takes kHz, as the radio bands give it:
        // 2400000000 Hz is passed as 2400000.
        for (const auto& [id, entry] : bandList_->entries())
            if (kestor::overlapsWifi(entry->record.lowHz / 1000, entry->record.highHz / 1000))
                return true;
        return false;
    }
    RadioBand** radios = sarn_->getRadioBands(true);
    // The array ends with a null entry; a null array skips the loop and counts as no Wi-Fi.
    for (RadioBand** radio = radios; radio != nullptr && *radio != nullptr; ++radio)
        if (kestor::overlapsWifi((*radio)->leftKHz, (*radio)->rightKHz))
            return true;
    return false;
}

bool KestorImpl::hasWifiNic() {
    if (sarn_ == nullptr)
        return false;
    WifiNICs* nics = sarn_->getWifiNICs();
    if (nics == nullptr)
        return false;
    const bool present = nics->nicCount != 0;
    nics->release();
    return present;
}

// Opens the sensor, then fills the tables in the order they depend on each other: classifiers,
// categories, the map between them. The master answer is also kept in master_, which setAntenna
// checks later.
int KestorImpl::startSensor(bool* isMaster, const char16_t* address, char16_t** holder) {
    sensorStatus_.reset();
    bool masterAnswer = false;
    bool* masterOut = isMaster != nullptr ? isMaster : &masterAnswer;
    if (status_.get() > LibStatus::IDLE) {
        *masterOut = master_ == 1;
        return SENSOR_ALREADY_STARTED;
    }
    // Lifts a session in status 0 to 2, because the transition table lets only 2 and 4 move to 3.
    // From 2 itself this changes nothing.
    status_.changeTo(LibStatus::IDLE);
    int result = sarn::OPEN_LIBRARY_NOT_READY;
    if (sarn_ != nullptr) {
        result = sarn_->openSensor(masterOut, address, holder, false);
        master_ = *masterOut ? 1 : 0;
        if (holder != nullptr && *holder != nullptr) {
            // The holder's text is copied into the session before the protocol's array is freed,
            // and the caller is handed the session's copy. The caller must therefore not free it.
            holder_ = *holder;
            sarn_->freeArray(*holder);
            *holder = holder_.data();
        }
    }
    if (result == sarn::OPEN_CONNECTED && buildClassifierTable()) {
        buildCategoryTable();
        buildClassifierCategoryMap();
        bandList_ = std::make_unique<kestor::BandList>(sarn_, sarnCallback_.get(), channelRegistry_.get());
        // Moves only after the tables and the band list exist, since getClassifier,
        // getClassifierCount and getSensorInfo take this status as the sign that they may answer.
        status_.changeTo(LibStatus::SENSOR_STARTED);
        return sarn::OPEN_CONNECTED;
    }
    // An open sensor without classifiers cannot serve a session: its own code, so that no
    // caller takes it for success (the status stays 2 either way).
    if (result == sarn::OPEN_CONNECTED)
        result = sarn::OPEN_INITIAL_QUERIES_FAILED;
    // A play-back session whose recording did not open cannot be started again.
    if (playback_ != nullptr)
        sarn_ = nullptr;
    kestorLog(kestor::LOG_LEVEL_ERROR, "Unable to start sensor: %d", result);
    return result;
}

// Copies the protocol's classifiers into the session's own fixed-size records. An empty list
// counts as failure just as a missing one does, and startSensor then reports the start as failed.
bool KestorImpl::buildClassifierTable() {
    classifiers_.clear();
    Classifier** list = sarn_ != nullptr ? sarn_->getClassifiers() : nullptr;
    if (list == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "Sensor failure retrieving classifiers");
        return false;
    }
    for (Classifier** entry = list; *entry != nullptr; ++entry) {
        const Classifier& from = **entry;
        kestor::Classifier to;
        to.templateId = from.templateId;
        to.typeToShow = from.typeToShow;
        copyToFixed(to.name, std::size(to.name), from.name);
        copyToFixed(to.category, std::size(to.category), from.category);
        copyToFixed(to.supercategory, std::size(to.supercategory), from.supercategory);
        copyToFixed(to.networkLabel, std::size(to.networkLabel), from.networklabel);
        copyToFixed(to.deviceLabel, std::size(to.deviceLabel), from.devicelabel);
        copyToFixed(to.description, std::size(to.description), from.description);
        to.version = from.version;
        to.displayNetwork = from.displayNetwork;
        to.displayInstanceIndex = from.displayInstanceIndex;
        to.displayInstanceId = from.displayInstanceId;
        to.displayModulationType = from.displayModulationType;
        to.displayCenterFrequency = from.displayCenterFrequency;
        to.displayDevice = from.displayDevice;
        to.displayAddress = from.displayAddr;
        to.findable = from.findable;
        // Only the number of labels is kept here; cpyClassifierLabels reads the texts from the
        // protocol session.
        to.deviceLabelCount = from.deviceCount();
        classifiers_.push_back(to);
    }
    kestorLog(kestor::LOG_LEVEL_INFO, "Classifier table has %d elements.", static_cast<int>(classifiers_.size()));
    return !classifiers_.empty();
}

// Lists each distinct classifier category once, in order of first appearance, then appends the
// extra ones. Needs a filled classifier table and must run before buildClassifierCategoryMap.
void KestorImpl::buildCategoryTable() {
    classifierCategories_.clear();  // points into the table about to be replaced
    categories_.clear();
    const bool wifi = isWifiSupported();
    const std::u16string rfidReaders = kestor::loadKestorString(kestor::STR_CATEGORY_RFID_READERS);
    for (const kestor::Classifier& classifier : classifiers_) {
        // With Wi-Fi the RFID readers get no entry and use up no id: categories A, RFID readers, B
        // become A with id 0 and B with id 1.
        if (wifi && namesMatch(rfidReaders, classifier.category))
            continue;
        kestor::DeviceCategory candidate;
        copyToFixed(candidate.name, std::size(candidate.name), classifier.category);
        // Compares the names as cut to fit, so two long names that differ only beyond the cut
        // share one entry.
        const bool known = std::any_of(categories_.begin(), categories_.end(), [&](const kestor::DeviceCategory& c) {
            return std::u16string_view(c.name) == std::u16string_view(candidate.name);
        });
        if (known)
            continue;
        // The id is the position in the table, which holds because the extras are appended only
        // after this loop.
        candidate.id = static_cast<std::uint32_t>(categories_.size());
        categories_.push_back(candidate);
    }
    const auto extras = wifi ? std::span<const ExtraCategory>(WIFI_EXTRA_CATEGORIES)
                             : std::span<const ExtraCategory>(PLAIN_EXTRA_CATEGORIES);
    for (const ExtraCategory& extra : extras) {
        kestor::DeviceCategory category;
        // Stored unsigned, so -5 becomes 4294967291; getDeviceCategoryName casts it back to int
        // before comparing.
        category.id = static_cast<std::uint32_t>(extra.id);
        copyToFixed(category.name, std::size(category.name), kestor::loadKestorString(extra.stringId));
        categories_.push_back(category);
    }
    // Tells buildClassifierCategoryMap how many entries at the end of the table belong to no
    // classifier.
    extraCategoryCount_ = static_cast<int>(extras.size());
    kestorLog(kestor::LOG_LEVEL_INFO, "Device category table has %d elements.", static_cast<int>(categories_.size()));
}

// Maps each template id to its entry in categories_. The map holds pointers into that vector, so
// it must be built after the last push_back, which could move the entries. Classifiers whose
// category was left out get no entry.
void KestorImpl::buildClassifierCategoryMap() {
    classifierCategories_.clear();
    // Leaves out the extras at the end: 7 categories with 5 extras leave indexes 0 and 1 to
    // search.
    const std::size_t classifierCategoryCount = categories_.size() - static_cast<std::size_t>(extraCategoryCount_);
    for (const kestor::Classifier& classifier : classifiers_) {
        for (std::size_t i = 0; i < classifierCategoryCount; ++i) {
            kestor::DeviceCategory& category = categories_[i];
            // Cut the same way as the table's names, or a category too long for the table would
            // never be found.
            char16_t cut[kestor::DeviceCategory::NAME_UNITS];
            copyToFixed(cut, std::size(cut), classifier.category);
            if (std::u16string_view(category.name) == std::u16string_view(cut)) {
                classifierCategories_[classifier.templateId] = &category;
                break;
            }
        }
    }
    kestorLog(kestor::LOG_LEVEL_INFO, "classifier-to-category map has %d elements.",
              static_cast<int>(classifierCategories_.size()));
}

// Only records the choice; nothing is sent to the sensor here.
void KestorImpl::enableHdRtfft(bool on) { hdRtfft_ = on; }

int KestorImpl::cpyClassifiers(kestor::Classifier* out, int max) {
    if (out == nullptr)
        return 0;
    const int count = std::min(max, static_cast<int>(classifiers_.size()));
    // A negative max makes count negative, which is raised to 0 so that nothing is copied.
    std::copy_n(classifiers_.begin(), std::max(count, 0), out);
    return std::max(count, 0);
}

// The pointer leads into the session's table, so it is void once startSensor builds the table
// again.
kestor::Classifier* KestorImpl::getClassifier(int classifierId) {
    if (status_.get() < LibStatus::SENSOR_STARTED)
        return nullptr;
    for (kestor::Classifier& classifier : classifiers_)
        if (classifier.templateId == static_cast<std::uint32_t>(classifierId))
            return &classifier;
    return nullptr;
}

int KestorImpl::getClassifierCount() {
    return status_.get() >= LibStatus::SENSOR_STARTED ? static_cast<int>(classifiers_.size()) : 0;
}

// Includes the extra categories, so a buffer of this size takes all that cpyDeviceCategories can
// copy.
int KestorImpl::getDeviceCategoryCount() { return static_cast<int>(categories_.size()); }

int KestorImpl::cpyDeviceCategories(kestor::DeviceCategory* out, int max) {
    if (out == nullptr)
        return 0;
    const int count = std::max(0, std::min(max, static_cast<int>(categories_.size())));
    for (int i = 0; i < count; ++i) {
        out[i].id = categories_[i].id;
        copyToFixed(out[i].name, std::size(out[i].name), categories_[i].name);
    }
    return count;
}

const char16_t* KestorImpl::getDeviceCategoryName(int categoryId) {
    for (const kestor::DeviceCategory& category : categories_)
        if (static_cast<int>(category.id) == categoryId)
            return category.name;
    return nullptr;
}

// Finds a category by its text in the loaded language, kind 0 for jammers and 1 for RFID readers.
// Null when the text did not load or the table lacks the name, as it does for RFID readers on a
// sensor with Wi-Fi.
kestor::DeviceCategory* KestorImpl::findDeviceCategory(int kind) {
    unsigned stringId = 0;
    if (kind == 0)
        stringId = kestor::STR_CATEGORY_JAMMERS;
    else if (kind == 1)
        stringId = kestor::STR_CATEGORY_RFID_READERS;
    else
        return nullptr;
    const std::u16string name = kestor::loadKestorString(stringId);
    for (kestor::DeviceCategory& category : categories_)
        if (namesMatch(name, category.name))
            return &category;
    return nullptr;
}

// Asks the protocol session's classifier rather than the session's copy, which holds no label
// texts. Returns the number of rows written, 0 for an unknown classifier or a max below 1.
int KestorImpl::cpyClassifierLabels(int classifierId, char16_t (*labels)[32], int max) {
    if (sarn_ == nullptr || labels == nullptr || sarn_->getClassifiers() == nullptr)
        return 0;
    const Classifier* classifier = sarn_->getClassifier(static_cast<unsigned>(classifierId));
    if (classifier == nullptr)
        return 0;
    int copied = 0;
    for (const std::u16string& label : classifier->devices) {
        if (copied >= max)
            break;
        copyToFixed(labels[copied++], LABEL_UNITS, label);
    }
    return copied;
}

// Only the master may switch, and only once bands are monitored. Any value other than 1 selects
// the default antenna.
bool KestorImpl::setAntenna(int antenna) {
    if (sarn_ == nullptr || master_ != 1 || status_.get() < LibStatus::BANDS_MONITORED)
        return false;
    const sarn::AntennaSelect chosen = antenna == 1 ? sarn::EXTERNAL_ANTENNA : sarn::DEFAULT_ANTENNA;
    const bool done = sarn_->setAntenna(chosen);
    // The member changes only when the sensor accepted the switch, so it keeps the last selection
    // that took effect.
    if (done)
        antenna_ = chosen;
    return done;
}

// Makes a new object on each call and keeps no pointer to it, unlike getSensorStatus.
AboutSensorInfo* KestorImpl::getSensorInfo() {
    if (status_.get() < LibStatus::SENSOR_STARTED) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "Not connected to sensor; cannot return sensor info.");
        return nullptr;
    }
    return new kestor::SensorInfo(sarn_, this);
}

void KestorImpl::setNetworkCategories(const NetworkCategory* categories, int count) {
    {
        // The lock ends with this block because addNetworkCategories takes it again itself. With a
        // null list or a count of 0 the table simply stays empty.
        std::lock_guard guard(networkCategoryLock_);
        networkCategories_.clear();
    }
    addNetworkCategories(categories, count);
}

// Adds to what is listed already; a network id that is present, or repeated in the input, takes
// the category given last.
void KestorImpl::addNetworkCategories(const NetworkCategory* categories, int count) {
    {
        std::lock_guard guard(networkCategoryLock_);
        for (int i = 0; categories != nullptr && i < count; ++i)
            networkCategories_[categories[i].networkId] = categories[i].category;
    }
    // Without the lock: the request looks every network up again through getNetworkCategory.
    if (wifi_ != nullptr)
        wifi_->reclassify();
}

void KestorImpl::setUnknownNetworkMode(bool on) {
    std::lock_guard guard(networkCategoryLock_);
    // Changes only the fallback for networks not listed; getNetworkCategory reads it under the
    // same lock.
    unknownNetworkMode_ = on;
}
