/*
 * Keeps one process-wide sink pointer, which Install swaps and Request calls.
 */
#include "settings/BandWarningSink.h"

namespace {

BandWarningSink*& installed()
{
    // Created on first use, so it is ready even during static initialisation.
    static BandWarningSink* sink = nullptr;
    return sink;
}

}  // namespace

BandWarningSink* BandWarningSink::Install(BandWarningSink* sink)
{
    BandWarningSink* previous = installed();
    installed() = sink;
    return previous;
}

BandWarningSink* BandWarningSink::Installed()
{
    return installed();
}

void BandWarningSink::Request()
{
    if (BandWarningSink* sink = installed())
        sink->ShowBandWarning();
}
