/*
 * Supplies the signing key and labels, either from built-in defaults or from a settings file.
 * Loading first reads the file into memory after checking its type, mode and size, then parses it
 * line by line into a copy of the caller's values. The copy replaces those values only when every
 * line was accepted, so the caller fills them with defaults before loading. Errors name the line
 * and the setting but not the value.
 */
#include "crypto/SigningSecrets.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sarn::crypto {

namespace {

constexpr std::string_view DEFAULT_KEY = "Qv7pL2xW9mR4tZkB";  // 16 ASCII bytes
constexpr std::string_view DEFAULT_CLIENT_LABEL = "ClientSign";
constexpr std::string_view DEFAULT_SENSOR_LABEL = "SensorSigned";
constexpr std::size_t CLIENT_LABEL_LENGTH = 10;
constexpr std::size_t SENSOR_LABEL_LENGTH = 12;
// A secrets file is a few lines; anything bigger is not one.
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

// Carriage return counts as blank, so files with CRLF line ends parse the same. Text made only of
// blanks gives an empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Returns -1 for a character that is no hex digit; both letter cases are accepted.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Exactly 32 digits are needed, two per key byte: \"3f\" gives 3 * 16 + 15 = 63. A bad digit
// halfway leaves the earlier bytes of key already overwritten, so callers must pass a scratch
// copy.
bool parseKey(std::string_view hex, std::array<std::uint8_t, 16>& key) {
    if (hex.size() != key.size() * 2)
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

// Bytes above 0x7F fail whether char is signed or not: as negative numbers they are below 0x20, as
// positive ones above 0x7E.
bool isPrintableAscii(std::string_view text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// The length must match exactly, and label is left alone on failure. Because the value arrives
// trimmed, a label cannot start or end with a space, though it may contain one.
bool parseLabel(std::string_view value, std::size_t length, std::string& label) {
    if (value.size() != length || !isPrintableAscii(value))
        return false;
    label.assign(value);
    return true;
}

// Reads the whole file through one descriptor so the permission check and the read see the
// same file.
SecretsLoad readOwnerOnlyFile(const std::string& path, std::string& content, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist counts as Missing. Every other open failure, such as
        // denied access, is Refused, so the caller can tell it from a plain absence.
        if (errno == ENOENT)
            return SecretsLoad::Missing;
        error = "cannot open the signing key file: " + std::string(std::strerror(errno));
        return SecretsLoad::Refused;
    }
    struct stat info {};
    // The branches below set result instead of returning, so that every path reaches the one close
    // of the descriptor.
    SecretsLoad result = SecretsLoad::Loaded;
    if (::fstat(fd, &info) != 0) {
        error = "cannot inspect the signing key file: " + std::string(std::strerror(errno));
        result = SecretsLoad::Refused;
    } else if (!S_ISREG(info.st_mode)) {
        error = "the signing key file is not a regular file";
        result = SecretsLoad::Refused;
    } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // Group or other access would let someone read or replace the key.
        error = "the signing key file may be accessed by others than its owner (mode must be 0600 or 0400)";
        // Mode 0640 leaves 0040 after the mask, so such a file is refused before a byte of it is
        // read.
        result = SecretsLoad::Refused;
    } else if (static_cast<std::size_t>(info.st_size) > MAX_FILE_BYTES) {
        error = "the signing key file is too large";
        result = SecretsLoad::Refused;
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A read interrupted by a signal has delivered nothing and is simply tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = "cannot read the signing key file: " + std::string(std::strerror(errno));
                result = SecretsLoad::Refused;
                break;
            }
            if (got == 0)
                break;
            content.append(buffer, static_cast<std::size_t>(got));
            // The limit is checked again on the bytes received, since the file may grow after
            // fstat reported its size.
            if (content.size() > MAX_FILE_BYTES) {
                error = "the signing key file is too large";
                result = SecretsLoad::Refused;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

SigningSecrets defaultSigningSecrets() {
    SigningSecrets secrets;
    for (std::size_t i = 0; i < secrets.key.size(); ++i)
        secrets.key[i] = static_cast<std::uint8_t>(DEFAULT_KEY[i]);
    secrets.clientLabel = std::string(DEFAULT_CLIENT_LABEL);
    secrets.sensorLabel = std::string(DEFAULT_SENSOR_LABEL);
    return secrets;
}

SecretsLoad loadSigningSecrets(const std::string& path, SigningSecrets& out, std::string& error) {
    // Cleared first, so that Loaded and Missing both come back with an empty error.
    error.clear();
    std::string content;
    const SecretsLoad access = readOwnerOnlyFile(path, content, error);
    if (access != SecretsLoad::Loaded)
        return access;

    // Parsed into a copy so a bad file leaves the caller's values whole.
    SigningSecrets parsed = out;
    // The views into content stay valid because content is not changed during parsing. An empty
    // file skips the loop and loads with no setting changed.
    std::string_view rest = content;
    int lineNumber = 0;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        // On a last line without a newline, end is npos and substr takes all that is left; rest
        // then becomes empty and ends the loop.
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        ++lineNumber;
        if (line.find('\0') != std::string_view::npos) {
            error = "signing key file line " + std::to_string(lineNumber) + ": holds a NUL byte";
            return SecretsLoad::Refused;
        }

        line = trim(line);
        // A '#' starts a comment only as the first non-blank character; later in a line it belongs
        // to the value.
        if (line.empty() || line.front() == '#')
            continue;
        // The first '=' separates name from value, so a label may itself contain '='.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = "signing key file line " + std::to_string(lineNumber) + ": expected name = value";
            return SecretsLoad::Refused;
        }
        const std::string_view name = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        // A setting given twice takes its last value, and one that is left out keeps what out held
        // on entry.
        bool good = false;
        if (name == "key")
            good = parseKey(value, parsed.key);
        else if (name == "clientLabel")
            good = parseLabel(value, CLIENT_LABEL_LENGTH, parsed.clientLabel);
        else if (name == "sensorLabel")
            good = parseLabel(value, SENSOR_LABEL_LENGTH, parsed.sensorLabel);
        else {
            error = "signing key file line " + std::to_string(lineNumber) + ": unknown setting '" +
                    std::string(name.substr(0, 32)) + "'";
            return SecretsLoad::Refused;
        }
        if (!good) {
            // The value itself is never repeated: it is (part of) a secret.
            error = "signing key file line " + std::to_string(lineNumber) + ": bad value for " + std::string(name) +
                    (name == "key" ? " (32 hex digits expected)"
                     : name == "clientLabel" ? " (10 printable ASCII characters expected)"
                                             : " (12 printable ASCII characters expected)");
            return SecretsLoad::Refused;
        }
    }
    out = parsed;
    return SecretsLoad::Loaded;
}

}  // namespace sarn::crypto
