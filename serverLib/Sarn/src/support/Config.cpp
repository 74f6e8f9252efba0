/*
 * Loads two optional text files from the config folder under the base path into structures the
 * caller has already filled with defaults. The first is positional, one number per line, and
 * reading stops at the first bad line; the second holds key = value lines, where a bad line is
 * logged and skipped. Values are applied as they are read, so whatever was accepted before a
 * problem stays. The remaining functions turn the loaded settings into the values to use, working
 * out a default where a setting is zero or empty.
 */
#include "support/Config.h"

#include "support/BasePath.h"
#include "support/ConfigFields.h"
#include "support/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace sarn::detail {

namespace {

constexpr std::size_t CONFIG_LINE_BUFFER = 1024;  // a line is read up to 1023 characters
constexpr std::size_t QUOTED_TEXT_LIMIT = 64;     // of a bad line, in its log line
constexpr std::uint32_t PROTOCOL_PING_MS = 6000;
constexpr std::uint32_t DEBUG_PING_MS = 300000;

// A fixed set of characters, so the result does not depend on the locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Gives -1 for anything that is not a digit of the base, which is what ends the loop in
// leadingNumber.
int digitValue(char c, bool hex) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The leading number of text, as "%u" (blanks and a '+' may come first) or "0x%x" would take
// it; what follows the number is ignored. Nothing when there is no number or it needs more
// than 32 bits.
std::optional<std::uint32_t> leadingNumber(std::string_view text, bool hex) {
    std::size_t at = 0;
    if (hex) {
        // The prefix must be the very first two characters and in lower case: " 0x1F" and "0X1F"
        // give nothing, as blanks are skipped only for decimal numbers.
        if (text.substr(0, 2) != "0x")
            return std::nullopt;
        at = 2;
    } else {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        if (at < text.size() && text[at] == '+')
            ++at;
    }
    const unsigned base = hex ? 16 : 10;
    std::uint64_t value = 0;
    const std::size_t first = at;
    for (; at < text.size() && digitValue(text[at], hex) >= 0; ++at) {
        value = value * base + static_cast<unsigned>(digitValue(text[at], hex));
        // Checked after each digit, so value is at most 32 bits wide before the next step and the
        // 64-bit product cannot wrap, however long the digit string. 4294967295 passes and
        // 4294967296 is refused at its last digit.
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    // Catches text with a prefix but no digits, such as "0x" or a lone "+".
    if (at == first)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Prepares file text for a single log line: trailing blanks and the newline go, the rest is cut to
// 64 characters, and control characters become spaces. The dots are added only when text was
// really cut off.
std::string quoted(std::string_view text) {
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    std::string out(text.substr(0, QUOTED_TEXT_LIMIT));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    if (text.size() > QUOTED_TEXT_LIMIT)
        out += "...";
    return out;
}

enum class Line { Read, HasNul, End };

// Reads one line into buffer, its text up to 1023 characters; the rest of an overlong line
// is skipped so the next call starts on the next line. A NUL byte in the line makes it
// unreadable: text stops there, and the line would otherwise pass for a shorter one.
Line readLine(std::FILE* file, char (&buffer)[CONFIG_LINE_BUFFER]) {
    std::size_t length = 0;
    bool nul = false;
    int c = std::fgetc(file);
    // Tested before the loop so that only a read with no character at all counts as the end; a
    // last line without a newline is still returned as a line.
    if (c == EOF)
        return Line::End;
    for (; c != EOF; c = std::fgetc(file)) {
        nul = nul || c == '\0';
        // Keeps one place free for the terminator. The newline is stored too when it fits, and
        // characters beyond the limit are read but dropped.
        if (length + 1 < CONFIG_LINE_BUFFER)
            buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[length] = '\0';
    return nul ? Line::HasNul : Line::Read;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The range includes both ends. Going through function pointers hides each field's own type, so
// one table can serve fields of different types.
struct NumberSetting {
    const char* key;
    std::uint32_t min;
    std::uint32_t max;
    std::uint32_t (*get)(const SarnPlatformSettings&);
    void (*set)(SarnPlatformSettings&, std::uint32_t);
};

template <auto Member>
constexpr NumberSetting numberSetting(const char* key, std::uint32_t min, std::uint32_t max) {
    using Value = std::remove_cvref_t<decltype(std::declval<SarnPlatformSettings&>().*Member)>;
    // The setter narrows to the field's type without a check, so max must fit that type;
    // applySetting tests the range before it calls set.
    return {key, min, max, [](const SarnPlatformSettings& s) { return static_cast<std::uint32_t>(s.*Member); },
            [](SarnPlatformSettings& s, std::uint32_t v) { s.*Member = static_cast<Value>(v); }};
}

using Settings = SarnPlatformSettings;
// pingIntervalMs and silentSensorMs accept 0, which the effective... functions below take as a
// request for the automatic value.
constexpr NumberSetting NUMBER_SETTINGS[] = {
    numberSetting<&Settings::sensorPort>("sensorPort", 1, 65535),
    numberSetting<&Settings::commandTimeoutMs>("commandTimeoutMs", 100, 600000),
    numberSetting<&Settings::handshakeTimeoutMs>("handshakeTimeoutMs", 100, 600000),
    numberSetting<&Settings::discoveryTimeoutMs>("discoveryTimeoutMs", 100, 60000),
    numberSetting<&Settings::pingIntervalMs>("pingIntervalMs", 0, 300000),
    numberSetting<&Settings::pollIntervalMs>("pollIntervalMs", 1000, 3600000),
    numberSetting<&Settings::localServiceStartTimeoutMs>("localServiceStartTimeoutMs", 100, 600000),
    numberSetting<&Settings::maxUnsignedBytes>("maxUnsignedBytes", 1024, 1u << 30),
    numberSetting<&Settings::maxUnsignedMs>("maxUnsignedMs", 100, 3600000),
    numberSetting<&Settings::silentSensorMs>("silentSensorMs", 0, 3600000),
};

struct TextSetting {
    const char* key;
    std::string SarnPlatformSettings::*member;
};

constexpr TextSetting TEXT_SETTINGS[] = {
    {"localServicePath", &Settings::localServicePath},
    {"signingKeyFile", &Settings::signingKeyFile},
};

// Keys must match exactly, including case. A number that is malformed or out of range leaves the
// current value in place, which may come from an earlier line, since a repeated key overwrites the
// one before.
void applySetting(SarnPlatformSettings& settings, int lineNumber, std::string_view key, std::string_view value,
                  SessionLog* sessionLog) {
    for (const TextSetting& text : TEXT_SETTINGS) {
        if (key == text.key) {
            // Text values are taken as they are, and an empty one is accepted; it brings back the
            // default path in the functions below.
            settings.*text.member = std::string(value);
            return;
        }
    }
    for (const NumberSetting& number : NUMBER_SETTINGS) {
        if (key != number.key)
            continue;
        // The whole value must be the number: "30s" is not 30.
        const auto parsed = leadingNumber(value, false);
        const bool whole = parsed && value.find_first_not_of("+0123456789") == std::string_view::npos;
        if (!whole) {
            log(sessionLog, LOG_WARNING, 0, "sarn.conf line %d: \"%s\" is not a number for %s, keeping %u", lineNumber,
                quoted(value).c_str(), number.key, number.get(settings));
        } else if (*parsed < number.min || *parsed > number.max) {
            log(sessionLog, LOG_WARNING, 0, "sarn.conf line %d: %s = %u is outside %u..%u, keeping %u", lineNumber,
                number.key, *parsed, number.min, number.max, number.get(settings));
        } else {
            number.set(settings, *parsed);
        }
        return;
    }
    log(sessionLog, LOG_WARNING, 0, "sarn.conf line %d: unknown setting \"%s\" ignored", lineNumber,
        quoted(key).c_str());
}

}  // namespace

// A missing file is not an error and gives true, as does one that ends early. False means reading
// stopped at a bad line, with the fields before it already set.
bool readConfigFile(const std::string& basePath, SarnVSPConfigParams& params, SessionLog* sessionLog) {
    const std::string path = pathUnderBase(basePath, "config", "vspconfig.txt");
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return true;
    bool good = true;
    char buffer[CONFIG_LINE_BUFFER];
    // A line's position alone decides which field it sets, so the order of CONFIG_FIELDS is the
    // file format. Blank lines are not skipped: one holds no number and stops the reading.
    for (std::size_t index = 0; index < CONFIG_FIELDS.size(); ++index) {
        const Line line = readLine(file, buffer);
        if (line == Line::End)
            break;  // a shorter file leaves the later fields at their defaults
        const ConfigField& field = CONFIG_FIELDS[index];
        if (line == Line::HasNul) {
            log(sessionLog, LOG_WARNING, 0,
                "vspconfig.txt: reading stopped at line %zu (%s): the line holds a NUL byte; it and the later "
                "settings keep their defaults",
                index + 1, field.name);
            good = false;
            break;
        }
        const auto value = leadingNumber(buffer, field.hex);
        if (!value) {
            log(sessionLog, LOG_WARNING, 0,
                "vspconfig.txt: reading stopped at line %zu (%s): \"%s\" is not %s; it and the later settings keep "
                "their defaults",
                index + 1, field.name, quoted(buffer).c_str(), field.hex ? "a 0x hex number" : "a number");
            good = false;
            break;
        }
        field.set(params, *value);
    }
    std::fclose(file);
    return good;
}

void readPlatformSettings(const std::string& basePath, SarnPlatformSettings& settings, SessionLog* sessionLog) {
    std::ifstream file(pathUnderBase(basePath, "config", "sarn.conf"));
    if (!file)
        return;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        // Counts blank, comment and refused lines as well, so the number in a warning matches the
        // line in the file.
        ++lineNumber;
        if (line.find('\0') != std::string::npos) {
            // A NUL would cut the value short wherever it is later used as a C string.
            log(sessionLog, LOG_WARNING, 0, "sarn.conf line %d: the line holds a NUL byte, ignored", lineNumber);
            continue;
        }
        const std::string_view text = trim(line);
        // Tested after trimming, so an indented # also starts a comment. A # further along belongs
        // to the value.
        if (text.empty() || text.front() == '#')
            continue;
        // Splits at the first equals sign, so a value may itself contain more of them.
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) {
            log(sessionLog, LOG_WARNING, 0, "sarn.conf line %d: \"%s\" is not key = value, ignored", lineNumber,
                quoted(text).c_str());
            continue;
        }
        applySetting(settings, lineNumber, trim(text.substr(0, equals)), trim(text.substr(equals + 1)), sessionLog);
    }
}

// A non-zero setting wins over debug mode. Otherwise the interval is 6000 ms, or 300000 ms in
// debug mode.
std::uint32_t effectivePingIntervalMs(const SarnPlatformSettings& settings, const SarnVSPConfigParams& params) {
    if (settings.pingIntervalMs != 0)
        return settings.pingIntervalMs;
    return params.debugMode != 0 ? DEBUG_PING_MS : PROTOCOL_PING_MS;
}

std::uint32_t effectiveSilentSensorMs(const SarnPlatformSettings& settings, const SarnVSPConfigParams& params) {
    if (settings.silentSensorMs != 0)
        return settings.silentSensorMs;
    // Allows three ping intervals plus one command timeout: with pings every 6000 ms and a timeout
    // of 5000 ms that is 23000 ms. It follows the effective interval, so debug mode lengthens it
    // as well. The sum is formed in 64 bits and capped, because wrapping round would give a very
    // short limit.
    const std::uint64_t automatic = 3 * std::uint64_t{effectivePingIntervalMs(settings, params)} + settings.commandTimeoutMs;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(automatic, UINT32_MAX));
}

std::string localServiceProgram(const SarnPlatformSettings& settings) {
    if (!settings.localServicePath.empty())
        return settings.localServicePath;
    std::error_code error;
    // On Linux this link names the running executable, so the default is the brevind beside it,
    // whatever the current folder is. If the link cannot be read, the bare name is returned
    // without a folder.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "brevind";
    return (program.parent_path() / "brevind").string();
}

std::string signingKeyFilePath(const SarnPlatformSettings& settings, const std::string& basePath) {
    // A configured path is returned unchanged and is not placed under the base path; only the
    // default is.
    if (!settings.signingKeyFile.empty())
        return settings.signingKeyFile;
    return pathUnderBase(basePath, "config", "vovkeys");
}

}  // namespace sarn::detail
