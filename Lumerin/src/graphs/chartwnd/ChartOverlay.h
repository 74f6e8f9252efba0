#pragma once
// What a chart-drawn window draws over its chart after the series: the channel identifiers
// (dashed brackets with the channels' short names and powers) and the channel groups (separator
// lines and names under the plot). Laid out after every refresh, resize and setting change;
// painting (ChartOverlayPainter) only draws these records.

#include "chart/ChartTypes.h"

#include <QRect>
#include <QString>

#include <vector>

namespace chartwnd {

// Text sizes in the font the overlay is drawn with: the widget's font measures them.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int Width(const QString& text) const = 0;
    virtual int LineHeight() const = 0;
    // The text cut with an ellipsis to fit the width.
    virtual QString Elide(const QString& text, int width) const = 0;
};

// One channel's bracket: a dashed vertical line at each edge from top to bottom, with feet
// pointing inwards; its short name centred above the bottom, its power above the top.
struct ChannelBracket {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int foot = 0;
    chart::Argb colour = 0;
    QString name;
    QRect nameRect;
    QString powerText;  // empty: no power shown
    QRect powerRect;
    chart::Argb powerColour = 0;
};

// A channel group's name between its boundary and the next one.
struct GroupLabel {
    QRect rect;
    QString text;
};

struct ChartOverlay {
    std::vector<ChannelBracket> brackets;
    // Vertical lines at the group boundaries after the first, over the plot's height.
    std::vector<int> separators;
    int separatorTop = 0;
    int separatorBottom = 0;
    chart::Argb separatorColour = 0;
    std::vector<GroupLabel> groupLabels;
    chart::Argb groupLabelColour = 0;

    bool IsEmpty() const { return brackets.empty() && separators.empty() && groupLabels.empty(); }
};

}  // namespace chartwnd
