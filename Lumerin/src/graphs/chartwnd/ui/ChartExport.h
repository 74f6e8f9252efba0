#pragma once
// The data rows of a chart-drawn window into its text export file.

class ExportFile;

namespace chartwnd {

class ChartWindowCore;

// False when the file refused the text.
bool ExportDataText(ExportFile& file, const ChartWindowCore& core);

}  // namespace chartwnd
