/*
 * Formats the axis texts through the string table; ScaleText derives its value from kSteps, so 10
 * steps give 10.
 */
#include "charts/PercentAxis.h"

#include "charts/ChartTexts.h"
#include "support/StringTable.h"

namespace percentaxis {

QString Label(int percent)
{
    return StringTable::Instance().Format(charttext::kPercent, percent);
}

QString ScaleText()
{
    return StringTable::Instance().Format(charttext::kPercentPerDivision, 100 / kSteps);
}

}  // namespace percentaxis
