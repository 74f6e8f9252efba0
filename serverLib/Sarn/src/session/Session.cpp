// Construction, destruction and the simple operations of the live session.

#include "session/SensorSarn.h"

#include "bands/SensorRadioBand.h"
#include "session/SensorClassifier.h"
#include "support/Text.h"
#include "wire/NameTables.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace sarn::detail {

namespace {
constexpr std::size_t RECEIVE_BUFFER_SIZE = 65536;

// Where the failures of commands go whose callback has gone.
class DiscardingCallback final : public SarnCallback {
public:
    void notify(const SarnNotification*) override {}
};
}  // namespace

SensorSarn::SensorSarn(const std::string& basePath, SarnCallback* callback, const char16_t* clientName,
                       std::uint16_t archiveSize, const void* archive)
    : basePath_(basePath), log_(basePath), callback_(callback) {
    readPlatformSettings(basePath_, settings_, &log_);
    readConfigFile(basePath_, config_, &log_);

    // The path depends on the platform settings, so they have to be read before this point.
    const std::string secretsPath = signingKeyFilePath(settings_, basePath_);
    std::string secretsError;
    // Defaults go in before the load so the session has secrets even without a settings file; a
    // refused file is only logged and construction goes on.
    secrets_ = crypto::defaultSigningSecrets();
    if (crypto::loadSigningSecrets(secretsPath, secrets_, secretsError) == crypto::SecretsLoad::Refused)
        log(&log_, LOG_WARNING, 0xF8010000, "Signing settings not used: %s", secretsError.c_str());

    copyToFixed(clientName_, 32, std::u16string_view(clientName ? clientName : u"", u16len(clientName, 32)));
    // Clears everything after the name, so a 5-unit name leaves units 5 to 31 zero and nothing
    // stale follows it in the fixed field.
    for (std::size_t i = u16len(clientName_, 32); i < 32; ++i)
        clientName_[i] = 0;

    exchange_ = std::make_unique<CommandExchange>(
        *this, [this](const std::uint8_t* bytes, std::size_t length, bool sign) { return signedSend(bytes, length, sign); });
    exchange_->setSyncTimeout(std::chrono::milliseconds(settings_.commandTimeoutMs));
    receiveBuffer_.resize(RECEIVE_BUFFER_SIZE);
    // Backdated so that the time since the last antenna test already reads five seconds on a new
    // session.
    lastAntennaTest_ = std::chrono::steady_clock::now() - std::chrono::seconds(5);
    lastStatusLine_ = std::chrono::steady_clock::now();

    {
        std::lock_guard<std::mutex> cs(lock_.criticalSection());
        // Both a size and a pointer are needed for the caller's archive to be used; if either is
        // missing the classifier file is loaded instead.
        if (archiveSize != 0 && archive != nullptr) {
            const auto* bytes = static_cast<const std::uint8_t*>(archive);
            loadClassifierArchive(bytes, archiveSize);
            classifierArchive_.assign(bytes, bytes + archiveSize);  // handed to other clients as master
        } else
            loadClassifierFile();
    }
    // Set last: queueNotification drops everything while this is false, so trouble met during
    // construction reaches the log but not the callback.
    running_ = true;
}

// Tears down in two stages: state and links go under the critical section, then the threads are
// joined outside it.
SensorSarn::~SensorSarn() {
    {
        std::lock_guard<std::mutex> cs(lock_.criticalSection());
        if (running_)
            close();
        // Done even if close() ran earlier through stopForShutdown; messages_ in particular is not
        // emptied by close().
        exchange_->closeAll();
        notifications_.clear();
        messages_.clear();
        // Bands and streams the client never closed: the session frees them now.
        std::vector<StreamLink*> remaining;
        // The list is emptied and every link marked unlinked before the first delete, so an
        // unlink() from a link's destructor finds nothing to do and cannot disturb this loop.
        remaining.swap(links_);
        for (StreamLink* link : remaining)
            link->linked = false;
        for (StreamLink* link : remaining)
            delete link;
    }
    // Joined only after the critical section is released, because both threads take it and could
    // otherwise never finish. A thread already joined or moved out by stopForShutdown is not
    // joinable and is skipped.
    if (receiveThread_.joinable())
        receiveThread_.join();
    if (deliveryThread_.joinable())
        deliveryThread_.join();
}

// The caller must hold the critical section. The flags drop before the socket is shut down and the
// events are set, so whoever wakes finds the session stopped. Links are not freed and threads are
// not joined here.
void SensorSarn::close() {
    callback_ = nullptr;
    connected_ = false;
    running_ = false;
    notifications_.clear();
    socket_.shutdownBoth();
    wake_.set();
    // Handshake waits end with the connection.
    masterSeen_.set();
    bandListSeen_.set();
    templateListSeen_.set();
    localService_.stop();
    startedService_ = false;
    exchange_->closeAll();
}

// Closes the session and joins its threads, except the one making this call, since a thread cannot
// join itself. That thread's handle is returned, and the receiver must join or detach it, because
// destroying a joinable std::thread terminates the program. The result is empty when called from
// outside.
std::thread SensorSarn::stopForShutdown() {
    {
        std::lock_guard<std::mutex> cs(lock_.criticalSection());
        close();
    }
    const auto self = std::this_thread::get_id();
    std::thread callers;
    if (receiveThread_.joinable()) {
        if (receiveThread_.get_id() == self)
            callers = std::move(receiveThread_);
        else
            receiveThread_.join();
    }
    if (deliveryThread_.joinable()) {
        if (deliveryThread_.get_id() == self)
            callers = std::move(deliveryThread_);
        else
            deliveryThread_.join();
    }
    return callers;
}

std::size_t SensorSarn::pendingCommandCount() {
    std::lock_guard<std::mutex> cs(lock_.criticalSection());
    return exchange_->pendingCount();
}

bool SensorSarn::sendAsync(std::unique_ptr<SensorCommand> command) {
    return exchange_->sendAsync(std::move(command));
}

// The caller passes the critical section held; it is dropped during the wait for the reply, so
// session state read before the call may have changed after it.
bool SensorSarn::sendSync(SensorCommand& command, std::unique_lock<std::mutex>& cs) {
    return exchange_->sendSync(command, cs);
}

// The linked flag makes a second call harmless, so a link appears at most once. Links still listed
// when the session is destroyed are deleted by it, so one deleted elsewhere must be unlinked
// first.
void SensorSarn::link(StreamLink* l) {
    if (!l->linked) {
        links_.push_back(l);
        l->linked = true;
    }
}

void SensorSarn::unlink(StreamLink* l) {
    if (l->linked) {
        links_.erase(std::remove(links_.begin(), links_.end(), l), links_.end());
        l->linked = false;
    }
}

// Matches kind and id together, so links of different kinds may share an id. Returns null when
// nothing matches.
StreamLink* SensorSarn::findLink(sarn::RequestType kind, std::uint32_t id) const {
    for (StreamLink* l : links_)
        if (l->kind == kind && l->id == id)
            return l;
    return nullptr;
}

// Cuts every path by which the session could still reach the link: the list, pending commands,
// both queues and a delivery in progress. Call it with the critical section held; the wait at the
// end may release it for a while.
void SensorSarn::forgetLink(StreamLink* l, std::unique_lock<std::mutex>& cs) {
    unlink(l);
    // A reply still on its way (an antenna test, say) must not reach a request that is gone.
    static DiscardingCallback nobody;
    exchange_->retarget(l->notifyTarget, &nobody);
    notifications_.erase(std::remove_if(notifications_.begin(), notifications_.end(),
                                        [l](const QueuedNotification& n) { return n.streamSerial == l->serial; }),
                         notifications_.end());
    messages_.erase(std::remove_if(messages_.begin(), messages_.end(),
                                   [l](const QueuedMessage& m) { return m.streamSerial == l->serial; }),
                    messages_.end());
    // A delivery to this link in progress finishes first, unless we are that delivery. Its
    // callback may call into the session, so other API calls may run meanwhile.
    if (deliveringSerial_ == l->serial && deliveryThread_.get_id() != std::this_thread::get_id()) {
        // The wait itself releases only the critical section. With the busy mark still held, a
        // callback that calls the API would block and the delivery would never end.
        lock_.yieldBusy();
        // The predicate reads the link, so the link must stay alive until this returns.
        deliveryDone_.wait(cs, [&] { return deliveringSerial_ != l->serial; });
        lock_.takeBusy(cs);
    }
}

void SensorSarn::notify(SarnCallback* target, sarn::NotificationType type, std::uint32_t code) {
    notifyf(target, type, code, nullptr);
}

void SensorSarn::notifyf(SarnCallback* target, sarn::NotificationType type, std::uint32_t code, const char* format,
                         ...) {
    if (format) {
        std::va_list args;
        va_start(args, format);
        vlog(&log_, type, code, format, args);
        va_end(args);
    }
    // A null target means the session's own callback, which is null itself after close(); the
    // notification is then dropped on queueing.
    if (!target)
        target = callback_;
    StreamLink* tied = nullptr;
    // Finds the link by its target, and the first match wins. Where several links share one
    // target, notifyLink is the exact way to name the link.
    for (StreamLink* l : links_)
        if (l->notifyTarget == target && l->kind >= sarn::MONITORED_BAND && l->kind <= sarn::SNAPSHOT_BUFFER) {
            tied = l;
            break;
        }
    queueNotification(target, tied, type, code);
}

void SensorSarn::notifyLink(StreamLink* link, sarn::NotificationType type, std::uint32_t code, const char* format, ...) {
    if (format) {
        std::va_list args;
        va_start(args, format);
        vlog(&log_, type, code, format, args);
        va_end(args);
    }
    queueNotification(link->notifyTarget, link, type, code);
}

void SensorSarn::queueNotification(SarnCallback* target, StreamLink* link, sarn::NotificationType type,
                                   std::uint32_t code) {
    // Information notices end in the log and are not queued.
    if (type == sarn::NOTIFY_INFORMATION || !target || !running_)
        return;
    QueuedNotification n;
    n.record.type = type;
    n.record.code = code;
    n.target = target;
    if (link) {
        n.streamSerial = link->serial;
        // Only these two codes carry the stream pointer to the client; the cast yields null for a
        // link that is not a SarnStream.
        n.closeCode = code == 0x20000000 || code == 0x30000000;
        if (n.closeCode)
            n.record.stream = dynamic_cast<SarnStream*>(link);
    }
    // Delivery is woken only when the queue stops being empty. A third entry behind two others
    // sends no wake, so delivery must not sleep while entries remain.
    bool wasEmpty = notifications_.empty();
    notifications_.push_back(n);
    if (wasEmpty)
        wakeDelivery();
}

// Set the link's notifyTarget to the new request before calling. Queued entries are moved by
// serial and old target, pending commands by old target alone.
void SensorSarn::retargetNotifications(StreamLink* link, SarnCallback* previous) {
    for (QueuedNotification& n : notifications_)
        if (n.streamSerial == link->serial && n.target == previous)
            n.target = link->notifyTarget;
    exchange_->retarget(previous, link->notifyTarget);
}

void SensorSarn::setRadioBands(const std::vector<RadioBandInfo>& bands) {
    clearRadioBands();
    for (const RadioBandInfo& info : bands)
        radioBands_.push_back(std::make_unique<SensorRadioBand>(*this, info));
    radioBandArray_.clear();
    for (auto& b : radioBands_)
        radioBandArray_.push_back(b.get());
    // The null ends the array for clients that walk it: two bands give three entries.
    radioBandArray_.push_back(nullptr);
}

void SensorSarn::clearRadioBands() {
    radioBandArray_.assign(1, nullptr);
    // Old bands are retired, not destroyed, so band pointers a client got from getRadioBands stay
    // valid after a new list arrives.
    for (auto& band : radioBands_)
        retiredRadioBands_.push_back(std::move(band));
    radioBands_.clear();
}

void SensorSarn::writeStatusLine() {
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - lastStatusLine_).count();
    // Bytes times 0.008 are kilobits: 125000 bytes in 10 seconds give 100 kbps. An interval of
    // zero gives 0 instead of a division by zero.
    double kbps = (rxBytes_ == 0 || seconds <= 0.0) ? 0.0 : static_cast<double>(rxBytes_) * 0.008 / seconds;
    rxBytes_ = 0;
    lastStatusLine_ = now;
    log(&log_, LOG_INFO, 0, "(%.1f kbps, CPU=%u%%, MEM=%u%%, SMC=%u%%) up=%.2f hrs", kbps, status_.cpuPercent,
        status_.memPercent, status_.smcPercent, status_.uptimeSecs / 3600.0);
}

// --- Sarn operations -------------------------------------------------------------------

void SensorSarn::freeArray(void* array) { std::free(array); }

RadioBand** SensorSarn::getRadioBands(bool masterBands) {
    ApiGuard guard(lock_);
    if (!connected_)
        return nullptr;
    // A client that is not master can ask for the master's bands; the master itself gets its own
    // list for either argument.
    if (masterBands && !isMaster_)
        return masterBands_.empty() ? nullptr : masterBandArray_.data();
    return radioBands_.empty() ? nullptr : radioBandArray_.data();
}

unsigned* SensorSarn::getTemplateList() {
    ApiGuard guard(lock_);
    return templateIds_.data();
}

SensorStatus* SensorSarn::getSensorStatus() {
    ApiGuard guard(lock_);
    if (!running_)
        return nullptr;
    // A heap copy taken under the lock, so later status updates do not change it; the caller owns
    // it.
    return new SensorStatus(status_);
}

WifiNICs* SensorSarn::getWifiNICs() {
    ApiGuard guard(lock_);
    if (!running_)
        return nullptr;
    return new WifiNICs(nics_);
}

SarnVSPConfigParams* SensorSarn::getConfigParams() { return &config_; }

}  // namespace sarn::detail
