#include "views/CSpectrumView.h"

#include "support/Trace.h"

void CSpectrumView::OpenViewFile(const QString& path, bool /*sensorTypeChanged*/)
{
    BTraceLog(true, kTraceApplication).Trace("The spectrum view cannot open %s yet.\n", path.toUtf8().constData());
}
