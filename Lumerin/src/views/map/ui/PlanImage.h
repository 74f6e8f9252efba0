#pragma once
// The floor plan's picture as the map view reads it: a port so tests can count decodes, and its
// reader-backed form. A file is opened with limits: its size is read from the header first and a
// picture over 16,384 pixels a side or 256 MiB of pixels is refused before anything is decoded.

#include <QImage>
#include <QString>

#include <cstdint>

struct PlanPicture {
    QImage image;    // null when refused
    QString reason;  // why, for the message naming the file
    bool Loaded() const { return !image.isNull(); }
};

class PlanImage {
public:
    virtual ~PlanImage() = default;
    virtual PlanPicture Load(const QString& path) = 0;
};

class ReaderPlanImage : public PlanImage {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixelBytes = std::int64_t{256} * 1024 * 1024;
    // The program's limit for any one picture, in MiB (QImageReader::setAllocationLimit).
    static constexpr int kAllocationLimitMiB = 256;

    PlanPicture Load(const QString& path) override;
    // Pictures decoded so far (refused headers do not count).
    int Decodes() const { return m_decodes; }

private:
    int m_decodes = 0;
};
