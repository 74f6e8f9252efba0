#pragma once
// The live protocol session: one object per sensor connection. It owns the connection and
// its two threads (receive and delivery), the sensor's identity, radio bands, classifiers,
// open bands and streams, pending commands and the notification and message queues.

#include <Sarn/Sarn.h>

#include "platform/net/Socket.h"
#include "platform/sync/Event.h"
#include "classifiers/XercesInit.h"
#include "crypto/SigningSecrets.h"
#include "session/LocalService.h"
#include "bands/SensorRadioBand.h"
#include "session/SessionLock.h"
#include "session/Signing.h"
#include "streams/ChannelValidation.h"
#include "streams/decode/Decoders.h"
#include "session/StreamLink.h"
#include "support/Config.h"
#include "support/Log.h"
#include "wire/CommandContext.h"
#include "wire/CommandExchange.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sarn::detail {

class SensorClassifier;
class SensorSarnStream;
struct LoadedClassifierSet;

using MessagePtr = StreamMsgPtr<>;  // released through the message's own release

class SensorSarn final : public Sarn, public CommandContext {
public:
    SensorSarn(const std::string& basePath, SarnCallback* callback, const char16_t* clientName,
               std::uint16_t archiveSize, const void* archive);
    ~SensorSarn() override;

    // Sarn
    sarn::OpenStatus openSensor(bool* isMaster, const char16_t* address, char16_t** holder,
                                bool noLocalStart) override;
    void freeArray(void* array) override;
    SarnStream* createEventStream(SarnStreamRequest* request) override;
    RadioBand** getRadioBands(bool masterBands) override;
    Classifier** getClassifiers() override;
    bool isTemplateLoaded(unsigned templateId) override;
    unsigned* getTemplateList() override;
    bool setAntenna(sarn::AntennaSelect antenna) override;
    SensorStatus* getSensorStatus() override;
    WifiNICs* getWifiNICs() override;
    VspClient* getClients(unsigned* count) override;
    ChannelMap* getChannelList(unsigned templateId) override;
    bool kickClient(const char16_t* address, unsigned port, unsigned flag) override;
    bool setDebug(unsigned level) override;
    bool restartSensor(unsigned argument) override;
    SarnVSPConfigParams* getConfigParams() override;
    // The entry of the client list that is this session's own connection: the sensor lists the
    // client that asks too, by the address and port it sees.
    bool isOwnClient(const VspClient& client);

    // CommandContext (receive thread, critical section held)
    SessionLog* sessionLog() override { return &log_; }
    std::uint32_t vspVersion() const override { return vspVersion_; }
    SensorStatus& sensorStatus() override { return status_; }
    WifiNICs& wifiNICs() override { return nics_; }
    void setNicKind(std::uint16_t kind) override { nicKind_ = kind; }
    void setWifiCaps(std::uint8_t caps) override { wifiCaps_ = caps; }
    const MasterInfo& masterInfo() const override { return masterInfo_; }
    void setRadioBands(const std::vector<RadioBandInfo>& bands) override;
    void writeStatusLine() override;
    void dispatchStreamMessage(const std::uint8_t* message, std::size_t length) override;
    void streamsClosed(const std::uint8_t* message, std::size_t length, std::uint32_t expectedId,
                       bool solicited) override;
    void notify(SarnCallback* target, sarn::NotificationType type, std::uint32_t code) override;

    // Closes the session and joins its threads; called by shutdownSarn. Returns the thread
    // the caller runs on when it is one of ours, which someone else must join.
    std::thread stopForShutdown();

    // Commands waiting for their replies (for tests that watch the list stay bounded).
    std::size_t pendingCommandCount();
    // What the receive thread does with the bytes of each read, for a session without a
    // connection (fuzzing the receive path): frames them and acts on every whole message.
    // false once the session has ended, or when a receive thread runs.
    bool receiveBytes(const std::uint8_t* bytes, std::size_t count);

    // Shared with the band, stream and classifier objects of this session.
    SessionLock& lock() { return lock_; }
    bool sendAsync(std::unique_ptr<SensorCommand> command);  // critical section held
    bool sendSync(SensorCommand& command, std::unique_lock<std::mutex>& cs);
    std::uint32_t takeNextId() { return ++nextId_; }
    void raiseNextId(std::uint32_t id) {
        if (id > nextId_)
            nextId_ = id;
    }
    void link(StreamLink* link);
    void unlink(StreamLink* link);
    StreamLink* findLink(sarn::RequestType kind, std::uint32_t id) const;
    // Logs the text (when given) and queues a notification for target (type 0 and a null
    // target are only logged).
    void notifyf(SarnCallback* target, sarn::NotificationType type, std::uint32_t code, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // The same for the request of a band or stream, tied to it even when it has just been
    // unlinked; close codes name the stream.
    void notifyLink(StreamLink* link, sarn::NotificationType type, std::uint32_t code, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // A stream took a new request: queued notifications follow it.
    void retargetNotifications(StreamLink* link, SarnCallback* previous);
    // Called when a band or stream object is deleted: its queued work goes with it, and a
    // delivery in progress to it finishes first (unless we are that delivery).
    void forgetLink(StreamLink* link, std::unique_lock<std::mutex>& cs);
    // Marks every stream of the band closing and unlinks it (the band is being closed).
    void closeStreamsOfBand(const MonitoredBand* band);
    // Wakes the delivery thread for queued work (and lets messages held back for an opening
    // stream move on); the first work starts it. Critical section held.
    void wakeDelivery();

    const std::vector<StreamLink*>& links() const { return links_; }
    // Edges of the open monitored bands, and of the radio bands (a slave's cloned ones).
    std::vector<BandEdges> openBandEdges() const;
    std::vector<BandEdges> radioBandEdges() const;
    sarn::AntennaSelect sessionAntenna() const { return antenna_; }
    std::uint16_t recordPeriod() const { return recordPeriod_; }

    // Classifier templates for an interferer stream (lock held): ranges from the stream's
    // channels (which may be cut), then each wanted template loaded. true when any is loaded.
    bool loadTemplates(ApiGuard& guard, ChannelMap& streamChannels, const InterfererRequest& request);
    // Unloads every template; each remembers whether it was loaded as whether it is wanted.
    void unloadTemplatesForClose(ApiGuard& guard);

    const SarnVSPConfigParams& config() const { return config_; }
    bool isConnected() const { return connected_; }
    bool isRunning() const { return running_; }
    bool isMasterSession() const { return isMaster_; }
    std::uint8_t wifiCaps() const { return wifiCaps_; }
    std::uint16_t nicKind() const { return nicKind_; }

private:
    struct QueuedNotification {
        SarnNotification record;
        SarnCallback* target = nullptr;
        std::uint64_t streamSerial = 0;  // tied to a stream: dropped once it has closed
        bool closeCode = false;
    };
    struct QueuedMessage {
        std::uint64_t streamSerial = 0;
        MessagePtr message;
        std::vector<std::uint8_t> raw;  // undecoded, when no message
    };

    // openSensor steps
    sarn::OpenStatus connectAndHandshake(ApiGuard& guard, std::uint32_t address, const std::uint8_t mac[6]);
    sarn::OpenStatus handshake(ApiGuard& guard, const std::uint8_t mac[6]);
    sarn::OpenStatus runInitialQueries(ApiGuard& guard);
    sarn::OpenStatus decideMasterOrSlave(ApiGuard& guard);
    bool waitHandshakeEvent(ApiGuard& guard, platform::Event& event);
    void logConnectedSensor();

    bool signedSend(const std::uint8_t* bytes, std::size_t length, bool sign);

    // receive thread
    void receiveLoop();
    bool keepAlive(std::chrono::steady_clock::time_point now);
    // The receive loop's timer: expires unanswered commands and ends a session whose sensor
    // stays silent or whose data stays unsigned too long. false ends the receive thread.
    bool supervise(std::chrono::steady_clock::time_point now);
    // Ends the session (true) when unsigned data has waited too long or grown too large.
    bool unsignedLimitExceeded(std::unique_lock<std::mutex>& cs, std::chrono::steady_clock::time_point now);
    bool readAvailable();
    // Acts on the whole frames at the start of the receive buffer and keeps the rest.
    bool takeWholeFrames(std::unique_lock<std::mutex>& cs);
    // false ends the receive thread.
    bool takeFrame(std::unique_lock<std::mutex>& cs, const std::uint8_t* frame, std::size_t length);
    bool processMessage(std::unique_lock<std::mutex>& cs, const std::uint8_t* message, std::size_t length);
    bool dispatchEvent(std::unique_lock<std::mutex>& cs, const std::uint8_t* message, std::size_t length);
    bool handleMasterId(std::unique_lock<std::mutex>& cs, const std::uint8_t* message, std::size_t length);
    void fatal(std::unique_lock<std::mutex>& cs, const char* text, std::uint32_t code,
               const std::uint8_t* peerAddress = nullptr, const std::uint8_t* peerName = nullptr);

    // delivery thread
    void deliveryLoop();
    void deliverNotifications(std::unique_lock<std::mutex>& cs);
    void deliverMessages(std::unique_lock<std::mutex>& cs);
    void queueMessage(StreamLink* link, MessagePtr message);
    // A message of a stream still opening: decoded when delivered, once the open has set
    // what its decoding needs.
    void queueRawMessage(StreamLink* link, const std::uint8_t* message, std::size_t length);
    // Decodes a message of the stream; a corrupted one is logged and gives null.
    MessagePtr decodeFor(const SensorSarnStream& stream, const std::uint8_t* message, std::size_t length);
    void queueNotification(SarnCallback* target, StreamLink* link, sarn::NotificationType type, std::uint32_t code);

    void close();  // critical section held
    void clearRadioBands();
    void cloneMasterBands();
    void loadClassifierArchive(const std::uint8_t* archive, std::size_t size);
    void adoptClassifierSet(LoadedClassifierSet set);
    void replaceTemplateIds(const std::vector<unsigned>& ids);
    void loadClassifierFile();
    // An NICStatus message is not delivered: the NICs are queried again instead. true when handled.
    bool handleNicStatus(std::unique_lock<std::mutex>& cs, StreamMsg* message);

    XercesInit xerces_;  // the XML reader stays ready for as long as the session lives
    std::string basePath_;
    SessionLog log_;
    SarnPlatformSettings settings_;
    SarnVSPConfigParams config_;
    crypto::SigningSecrets secrets_;
    SessionLock lock_;

    SarnCallback* callback_;
    char16_t clientName_[32] = {};
    std::uint32_t address_ = 0;
    // The port of this session's sensor: the configured one unless the address named another.
    std::uint16_t port_ = 0;
    std::string peerName_;
    std::atomic<bool> running_{false};
    std::atomic<bool> connected_{false};
    bool signing_ = false;
    bool isMaster_ = false;
    std::uint32_t vspVersion_ = 0;
    sarn::AntennaSelect antenna_ = sarn::DEFAULT_ANTENNA;
    std::chrono::steady_clock::time_point lastAntennaTest_;
    std::uint32_t nextId_ = 0;
    static constexpr std::size_t MAX_TEMPLATE_IDS = 4096;
    std::vector<unsigned> templateIds_ = std::vector<unsigned>(MAX_TEMPLATE_IDS + 1, 0u);  // zero-terminated
    std::vector<std::uint8_t> classifierArchive_;
    std::uint16_t recordPeriod_ = 20;
    std::uint8_t wifiCaps_ = 6;
    std::uint16_t nicKind_ = 0xFFFF;
    std::uint64_t rxBytes_ = 0;
    std::chrono::steady_clock::time_point lastStatusLine_;

    SensorStatus status_;
    WifiNICs nics_;
    MasterInfo masterInfo_;
    std::vector<std::uint8_t> masterBandList_;

    std::vector<std::unique_ptr<SensorRadioBand>> radioBands_;
    std::vector<RadioBand*> radioBandArray_{nullptr};  // null-terminated view
    std::vector<std::unique_ptr<SensorRadioBand>> masterBands_;
    std::vector<RadioBand*> masterBandArray_{nullptr};
    // Bands replaced by a later RadioInfo stay alive: monitored bands may still point at them.
    std::vector<std::unique_ptr<SensorRadioBand>> retiredRadioBands_;
    SensorRadioBand defaultRadioBand_{*this};

    std::vector<StreamLink*> links_;
    std::vector<std::unique_ptr<SensorClassifier>> classifiers_;
    std::vector<Classifier*> classifierArray_{nullptr};

    platform::net::Socket socket_;
    std::unique_ptr<CommandExchange> exchange_;
    SigningState signingState_;
    LocalService localService_;
    bool startedService_ = false;

    // Handshake
    bool inHandshake_ = false;
    platform::Event masterSeen_{true};
    platform::Event bandListSeen_{true};
    platform::Event templateListSeen_{true};

    // Receive side
    std::thread receiveThread_;
    std::vector<std::uint8_t> receiveBuffer_;
    std::size_t receiveFill_ = 0;
    std::vector<std::vector<std::uint8_t>> unverified_;  // waiting for the SYSSIGN that covers them
    std::size_t unverifiedBytes_ = 0;
    std::chrono::steady_clock::time_point unverifiedSince_;
    unsigned waitErrors_ = 0;
    std::chrono::steady_clock::time_point nextPing_;
    std::chrono::steady_clock::time_point nextPoll_;
    std::chrono::steady_clock::time_point lastHeard_;  // the last whole (verified) message from the sensor

    // Delivery side
    std::thread deliveryThread_;
    platform::Event wake_{true};
    std::deque<QueuedNotification> notifications_;
    std::deque<QueuedMessage> messages_;
    std::uint64_t deliveringSerial_ = 0;
    std::condition_variable deliveryDone_;

    friend class SensorRadioBand;
    friend class SensorMonitoredBand;
};

}  // namespace sarn::detail
