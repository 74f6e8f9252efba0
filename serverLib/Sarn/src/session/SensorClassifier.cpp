/*
 * Keeps a classifier's template image, its wish to be loaded and its loaded state in step with the
 * sensor. Changes are made to the image first and then sent as a ClassLoad command built from it;
 * the reply, when matched, sets loaded. Without a connection only the local state changes. The
 * public methods take the session lock, while the Locked variants and the send methods rely on the
 * caller's guard.
 */
#include "session/SensorClassifier.h"

#include "commands/ClassifierCommands.h"
#include "session/SensorSarn.h"

namespace sarn::detail {

namespace {
constexpr std::uint32_t DEFAULT_PERIOD_SECS = 60;
constexpr std::uint32_t MICROSECONDS = 1000000;

std::uint32_t periodMicroseconds(unsigned secs) {
    // The product is formed in 64 bits and then capped: 0 becomes 60 s or 60000000, 4294 s still
    // fits, and 4295 s is cut to 0xFFFFFFFF.
    std::uint64_t us = std::uint64_t{secs == 0 ? DEFAULT_PERIOD_SECS : secs} * MICROSECONDS;
    return us > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(us);
}
}  // namespace

SensorClassifier::SensorClassifier(SensorSarn& s, const ClassifierDefinition& definition) : session(s) {
    applyDefinition(definition, *this);
    image = TemplateImage::fromBody(definition.templateId, definition.body);
    if (image)
        image->setClassifierWord(s.config().classifierWord);
}

bool SensorClassifier::sendTemplate(ApiGuard& guard) {
    if (!image)
        return false;
    // Set before the bytes are taken, so the message sent carries the session's version.
    image->setProtocolVersion(session.vspVersion());
    const std::vector<std::uint8_t>& bytes = image->bytes();
    ClassLoadCmd command(bytes.data(), bytes.size(), false);
    // Without a matched reply, loaded keeps its earlier value, and the result follows that.
    if (session.sendSync(command, guard.cs()) && command.matched)
        loaded = command.loadedAfter ? 1 : 0;
    return loaded != 0;
}

// Needs an image, which each caller checks first. Returns whether the command was accepted, not
// whether the template is loaded.
bool SensorClassifier::sendUpdate(ApiGuard& guard, bool unloading) {
    image->setProtocolVersion(session.vspVersion());
    std::vector<std::uint8_t> bytes = unloading ? image->unloadMessage() : image->updateMessage();
    ClassLoadCmd command(bytes.data(), bytes.size(), unloading);
    bool accepted = session.sendSync(command, guard.cs());
    if (accepted && command.matched)
        loaded = command.loadedAfter ? 1 : 0;
    return accepted;
}

bool SensorClassifier::loadLocked(ApiGuard& guard) {
    // Recorded even without a connection, so the wish outlives a call that sends nothing.
    wanted = true;
    if (!session.isConnected())
        return true;
    if (!image)
        return false;
    if (loaded)
        return true;
    // A session that is not master sends no template and just marks it as loaded.
    if (!session.isMasterSession()) {
        loaded = 1;
        return true;
    }
    return sendTemplate(guard);
}

bool SensorClassifier::unloadLocked(ApiGuard& guard) {
    if (!session.isMasterSession())
        return false;
    wanted = false;
    if (!session.isConnected())
        return true;
    if (loaded && image) {
        image->cutRanges();
        sendUpdate(guard, true);
        // Judged by the loaded state from the reply, not by whether the command was accepted.
        return loaded == 0;
    }
    return true;
}

bool SensorClassifier::load() {
    ApiGuard guard(session.lock());
    return loadLocked(guard);
}

bool SensorClassifier::unload() {
    ApiGuard guard(session.lock());
    return unloadLocked(guard);
}

bool SensorClassifier::setPeriod(unsigned secs) {
    ApiGuard guard(session.lock());
    if (!image)
        return false;
    const std::uint32_t us = periodMicroseconds(secs);
    periodSet = true;
    // An unchanged period needs no message to the sensor.
    if (!session.isConnected() || us == image->periodUs()) {
        image->setPeriodUs(us);
        return true;
    }
    image->setPeriodUs(us);
    // A template that is not loaded needs no update: the new period is already in the image that
    // sendTemplate() sends.
    return !loaded || sendUpdate(guard, false);
}

bool SensorClassifier::setOption(bool option) {
    ApiGuard guard(session.lock());
    if (!image)
        return false;
    const std::uint8_t value = option ? 1 : 0;
    optionSet = true;
    // Follows the same path as setPeriod(): the image is always updated, and the sensor is told
    // only of a real change to a loaded template.
    if (!session.isConnected() || value == image->option()) {
        image->setOption(value);
        return true;
    }
    image->setOption(value);
    return !loaded || sendUpdate(guard, false);
}

}  // namespace sarn::detail
