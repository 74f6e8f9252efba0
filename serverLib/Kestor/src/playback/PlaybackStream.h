#pragma once
// One recorded stream section fed into one receiver: a request's messages, or a cache's saved
// state only. Positions and reads are the controller's stream lock's to guard.

#include "playback/PlaybackController.h"
#include "playback/SectionReader.h"

#include <Sarn/Sarn.h>

#include <cstdint>
#include <vector>

namespace kestor {

class PlaybackController::PlaybackStream : public SarnStream {
public:
    // request: null for a cache. index: the section's messages (see indexSection).
    PlaybackStream(PlaybackController& controller, SarnStreamRequest* request, ServerStream* stream,
                   const RecordedSection& section, std::uint32_t key, std::vector<playback::RecordedMessage> index);
    // Leaves the stream list and is destroyed; waits for a delivery in flight on another thread.
    bool close() override;

    virtual bool isSkipping() const { return false; }
    // The message at the current index, or null (nothing to deliver, or the stream ended).
    virtual StreamMsg* readMessage(time32 target, const playback::RecordedMessage& message);
    virtual void releaseMessage(StreamMsg* message);

    // Delivers what is due: messages up to now (or up to target when skipping).
    void advance(time32 now, time32 target);
    // Back to the recorded start: the saved state into the receiver, the first message next.
    void rewind();

    ServerStream* stream() const { return stream_; }
    bool closed() const { return closed_; }
    // Closed from inside a delivery: no more deliveries, removed after the step.
    void markClosed() { closed_ = true; }
    std::uint32_t key() const { return key_; }
    std::size_t nextIndex() const { return next_; }

protected:
    // Reads the payload into message with its serialiser at the recording's version. On a
    // refusal the stream ends before this message with a log line and message is freed.
    template <typename Message>
    Message* readInto(Message* message, const playback::RecordedMessage& recorded);
    // Ends the stream before message i, with its reason in the log.
    void endAt(std::size_t i, const char* reason);

    PlaybackController& controller_;
    ServerStream* const stream_;
    const RecordedSection section_;
    const std::uint32_t key_;
    std::vector<playback::RecordedMessage> index_;
    std::size_t next_ = 0;  // messages consumed
    std::vector<std::uint8_t> buffer_;
    bool closed_ = false;
};

class PlaybackController::streamFFT final : public PlaybackStream {
public:
    // updateMs: the band's update interval; the step is whole seconds, at least one.
    streamFFT(PlaybackController& controller, SarnStreamRequest* request, ServerStream* stream,
              const RecordedSection& section, std::uint32_t key, std::vector<playback::RecordedMessage> index,
              std::uint32_t updateMs);
    bool isSkipping() const override { return true; }
    // Messages older than target - window are skipped by their index entries, undecoded.
    StreamMsg* readMessage(time32 target, const playback::RecordedMessage& message) override;

    std::int64_t stepSeconds() const { return step_; }
    std::int64_t windowSeconds() const { return window_; }

private:
    const std::int64_t step_;
    const std::int64_t window_;
};

class PlaybackController::streamAQ final : public PlaybackStream {
public:
    using PlaybackStream::PlaybackStream;
    StreamMsg* readMessage(time32 target, const playback::RecordedMessage& message) override;
};

class PlaybackController::streamInt final : public PlaybackStream {
public:
    using PlaybackStream::PlaybackStream;
    StreamMsg* readMessage(time32 target, const playback::RecordedMessage& message) override;
    // Times of the first and the last "Up" event of the section; 0 when none.
    void eventBounds(time32& first, time32& last);
    // The first "Up" event from the current index on, leaving the position as it is; 0 when none.
    time32 nextEventTime();

private:
    // The event kind of message i, or 0 when it does not read.
    std::uint32_t eventAt(std::size_t i);
};

class PlaybackController::streamWifi final : public PlaybackStream {
public:
    using PlaybackStream::PlaybackStream;
    StreamMsg* readMessage(time32 target, const playback::RecordedMessage& message) override;
};

}  // namespace kestor
