// Arbitrary bytes as a recorded protocol record (the read side of every record serialiser) and
// as the three settings files: vspconfig.txt, sarn.conf and the signing key file.
//
// Input: byte 0 chooses what is read; for a record, byte 1 the recording's minor version
// (major 1, or 2 when its top bit is set); the rest is the file.

#include <Sarn/Sarn.h>

#include "FuzzScratchFolder.h"
#include "crypto/SigningSecrets.h"
#include "support/Config.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FuzzClassifier : public Classifier {
public:
    bool unload() override { return true; }
    bool load() override { return true; }
    bool setPeriod(unsigned) override { return true; }
    bool setOption(bool) override { return true; }
};

volatile unsigned sink = 0;

// Every element a caller may index by a count read from the file, so a count past its array
// is caught.
void touch(const Wifi802EventData& d) {
    for (std::uint32_t i = 0; i < d.infoCount; ++i)
        sink = sink + d.info[i];
    for (std::uint32_t i = 0; i < d.rateCount; ++i)
        sink = sink + d.rates[i];
}

void touch(const WifiNICs& n) {
    for (std::uint32_t i = 0; i < n.nicCount; ++i)
        sink = sink + static_cast<unsigned>(n.nics[i].vendor.size() + n.nics[i].macText[0]);
}

void touch(const SmcAqData& d) {
    for (std::uint32_t i = 0; i < d.count; ++i)
        sink = sink + d.channels[i].id;
}

void touch(const HwFftHDData& d) {
    for (unsigned i = 0; i < d.getSize() && i < d.data.size(); ++i)
        sink = sink + d.data[i];
}

template <typename Record>
void touch(const Record&) {}

template <typename Record>
void readRecord(std::FILE* file, unsigned major, unsigned minor) {
    Record record;
    record.diskIO(sarn::fileRead, file, major, minor);
    touch(record);
}

using Reader = std::function<void(std::FILE*, unsigned, unsigned)>;

const Reader RECORD_READERS[] = {
    readRecord<SarnVSPConfigParams>, readRecord<WifiNICs>,      readRecord<SensorStatus>,
    readRecord<FuzzClassifier>,      readRecord<MonitoredBand>, readRecord<ChannelMap>,
    readRecord<VspClient>,           readRecord<HwFftData>,     readRecord<HwFftHDData>,
    readRecord<InterfererEventData>, readRecord<Wifi802EventData>, readRecord<SmcAqData>,
    [](std::FILE* file, unsigned, unsigned) {
        std::u16string text;
        stringIOFunc(sarn::fileRead, file, text);
    },
    [](std::FILE* file, unsigned, unsigned) {
        std::vector<std::uint8_t> data;
        std::uint32_t count = 0;
        dataIOFunc(sarn::fileRead, file, data, count, 4);
    },
};
constexpr unsigned RECORD_KINDS = std::size(RECORD_READERS);
constexpr unsigned SETTINGS_FILES = 3;

// Writes the input as the named settings file of an installation that holds nothing else, and
// returns the installation's folder.
std::filesystem::path installWithOnly(const char* name, const std::uint8_t* data, std::size_t size) {
    static const FuzzScratchFolder scratch("fuzz-settings-");
    const auto config = scratch.fresh() / "config";
    std::filesystem::create_directories(config);
    const auto path = config / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ::chmod(path.c_str(), 0600);
    return scratch.path();
}

void readSettingsFile(unsigned which, const std::uint8_t* data, std::size_t size) {
    switch (which) {
    case 0: {
        const auto base = installWithOnly("vspconfig.txt", data, size);
        SarnVSPConfigParams params;
        sarn::detail::readConfigFile(base.string(), params, nullptr);
        break;
    }
    case 1: {
        const auto base = installWithOnly("sarn.conf", data, size);
        sarn::detail::SarnPlatformSettings settings;
        sarn::detail::readPlatformSettings(base.string(), settings, nullptr);
        sink = sink + sarn::detail::effectiveSilentSensorMs(settings, SarnVSPConfigParams());
        break;
    }
    default: {
        const auto base = installWithOnly("vovkeys", data, size);
        auto secrets = sarn::crypto::defaultSigningSecrets();
        std::string error;
        sarn::crypto::loadSigningSecrets((base / "config" / "vovkeys").string(), secrets, error);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const unsigned choice = data[0] % (RECORD_KINDS + SETTINGS_FILES);
    if (choice >= RECORD_KINDS) {
        readSettingsFile(choice - RECORD_KINDS, data + 1, size - 1);
        return 0;
    }
    const unsigned major = (data[1] & 0x80) ? 2 : 1;
    const unsigned minor = data[1] & 0x1F;
    std::vector<std::uint8_t> body(data + 2, data + size);
    // fmemopen needs a non-empty buffer; an empty file is a file that ends at once.
    std::FILE* file = body.empty() ? std::tmpfile() : fmemopen(body.data(), body.size(), "rb");
    if (file == nullptr)
        return 0;
    RECORD_READERS[choice](file, major, minor);
    std::fclose(file);
    return 0;
}
