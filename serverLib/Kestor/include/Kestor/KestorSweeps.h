#pragma once
// Sweeps: the points of one spectrum or time trace. The session keeps its sweeps in these
// classes, and the console builds its own instances as the destinations of the buffers' copy
// operations, which fill them through setPoint.

#include <Kestor/KestorTypes.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

// Session FFT types 0-4: 0 and 2 signed dBm bytes, 1 unsigned half units (0 to 127.5),
// 3 and 4 high definition (12-bit points, 1/16 dB).
namespace kestor {
constexpr int FFT_TYPE_COUNT = 5;
KESTOR_EXPORT bool isHighDefinitionFftType(int fftType);
}  // namespace kestor

class KESTOR_EXPORT Sweep {
public:
    virtual ~Sweep();

    // Makes room for n points; the same n keeps the points. false (and no points) when the
    // memory cannot be had.
    virtual bool setSize(unsigned n) = 0;
    // Indexes outside the sweep are ignored (set) or read as 0 (get).
    virtual void setPoint(unsigned i, float value) = 0;
    virtual float getPoint(unsigned i) const = 0;

    unsigned getCount() const { return count_; }
    float getLowest() const { return lowest_; }
    float getHighest() const { return highest_; }
    void setRange(float lowest, float highest) {
        lowest_ = lowest;
        highest_ = highest;
    }
    std::uint32_t getTimeStamp() const { return timeStamp_; }
    void setTimeStamp(std::uint32_t time) { timeStamp_ = time; }

    // Lowest +infinity, highest -infinity, time 0.
    void resetHeader();
    // Lowest, highest and time of the other sweep; nothing given resets.
    void copyHeader(const Sweep* other);

protected:
    Sweep();
    Sweep(const Sweep&) = default;
    Sweep& operator=(const Sweep&) = default;

    unsigned count_ = 0;

private:
    float lowest_;
    float highest_;
    std::uint32_t timeStamp_ = 0;
    std::uint32_t spare_ = 0;  // kept for the layout; nothing reads it
};

// One byte a point.
class KESTOR_EXPORT FftSweep : public Sweep {
public:
    explicit FftSweep(int fftType);
    FftSweep(int fftType, unsigned n);
    FftSweep(const FftSweep&) = delete;
    FftSweep& operator=(const FftSweep&) = delete;
    ~FftSweep() override;

    bool setSize(unsigned n) override;
    // Type 1 keeps value x 2 (0 to 255), the others the value (-128 to 127), truncated toward
    // zero; a value beyond the range stops at its edge.
    void setPoint(unsigned i, float value) override;
    float getPoint(unsigned i) const override;

    int getFftType() const { return fftType_; }
    // The stored points as they travel in messages and recordings.
    std::uint8_t* bytes() { return bytes_.get(); }
    const std::uint8_t* bytes() const { return bytes_.get(); }
    std::size_t byteCount() const { return bytesFor(count_); }
    // Bytes that n points take.
    virtual std::size_t bytesFor(unsigned n) const { return n; }

protected:
    // Allocates bytesFor(n) zeroed bytes (the constructors of derived classes call it
    // themselves: bytesFor is not theirs yet inside this class's constructor).
    bool allocate(unsigned n);

private:
    int fftType_;
    std::unique_ptr<std::uint8_t[]> bytes_;
};

// 12-bit points packed two in three bytes: point i starts at byte 3i/2; an even point fills
// that byte and the high half of the next, an odd one the low half of that byte and the next.
// Raw value = (dBm + 48) x 16, so -176.0 to 79.9375 dBm in steps of 1/16; setPoint holds a
// value beyond them at the edge.
class KESTOR_EXPORT FftHDSweep : public FftSweep {
public:
    explicit FftHDSweep(int fftType) : FftSweep(fftType) {}
    FftHDSweep(int fftType, unsigned n);

    void setPoint(unsigned i, float value) override;
    float getPoint(unsigned i) const override;
    std::size_t bytesFor(unsigned n) const override { return (std::size_t{3} * n + 1) / 2; }
};

// Float points (dBm) of a power-versus-frequency or power-versus-time sweep.
class KESTOR_EXPORT SoftSweep : public Sweep {
public:
    SoftSweep() = default;
    explicit SoftSweep(unsigned n);
    SoftSweep(const SoftSweep&) = delete;
    SoftSweep& operator=(const SoftSweep&) = delete;
    ~SoftSweep() override;

    bool setSize(unsigned n) override;
    void setPoint(unsigned i, float value) override;
    float getPoint(unsigned i) const override;
    const float* points() const { return points_.get(); }

private:
    std::unique_ptr<float[]> points_;
};

// FFT sweeps of one type, oldest first. The cache owns its sweeps; a destination of
// RtFftPlotBuffer::cpySweeps is filled sweep by sweep from the oldest of both.
class KESTOR_EXPORT FftSweepCache {
public:
    explicit FftSweepCache(int fftType, int pointCount = 0);
    FftSweepCache(const FftSweepCache&) = delete;
    FftSweepCache& operator=(const FftSweepCache&) = delete;
    virtual ~FftSweepCache();

    virtual int getCount() const;
    virtual int getPointCount();
    // (points << 16) | (sweeps & 0xFFFF)
    int getCacheShape();

    int getFftType() const { return fftType_; }
    void setPointCount(int points) { pointCount_ = points; }
    std::uint32_t getNewestTime() const { return newestTime_; }

    // Takes the sweep; its time becomes the newest time.
    void addSweep(std::unique_ptr<FftSweep> sweep);
    // Index 0 is the oldest; null outside the cache.
    FftSweep* getSweep(int index);
    const FftSweep* getSweep(int index) const;
    void removeOldest();
    void clear();

protected:
    std::deque<std::shared_ptr<FftSweep>>& sweeps() { return sweeps_; }
    const std::deque<std::shared_ptr<FftSweep>>& sweeps() const { return sweeps_; }
    void setNewestTime(std::uint32_t time) { newestTime_ = time; }

    int pointCount_;

private:
    int fftType_;
    std::uint32_t newestTime_ = 0;
    std::deque<std::shared_ptr<FftSweep>> sweeps_;
};
