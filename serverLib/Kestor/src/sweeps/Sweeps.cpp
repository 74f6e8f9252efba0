/*
 * Stores sweeps in three densities, one byte, twelve bits or one float per point, and queues FFT
 * sweeps by age. setPoint encodes a value and getPoint decodes it, so the compact forms return a
 * rounded value. An index outside the sweep is ignored on writing and reads as 0. Changing the
 * size discards the points, and nothing here locks, so sharing a sweep between threads is up to
 * its owner.
 */
#include <Kestor/KestorSweeps.h>

#include "sweeps/Truncate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr float HD_OFFSET_DB = 48.0f;
constexpr float HD_STEPS_PER_DB = 16.0f;
constexpr float HD_WORD_UNITS_PER_DB = 256.0f;  // the 12 bits sit in bits 15-4 of the word
constexpr int HALF_UNIT_TYPE = 1;
// The 12 bits of a high-definition code are signed: -176.0 to +79.9375 dBm.
constexpr std::int32_t HD_LOWEST_CODE = -2048;
constexpr std::int32_t HD_HIGHEST_CODE = 2047;

using kestor::truncatedTo;

}  // namespace

namespace kestor {

bool isHighDefinitionFftType(int fftType) { return fftType == 3 || fftType == 4; }

}  // namespace kestor

Sweep::Sweep() { resetHeader(); }
Sweep::~Sweep() = default;

void Sweep::resetHeader() {
    // The limits start inverted so that the first finite value compared with them replaces both.
    lowest_ = std::numeric_limits<float>::infinity();
    highest_ = -std::numeric_limits<float>::infinity();
    timeStamp_ = 0;
    spare_ = 0;
}

void Sweep::copyHeader(const Sweep* other) {
    if (other == nullptr) {
        resetHeader();
        return;
    }
    lowest_ = other->lowest_;
    highest_ = other->highest_;
    timeStamp_ = other->timeStamp_;
    spare_ = 0;
}

FftSweep::FftSweep(int fftType) : fftType_(fftType) {}

FftSweep::FftSweep(int fftType, unsigned n) : fftType_(fftType) { allocate(n); }

FftSweep::~FftSweep() = default;

bool FftSweep::allocate(unsigned n) {
    bytes_.reset();
    count_ = n;
    if (n == 0)
        return true;
    // The trailing parentheses zero the bytes. Failure shows as null instead of an exception, and
    // the sweep is then left empty with count 0.
    bytes_.reset(new (std::nothrow) std::uint8_t[bytesFor(n)]());
    if (bytes_ == nullptr) {
        count_ = 0;
        return false;
    }
    return true;
}

bool FftSweep::setSize(unsigned n) {
    // An equal size keeps the points already stored; any other size starts again from zeroed
    // storage.
    if (n == count_)
        return true;
    return allocate(n);
}

// Type 1 keeps unsigned half units from 0 to 127.5: 10.7 is stored as 21 and reads back as 10.5.
// Other types keep signed whole units from -128 to 127, so -73.6 is stored as -73.
void FftSweep::setPoint(unsigned i, float value) {
    if (i >= count_)
        return;
    // A value beyond the byte's range stops at its edge: keeping the low bits would turn
    // -150 dBm into +106 (recorded bytes never leave the range, so they store as before).
    if (fftType_ == HALF_UNIT_TYPE)
        bytes_[i] = truncatedTo<std::uint8_t>(value * 2.0f);
    else
        bytes_[i] = static_cast<std::uint8_t>(truncatedTo<std::int8_t>(value));
}

float FftSweep::getPoint(unsigned i) const {
    if (i >= count_)
        return 0.0f;
    if (fftType_ == HALF_UNIT_TYPE)
        return bytes_[i] / 2.0f;
    // The cast to a signed byte restores the sign: 0xB7 is 183 unsigned but reads as -73.
    return static_cast<float>(static_cast<std::int8_t>(bytes_[i]));
}

// Allocates here and not through the base constructor, where an override of bytesFor in this class
// would not yet be reached.
FftHDSweep::FftHDSweep(int fftType, unsigned n) : FftSweep(fftType) { allocate(n); }

void FftHDSweep::setPoint(unsigned i, float value) {
    if (i >= count_)
        return;
    // Sixteenths of a dB above -48: -50 dBm gives -32, or 0xFE0 in twelve bits. Without the clamp,
    // the mask below would wrap an extreme value round to the other sign.
    const std::int32_t steps = std::clamp(truncatedTo<std::int32_t>((value + HD_OFFSET_DB) * HD_STEPS_PER_DB),
                                          HD_LOWEST_CODE, HD_HIGHEST_CODE);
    const unsigned code = static_cast<std::uint32_t>(steps) & 0xFFFu;
    // Two points share three bytes, so points 0, 1 and 2 start at bytes 0, 1 and 3.
    std::uint8_t* b = bytes() + std::size_t{3} * i / 2;
    // 0xFE0 is written as FE and a high nibble 0 at an even index, or as a low nibble F and E0 at
    // an odd one. The neighbour's nibble is kept, so points can be set in any order.
    if (i % 2 == 0) {
        b[0] = static_cast<std::uint8_t>(code >> 4);
        b[1] = static_cast<std::uint8_t>((b[1] & 0x0Fu) | ((code & 0x0Fu) << 4));
    } else {
        b[0] = static_cast<std::uint8_t>((b[0] & 0xF0u) | (code >> 8));
        b[1] = static_cast<std::uint8_t>(code);
    }
}

float FftHDSweep::getPoint(unsigned i) const {
    if (i >= count_)
        return 0.0f;
    const std::uint8_t* b = bytes() + std::size_t{3} * i / 2;
    const unsigned word = b[0] * 256u + b[1];
    // Moves the code to the top of the word so that its sign bit becomes the sign of the int16.
    // For 0xFE0 that is 0xFE00, or -512; divided by 256 and less 48 it gives -50. At an odd index
    // the shift pushes the neighbour's nibble out.
    const auto aligned = static_cast<std::uint16_t>(i % 2 != 0 ? word << 4 : word & 0xFFF0u);
    return static_cast<std::int16_t>(aligned) / HD_WORD_UNITS_PER_DB - HD_OFFSET_DB;
}

SoftSweep::SoftSweep(unsigned n) { setSize(n); }
SoftSweep::~SoftSweep() = default;

bool SoftSweep::setSize(unsigned n) {
    if (n == count_)
        return true;
    points_.reset();
    count_ = n;
    if (n == 0)
        return true;
    points_.reset(new (std::nothrow) float[n]());
    if (points_ == nullptr) {
        count_ = 0;
        return false;
    }
    return true;
}

void SoftSweep::setPoint(unsigned i, float value) {
    if (i < count_)
        points_[i] = value;
}

float SoftSweep::getPoint(unsigned i) const { return i < count_ ? points_[i] : 0.0f; }

FftSweepCache::FftSweepCache(int fftType, int pointCount) : pointCount_(pointCount), fftType_(fftType) {}
FftSweepCache::~FftSweepCache() = default;  // the deque frees the sweeps oldest first

int FftSweepCache::getCount() const { return static_cast<int>(sweeps_.size()); }

int FftSweepCache::getPointCount() { return pointCount_; }

int FftSweepCache::getCacheShape() {
    // Points go in the upper half and sweeps in the lower: 1024 points and 5 sweeps give
    // 0x04000005. The mask keeps a large sweep count from spilling into the points.
    return static_cast<int>((static_cast<std::uint32_t>(getPointCount()) << 16) |
                            (static_cast<std::uint32_t>(getCount()) & 0xFFFFu));
}

void FftSweepCache::addSweep(std::unique_ptr<FftSweep> sweep) {
    if (sweep == nullptr)
        return;
    // Read before the sweep is moved away. Removing or clearing sweeps leaves this time as it is.
    newestTime_ = sweep->getTimeStamp();
    sweeps_.push_back(std::shared_ptr<FftSweep>(std::move(sweep)));
}

FftSweep* FftSweepCache::getSweep(int index) {
    // The cache keeps ownership, so the pointer should not be used once removeOldest or clear has
    // dropped that sweep.
    return index >= 0 && index < getCount() ? sweeps_[static_cast<std::size_t>(index)].get() : nullptr;
}

const FftSweep* FftSweepCache::getSweep(int index) const {
    return index >= 0 && index < getCount() ? sweeps_[static_cast<std::size_t>(index)].get() : nullptr;
}

void FftSweepCache::removeOldest() {
    if (!sweeps_.empty())
        sweeps_.pop_front();
}

void FftSweepCache::clear() { sweeps_.clear(); }
