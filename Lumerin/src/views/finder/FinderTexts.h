#pragma once
// The finder's texts and exports: a level with its spread, the chooser entries and the two
// comma-separated exports (the log and the selected history).

#include "finder/FinderState.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// "L ± V" of whole dBm (both truncated).
QString FinderLevelText(const DeviceTxValue& value);
QString TransmitterLabelText(const TransmitterLabel& label);

struct FinderLogRow {
    QString time;
    QString note;
    QString level;
};

// The caption with the device's name after " -- " (the log holds one device's readings), a blank
// line, the column headers, then one line per row top to bottom. The note, typed by the user, is
// always quoted with its quotes doubled; the other fields only when needed.
QString FinderLogExport(const QString& caption, const QString& device, const std::vector<FinderLogRow>& rows);
// The chart's title, a blank line, the axes' captions, then "minutes,dBm" per kept value.
QString FinderHistoryExport(const QString& title, const QString& xCaption, const QString& yCaption,
                            const FinderState& state, std::int64_t pcNow);
