#pragma once
// The signing key and the two labels of the key derivation. Client and sensor must hold the
// same values; they are settings read from a file that only its owner may read, with default
// values used when no file exists.

#include <array>
#include <cstdint>
#include <string>

namespace sarn::crypto {

struct SigningSecrets {
    std::array<std::uint8_t, 16> key{};
    std::string clientLabel;  // 10 ASCII characters
    std::string sensorLabel;  // 12 ASCII characters
};

SigningSecrets defaultSigningSecrets();

enum class SecretsLoad { Loaded, Missing, Refused };

// File format, one setting a line, '#' starts a comment:
//   key = <32 hex digits>
//   clientLabel = <10 characters>
//   sensorLabel = <12 characters>
// Missing: no file, out keeps the defaults. Refused: the file is readable by group or others,
// or malformed; error says why (it never contains the secret values) and out keeps the defaults.
SecretsLoad loadSigningSecrets(const std::string& path, SigningSecrets& out, std::string& error);

}  // namespace sarn::crypto
