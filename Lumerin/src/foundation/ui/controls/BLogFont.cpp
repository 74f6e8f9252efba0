/*
 * Builds a QFont on top of the application's font, so an empty face name or a zero height keeps
 * that font's family or size.
 */
#include "ui/controls/BLogFont.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

BLogFont::BLogFont(int height_, int weight_, bool italic_, const QString& faceName_)
    : height(height_), weight(weight_), italic(italic_), faceName(faceName_.left(kMaxFaceLength))
{
}

QFont BLogFont::ToPointFont() const
{
    QFont font = QGuiApplication::font();
    if (!faceName.isEmpty())
        font.setFamilies({faceName, font.family()}); // fall back to the application's family
    // The sign is ignored: 85 and -85 both give 8.5 points.
    if (height != 0)
        font.setPointSizeF(std::abs(height) / 10.0);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? kWeightNormal : weight, 1, 1000)));
    font.setItalic(italic);
    return font;
}
