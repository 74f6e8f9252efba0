#pragma once
// What the software sweep buffers ask of their session, kept small so that they can be run on
// hand-made messages without one.

#include <Kestor/KestorTypes.h>

class KestorStream;

namespace kestor {

class SweepSessionLinks {
public:
    virtual ~SweepSessionLinks() = default;
    // The session's clock (recorded time in play-back). Delivery thread, no lock held.
    virtual time32 currentTime() = 0;
    // One for an open PvT stream plus every PvF subscription. Delivery thread, no lock of a
    // buffer held (the count takes the buffers' locks).
    virtual int openSoftwareStreamCount() = 0;
    // The buffer leaves the session's list of open buffers. GUI thread, no lock held.
    virtual void bufferClosed(KestorStream* buffer) = 0;
    // The one PvT stream the session allows has closed. GUI thread, no lock held.
    virtual void pvtStreamClosed() = 0;
};

}  // namespace kestor
