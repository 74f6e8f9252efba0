#include "views/CPlotControlPvT.h"

#include "session/BKestorPtr.h"

namespace {
constexpr std::int64_t kMinSweepSamples = 7'864'320;
constexpr std::int64_t kMaxSweepSamples = 393'216'000;

std::int64_t SamplesOver(Kestor* session, std::int64_t samples)
{
    if (session == nullptr) {
        return 0;
    }
    const std::int64_t rate = session->getRadioRate();
    // A session that reports no rate yet has no bounds rather than a division by zero.
    return rate == 0 ? 0 : samples / rate;
}
}  // namespace

std::int64_t CPlotControlPvT::MinSweepTimeOf(Kestor* session) { return SamplesOver(session, kMinSweepSamples); }
std::int64_t CPlotControlPvT::MaxSweepTimeOf(Kestor* session) { return SamplesOver(session, kMaxSweepSamples); }
std::int64_t CPlotControlPvT::GetMinSweepTime() { return MinSweepTimeOf(BKestorPtr().Get()); }
std::int64_t CPlotControlPvT::GetMaxSweepTime() { return MaxSweepTimeOf(BKestorPtr().Get()); }
