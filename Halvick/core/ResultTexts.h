#pragma once
// The texts of the five result labels and of the summary line.
#include "core/Computation.h"
#include <QLocale>
#include <QString>

namespace halvick {

// Shown for a result without a value.
inline const QString kNoValueText = QStringLiteral("\u2014");

struct ResultTexts {
    QString atten100ft;
    QString atten100m;
    QString totalAtten;
    QString avePower;
    QString efficiency;
};

// Each result rounded to its decimals (3, 3, 2, 2, 1) in the user's notation.
ResultTexts resultTexts(const Results& results, const QLocale& locale);

// The summary line; an empty product text reads "a product".
QString buildSummary(const QString& productText, double frequencyMHz, double runLengthFeet,
                     const QLocale& locale);

} // namespace halvick
