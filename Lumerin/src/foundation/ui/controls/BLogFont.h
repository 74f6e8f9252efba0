#pragma once

#include <QFont>
#include <QString>

// A logical-font description: what a caller asks for before a real font is made from it.
// The height counts tenths of a point when the font is made as a point-size font.
struct BLogFont
{
    static constexpr int kMaxFaceLength = 31;
    static constexpr int kWeightNormal = 400;
    static constexpr int kWeightBold = 700;

    BLogFont() = default;
    BLogFont(int height, int weight, bool italic, const QString& faceName);

    int height = 0;
    int weight = 0; // 0 leaves the weight to the font (normal)
    bool italic = false;
    QString faceName; // empty: the application font's family

    // A font whose point size is height / 10; weights follow the 100..900 scale.
    QFont ToPointFont() const;
};
