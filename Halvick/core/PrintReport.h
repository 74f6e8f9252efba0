#pragma once
// The printed report of a calculation, as lines of text with their font, and when it may be printed.
#include "core/ResultTexts.h"
#include <QString>
#include <vector>

namespace halvick {

struct PrintLine {
    int pointSize = 12;
    bool underline = false;
    QString text;  // empty for a blank line
    bool operator==(const PrintLine&) const = default;
};

struct PrintInputs {
    QString dateText;  // today in the user's short date format
    QString summary;   // the summary label's text
    QString product;
    QString runLength;
    QString frequency;
    ResultTexts results;  // the result labels' texts as shown
};

std::vector<PrintLine> printLines(const PrintInputs& inputs);

// Printing needs a product, both box texts and all five results.
bool printEnabled(const PrintInputs& inputs);

} // namespace halvick
