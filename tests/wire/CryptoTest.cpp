// MD5 against RFC 1321 and HMAC-MD5 against RFC 2202, including the keyed-start reuse that the
// signing chains depend on.

#include "crypto/HmacMd5.h"
#include "crypto/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using sarn::crypto::Digest;

// Gives two lower-case digits per byte, zero-padded, to match the spelling of the expected
// strings. The buffer has room for the two digits and the terminating zero.
std::string hex(const Digest& digest) {
    std::string out;
    char two[3];
    for (std::uint8_t b : digest) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// Takes the value first, while the vector constructor takes the count first. The parentheses
// matter, since braces would mean a list of two elements.
std::vector<std::uint8_t> repeated(std::uint8_t value, std::size_t count) { return std::vector<std::uint8_t>(count, value); }

std::vector<std::uint8_t> bytesOf(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// The digest is text in the form hex() produces, so a failure prints both sides readably.
struct Md5Case {
    std::string input;
    std::string digest;
};

const Md5Case MD5_SUITE[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesRfc1321Suite) {
    for (const Md5Case& c : MD5_SUITE)
        EXPECT_EQ(hex(sarn::crypto::md5(c.input.data(), c.input.size())), c.digest) << '"' << c.input << '"';
}

// Feeding in pieces that straddle the 64-byte block and the 56-byte padding boundary must give
// the one-shot digest.
TEST(Md5, PiecewiseFeedingEqualsOneShot) {
    // Padding needs one marker byte and eight length bytes. 55 + 9 = 64 just fits one block, while
    // 56 spills into a second; 119 and 120 are the same pair one block later.
    for (std::size_t total : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 200u}) {
        std::vector<std::uint8_t> data(total);
        for (std::size_t i = 0; i < total; ++i)
            data[i] = static_cast<std::uint8_t>(i * 7 + 3);
        // 64 feeds whole blocks, while pieces of 17 reach 51 and then 68, crossing a block end
        // inside one update.
        for (std::size_t piece : {1u, 3u, 17u, 64u}) {
            sarn::crypto::Md5 md5;
            // The last piece is shortened to what is left: 65 bytes in pieces of 17 end with one
            // of 14.
            for (std::size_t at = 0; at < total; at += piece)
                md5.update(data.data() + at, std::min(piece, total - at));
            EXPECT_EQ(md5.finish(), sarn::crypto::md5(data.data(), total)) << total << " bytes in pieces of " << piece;
        }
    }
}

struct HmacCase {
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> data;
    std::string digest;
};

std::vector<HmacCase> rfc2202Suite() {
    std::vector<std::uint8_t> key4;
    // Key four is the 25 bytes 1 to 25. The 80-byte keys further down are longer than the 64-byte
    // block and so are hashed before use.
    for (std::uint8_t b = 1; b <= 25; ++b)
        key4.push_back(b);
    return {
        {repeated(0x0b, 16), bytesOf("Hi There"), "9294727a3638bb1c13f48ef8158bfc9d"},
        {bytesOf("Jefe"), bytesOf("what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738"},
        {repeated(0xaa, 16), repeated(0xdd, 50), "56be34521d144c88dbb8c733f0e8b3f6"},
        {key4, repeated(0xcd, 50), "697eaf0aca3a3aea3a75164746ffaa79"},
        {repeated(0x0c, 16), bytesOf("Test With Truncation"), "56461ef2342edc00f9bab995690efd4c"},
        {repeated(0xaa, 80), bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {repeated(0xaa, 80), bytesOf("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
}

TEST(HmacMd5, MatchesRfc2202Suite) {
    // Counts from 1, so a failure names the case by its number in the RFC.
    int n = 1;
    for (const HmacCase& c : rfc2202Suite()) {
        EXPECT_EQ(hex(sarn::crypto::hmacMd5(c.key.data(), c.key.size(), c.data.data(), c.data.size())), c.digest)
            << "test case " << n;
        ++n;
    }
}

// The signing chains key a context once and restart it after every signature.
TEST(HmacMd5, ResetToKeyedStartReusesTheKey) {
    // Kept in a named variable because first and third are references into it; indexing the
    // returned temporary directly would leave them dangling.
    const std::vector<HmacCase> suite = rfc2202Suite();
    const HmacCase& first = suite[0];
    const HmacCase& third = suite[2];
    sarn::crypto::HmacMd5 context(first.key.data(), first.key.size());
    context.update("something else entirely", 24);
    context.resetToKeyedStart();  // discards what was fed since keying
    context.update(first.data.data(), first.data.size());
    EXPECT_EQ(hex(context.finish()), first.digest);

    // A restart must also work after finish(), which has used up the running state. Feeding 3
    // bytes and then the rest must not change the digest.
    context.resetToKeyedStart();
    context.update(first.data.data(), 3);
    context.update(first.data.data() + 3, first.data.size() - 3);
    EXPECT_EQ(hex(context.finish()), first.digest);

    // A new key takes effect without a restart, and the restart below must return to this key and
    // not to the one given at construction.
    context.setKey(third.key.data(), third.key.size());
    context.update(third.data.data(), third.data.size());
    EXPECT_EQ(hex(context.finish()), third.digest);
    context.resetToKeyedStart();
    context.update(third.data.data(), third.data.size());
    EXPECT_EQ(hex(context.finish()), third.digest);
}

}  // namespace
