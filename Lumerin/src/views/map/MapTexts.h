#pragma once
// Texts the map view's panel and dialogs read and write: the zoom presets, the zoom and grid
// fields and the scale dialog's distance. Numbers are read like "%f" in the C locale: the longest
// number at the start, so "150%" reads 150.

#include <QString>
#include <QStringList>

#include <optional>

namespace maptexts {

// "%g%%" of each preset above the fit zoom, largest first; the caller adds the fit entry.
QStringList ZoomPresets(float fitZoom);

// The zoom field: per cent to a zoom; negative or unreadable text gives 0 (the fit zoom).
float ZoomFromText(const QString& text);

// The grid spacing field: 0 or below and unreadable text give 0 (no grid).
float GridSpacingFromText(const QString& text);

// The scale dialog's distance: none when nothing was read or the value is 0 or below.
std::optional<float> DistanceFromText(const QString& text);

// Message 829: the file's name and the reader's reason.
QString PlanNotLoadedMessage(const QString& path, const QString& reason);

}  // namespace maptexts

// The progress dialog's state through the reading: percentages move the bar; 100 ends it, a
// failure (non-zero status) ends it as cancelled.
class ReadingProgress {
public:
    static constexpr int kDone = 100;

    enum class Outcome { Running, Accepted, Cancelled };

    Outcome Post(int percentOrDone, int status);
    int Position() const { return position_; }
    QString PercentText() const { return percentText_; }
    bool Failed() const { return failed_; }

private:
    int position_ = 0;
    QString percentText_;
    bool failed_ = false;
};
