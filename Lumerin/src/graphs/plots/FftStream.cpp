/*
 * Turns each sweep an FFT buffer delivers into the data a trace draws. RequestOf and the type
 * mappings settle what to ask the session for, FftStreams::Open keeps the buffer it gets in the
 * trace's slot, and OnStreamData copies the newest sweep with CopyLastSweep and runs it through
 * ProcessSweep. The history behind max hold and type 5 lives in the previous FftTrace, not in
 * FftStreams, so the caller has to hand that trace back with the next message; null starts the
 * hold afresh.
 */
#include "plots/FftStream.h"

#include "plots/PvfStream.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "settings/CGraphSettings.h"
#include "settings/SaturatingMath.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

#include <algorithm>
#include <cstring>

namespace fft {

int FftTypeOfTrace(std::int16_t traceType, bool highDefinition)
{
    // Average and max hold open the same second power type. They part later: ProcessSweep holds
    // the maximum for type 2 and leaves type 1 as the buffer delivered it.
    switch (traceType) {
    case kCurrent:
        return highDefinition ? kHdPower : kPower;
    case kAverage:
    case kMaximumHold:
        return highDefinition ? kHdSecondPower : kSecondPower;
    case kDutyCurrent:
    case kDutyMaximumHold:
    case kDutyMaximumOfFive:
        return kDutyCycle;
    default:
        return kPower;
    }
}

int SpectrogramFftType(std::int16_t traceType, bool highDefinition)
{
    switch (traceType) {
    case 0:
        return highDefinition ? kHdPower : kPower;
    case 1:
        return highDefinition ? kHdSecondPower : kSecondPower;
    default:
        return kDutyCycle;
    }
}

bool IsMaximumHold(std::int16_t traceType)
{
    return traceType == kMaximumHold || traceType == kDutyMaximumHold;
}

std::unique_ptr<FftSweep> NewSweep(int fftType, unsigned n)
{
    if (kestor::isHighDefinitionFftType(fftType))
        return std::make_unique<FftHDSweep>(fftType, n);
    return std::make_unique<FftSweep>(fftType, n);
}

HeldSweep HeldSweep::Copy() const
{
    // When the new sweep has another count or there are no bytes, the copy reports 0 points, so
    // its unfilled values are not read as data.
    HeldSweep copy{NewSweep(sweep->getFftType(), sweep->getCount()), points};
    if (copy.sweep->getCount() == sweep->getCount() && sweep->byteCount() > 0)
        std::memcpy(copy.sweep->bytes(), sweep->bytes(), sweep->byteCount());
    else
        copy.points = 0;
    copy.sweep->copyHeader(sweep.get());
    return copy;
}

namespace {

// Point i of the fresh sweep takes the other's value where that one is higher (ordered: a NaN
// on either side changes nothing).
void HoldHigher(HeldSweep& fresh, const HeldSweep& other)
{
    // Points beyond the shorter sweep keep the fresh value: with 400 fresh and 300 held points,
    // 300 to 399 stay as they came.
    const unsigned common = std::min(fresh.points, other.points);
    for (unsigned i = 0; i < common; ++i) {
        const float held = other.Point(i);
        if (held > fresh.Point(i))
            fresh.sweep->setPoint(i, held);
    }
}

}  // namespace

std::unique_ptr<FftTrace> ProcessSweep(std::int16_t traceType, HeldSweep fresh, FftTrace* last)
{
    // One earlier sweep is enough, since the last drawn one already carries the maximum before it:
    // -80, -70, -75 draws -80, -70, -70.
    if (IsMaximumHold(traceType) && last != nullptr)
        HoldHigher(fresh, last->Drawn());
    std::deque<HeldSweep> copies;
    if (traceType == kDutyMaximumOfFive) {
        // This empties the last trace's copies, so the trace returned here has to take its place;
        // its drawn sweep stays intact.
        if (last != nullptr)
            copies = std::move(last->Copies());
        // The raw copy is taken before the loop below raises the fresh sweep. Copied afterwards, a
        // peak would be handed on from copy to copy and would not drop out after five sweeps.
        copies.push_front(fresh.Copy());
        while (copies.size() > kMaximumCopies)
            copies.pop_back();
        // Starts at 1 because copy 0 is the fresh sweep itself.
        for (std::size_t k = 1; k < copies.size(); ++k)
            HoldHigher(fresh, copies[k]);
    }
    auto trace = std::make_unique<FftTrace>(std::move(fresh));
    trace->Copies() = std::move(copies);
    return trace;
}

Request RequestOf(const CGraphSettings& settings, std::int32_t bandRuntimeId, int fftType)
{
    // Whole Hz, so an odd bandwidth loses half a hertz: 25001 gives 12500 on each side. The
    // saturating sums keep extreme frequencies from wrapping round.
    const std::int64_t half = settings.GetRBW() / 2;
    return Request{bandRuntimeId, saturating::Sub(settings.GetStartFreq(), half),
                   saturating::Add(settings.GetStopFreq(), half), fftType};
}

void TakeBandResolution(CGraphSettings& settings)
{
    const BBCManager* manager = BBCManager::GetInstance();
    if (const BBCBand* band = manager != nullptr ? manager->GetBand(settings.GetBandId()) : nullptr)
        settings.SetRBW(band->GetResolutionBandwidth());
}

HeldSweep CopyLastSweep(RtFftPlotBuffer& buffer)
{
    // Tested before the cast below, where a negative count would become a huge unsigned one.
    const int n = buffer.getNumPoints();
    if (n <= 0)
        return {NewSweep(buffer.getFftType(), 0), 0};
    HeldSweep held{NewSweep(buffer.getFftType(), static_cast<unsigned>(n)), 0};
    // The copy may fill fewer points than the window has (a sweep narrower than the band's).
    const int copied = buffer.cpyLastSweep(held.sweep.get());
    // A negative result counts as no points, and a result above the sweep's count is cut to it, so
    // indexes below `points` stay within the sweep.
    held.points = static_cast<unsigned>(std::clamp(copied, 0, static_cast<int>(held.sweep->getCount())));
    return held;
}

FftStreams::~FftStreams()
{
    for (int trace = 0; trace < kTraces; ++trace)
        Close(trace);
}

RtFftPlotBuffer* FftStreams::Buffer(int trace) const
{
    return trace >= 0 && trace < kTraces ? m_buffers[static_cast<std::size_t>(trace)] : nullptr;
}

int FftStreams::Open(int trace, const Request& request, Kestor* session, NotificationCallback* callback,
                     bool playback)
{
    if (trace < 0 || trace >= kTraces)
        return pvf::kStateNoData;
    // The old stream is closed first, even when there is no session or the new request is refused;
    // the slot is then left empty.
    Close(trace);
    RtFftPlotBuffer* buffer = session != nullptr ? session->openRtFftPlotBuffer(request.bandRuntimeId, request.startHz,
                                                                                 request.stopHz, request.fftType, callback)
                                                 : nullptr;
    m_buffers[static_cast<std::size_t>(trace)] = buffer;
    if (buffer != nullptr)
        return pvf::kStateStreamOpen;
    return playback ? pvf::kStateRefusedInPlayback : pvf::kStateNoData;
}

bool FftStreams::Close(int trace)
{
    RtFftPlotBuffer* buffer = Buffer(trace);
    if (buffer == nullptr)
        return false;
    // The slot is emptied before close(), so a call that comes back here during the close finds no
    // buffer and does not close it twice.
    m_buffers[static_cast<std::size_t>(trace)] = nullptr;
    buffer->close();
    return true;
}

bool FftStreams::HasBuffer(int trace) const
{
    return Buffer(trace) != nullptr;
}

bool FftStreams::AnyBuffer() const
{
    return std::any_of(m_buffers.begin(), m_buffers.end(), [](const RtFftPlotBuffer* buffer) { return buffer != nullptr; });
}

FftStreams::Data FftStreams::OnStreamData(int trace, std::int16_t traceType, FftTrace* last)
{
    Data data;
    RtFftPlotBuffer* buffer = Buffer(trace);
    if (buffer == nullptr) {
        data.traceState = pvf::kStateNoData;
        return data;
    }
    HeldSweep fresh = CopyLastSweep(*buffer);
    // An empty copy returns before ProcessSweep, so `last` keeps its copies and can go on being
    // drawn and held against.
    if (fresh.points == 0) {
        data.traceState = pvf::kStateStreamOpen;
        return data;
    }
    data.traceState = pvf::kStateShowing;
    data.trace = ProcessSweep(traceType, std::move(fresh), last);
    return data;
}

}  // namespace fft
