#pragma once
// The caption rules of the view tabs. A caption of the form first 'second' shows on two
// lines (the second without its apostrophes, in the normal font); a caption without " ("
// wraps at word breaks, so the tabs need only be as wide as its longest word; any other
// caption stays on one line. Ampersands are shown as they are.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QFontMetrics;
class QPainter;

struct TabCaptionParts
{
    enum class Kind { TwoLines, WordWrap, OneLine };
    Kind kind = Kind::OneLine;
    QString line1;  // the whole caption unless it has two lines
    QString line2;
};

TabCaptionParts SplitTabCaption(const QString& caption);

// The caption's size measured from a one-pixel-wide rectangle in the bold tab font: a
// two-line caption gives the width of its first line and the height of two lines, a wrapped
// one the width of its longest word.
QSize MeasureTabCaption(const QString& caption, const QFont& bold);

// Draws the caption centred vertically in `area`, left-aligned, in `color`; the painter's
// font is the same afterwards.
void DrawTabCaption(QPainter& painter, const QRect& area, const QString& caption, const QFont& bold,
                    const QFont& normal, const QColor& color);

// The text when it fits; otherwise its leading whole words that fit, followed by an
// ellipsis; a first word too long on its own is cut inside.
QString ElideAfterWholeWord(const QString& text, const QFontMetrics& metrics, int width);
