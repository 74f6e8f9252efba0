#pragma once
// Draws the report's lines on a printer, one under the other, in the calculator's print font.
#include "core/PrintReport.h"
#include <vector>

class QPrinter;

namespace halvick {

// False when the printer could not be started or the page not finished.
bool printReport(QPrinter& printer, const std::vector<PrintLine>& lines);

} // namespace halvick
