/*
 * Writes the core's export text to the file, counting an empty text as success without writing.
 */
#include "chartwnd/ui/ChartExport.h"

#include "chartwnd/ChartWindowCore.h"
#include "ui/ExportFile.h"

namespace chartwnd {

bool ExportDataText(ExportFile& file, const ChartWindowCore& core)
{
    const QString text = core.ExportDataText();
    return text.isEmpty() || file.WriteString(text);
}

}  // namespace chartwnd
