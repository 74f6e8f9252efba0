/*
 * A test builds raw reply bytes with Reply, hands them to the code under test together with a
 * FakeContext, then reads the context's public fields to see which calls were made. Multi-byte
 * values go through the big-endian helpers, so the bytes have wire order on any host. LogCapture
 * stands apart: it redirects the library log for its own lifetime and searches the resulting file.
 */
#pragma once
// Shared pieces of the wire tests: a reply builder, a recording command context and a
// capture of the library log.

#include "support/Log.h"
#include "wire/ByteOrder.h"
#include "wire/CommandContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sarn::detail::test {

// A sensor reply: length, type | 0x0100 and status written, the rest zero.
class Reply {
public:
    // Each header field is written only if it fits whole, so truncated replies can be built: size
    // 5 gets length and type but no status. A command type of 0x0012 is stored as 0x0112.
    Reply(std::uint16_t commandType, std::size_t size, std::uint16_t status = 0) : bytes_(size, 0) {
        if (size >= 2)
            wire::putBe16(bytes_.data(), static_cast<std::uint16_t>(size));
        if (size >= 4)
            wire::putBe16(bytes_.data() + 2, static_cast<std::uint16_t>(commandType | 0x0100));
        if (size >= 6)
            wire::putBe16(bytes_.data() + 4, status);
    }
    Reply& u8(std::size_t at, std::uint8_t v) {
        bytes_.at(at) = v;
        return *this;
    }
    Reply& u16(std::size_t at, std::uint16_t v) {
        // at() checks the field's last byte and throws std::out_of_range before anything is
        // written; stepping back then gives its start. In an 8-byte reply, offset 6 passes and
        // offset 7 throws.
        wire::putBe16(&bytes_.at(at + 1) - 1, v);
        return *this;
    }
    Reply& u32(std::size_t at, std::uint32_t v) {
        wire::putBe32(&bytes_.at(at + 3) - 3, v);
        return *this;
    }
    Reply& bytes(std::size_t at, const std::vector<std::uint8_t>& v) {
        for (std::size_t i = 0; i < v.size(); ++i)
            bytes_.at(at + i) = v[i];
        return *this;
    }
    Reply& text(std::size_t at, const std::string& s) {
        // No terminator is added; any zero after the text is one already in the buffer.
        return bytes(at, std::vector<std::uint8_t>(s.begin(), s.end()));
    }

    // Needs a reply of at least 4 bytes, as this read is unchecked.
    std::uint16_t type() const { return wire::be16(bytes_.data() + 2); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Records what reply parsers and the exchange do to the session.
class FakeContext : public CommandContext {
public:
    struct Closed {
        std::vector<std::uint8_t> message;
        std::uint32_t expectedId;
        bool solicited;
    };
    struct Notification {
        SarnCallback* target;
        sarn::NotificationType type;
        std::uint32_t code;
    };

    SessionLog* sessionLog() override { return nullptr; }
    std::uint32_t vspVersion() const override { return version; }
    SensorStatus& sensorStatus() override { return status; }
    WifiNICs& wifiNICs() override { return nics; }
    void setNicKind(std::uint16_t kind) override { nicKind = kind; }
    void setWifiCaps(std::uint8_t caps) override { wifiCaps = caps; }
    const MasterInfo& masterInfo() const override { return master; }
    void setRadioBands(const std::vector<RadioBandInfo>& bands) override {
        // The list is replaced while the counter grows, so a repeated identical update still
        // shows.
        radioBands = bands;
        ++radioBandUpdates;
    }
    void writeStatusLine() override { ++statusLines; }
    void dispatchStreamMessage(const std::uint8_t* message, std::size_t length) override {
        // Copies the bytes, so the record stays valid after the caller's buffer is gone.
        dispatched.emplace_back(message, message + length);
    }
    void streamsClosed(const std::uint8_t* message, std::size_t length, std::uint32_t expectedId,
                       bool solicited) override {
        closed.push_back({std::vector<std::uint8_t>(message, message + length), expectedId, solicited});
    }
    void notify(SarnCallback* target, sarn::NotificationType type, std::uint32_t code) override {
        // Only the pointer is stored; the target is not called, and must still be alive if a test
        // dereferences it.
        notifications.push_back({target, type, code});
    }

    std::uint32_t version = 0x01010000;
    SensorStatus status;
    WifiNICs nics;
    std::uint16_t nicKind = 0xFFFF;
    std::uint8_t wifiCaps = 6;
    MasterInfo master;
    std::vector<RadioBandInfo> radioBands;
    int radioBandUpdates = 0;
    int statusLines = 0;
    std::vector<std::vector<std::uint8_t>> dispatched;
    std::vector<Closed> closed;
    std::vector<Notification> notifications;
};

// A caller's callback that ignores every notification.
struct SilentCallback : SarnCallback {
    void notify(const SarnNotification*) override {}
};

// Points the library log at a fresh folder for the test and reads back what was written.
class LogCapture {
public:
    LogCapture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wire_tests_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so on success pattern holds the real folder
        // name.
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
        openLibraryLog(folder_ + "/");
    }
    ~LogCapture() {
        // The log is closed before its folder is removed, and the error_code overload keeps a
        // failed removal from throwing out of the destructor.
        closeLibraryLog();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would close the log and delete the folder a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const {
        // Binary mode keeps the \r\n that has() searches for. The file is read afresh on each
        // call, and one that cannot be opened yields an empty string.
        std::ifstream in(folder_ + "/logs/sarnlib.txt", std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // true when a line carries exactly this severity, code and text.
    bool has(char letter, std::uint32_t code, const std::string& line) const {
        char head[32];
        // For letter E and code 0x1f the head is " E:0000001f: ". Whatever precedes it on the line
        // is ignored, while the trailing \r\n stops a match on a mere prefix of the text.
        std::snprintf(head, sizeof head, " %c:%08x: ", letter, static_cast<unsigned>(code));
        return text().find(head + line + "\r\n") != std::string::npos;
    }

private:
    std::string folder_;
};

}  // namespace sarn::detail::test
