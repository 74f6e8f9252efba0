// The session's classifier set: loading it, the templates an interferer stream loads into
// the sensor, and the queries of the session interface.

#include "classifiers/ClassifierSet.h"
#include "session/SensorClassifier.h"
#include "session/SensorSarn.h"
#include "support/Text.h"

#include <algorithm>

namespace sarn::detail {

namespace {
constexpr std::uint32_t CODE_NO_TEMPLATES = 0xD8070000;
constexpr std::uint32_t CODE_LOADED = 0x10000000;
constexpr std::uint32_t DEFAULT_PERIOD_SECS = 60;
}  // namespace

// Replaces the whole set. Clearing classifiers_ destroys the old objects, so Classifier pointers
// obtained earlier become invalid. The pointer array is rebuilt with a closing null, which
// Sarn::getClassifier relies on to stop.
void SensorSarn::adoptClassifierSet(LoadedClassifierSet set) {
    classifiers_.clear();
    for (const ClassifierDefinition& definition : set.definitions)
        classifiers_.push_back(std::make_unique<SensorClassifier>(*this, definition));
    classifierArray_.clear();
    for (auto& c : classifiers_)
        classifierArray_.push_back(c.get());
    classifierArray_.push_back(nullptr);
    // A slave's list is the sensor's, which came with its handshake.
    if (isMaster_ || (!connected_ && !inHandshake_)) {
        std::vector<unsigned> ids;
        for (auto& c : classifiers_)
            ids.push_back(c->templateId);
        replaceTemplateIds(ids);
    }
}

void SensorSarn::replaceTemplateIds(const std::vector<unsigned>& ids) {
    // Callers keep the array getTemplateList returned: it is rewritten in place, never moved.
    const std::size_t count = std::min(ids.size(), MAX_TEMPLATE_IDS);
    // Ids beyond MAX_TEMPLATE_IDS are dropped. The closing zero follows the last id, so the array
    // needs one slot more than that limit.
    std::copy(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(count), templateIds_.begin());
    templateIds_[count] = 0;
}

void SensorSarn::loadClassifierArchive(const std::uint8_t* archive, std::size_t size) {
    adoptClassifierSet(loadClassifierSetMemory(archive, size, basePath_, &log_));
}

void SensorSarn::loadClassifierFile() {
    LoadedClassifierSet set = loadClassifierSetFile(defaultClassifierSetPath(basePath_), basePath_, &log_);
    // The archive is taken before the set is moved from.
    classifierArchive_ = set.archive;
    adoptClassifierSet(std::move(set));
}

// Prepares each classifier that has an image, then sends it if this session is master and the
// template is wanted. Returns true if at least one classifier is loaded afterwards, including one
// loaded earlier.
bool SensorSarn::loadTemplates(ApiGuard& guard, ChannelMap& streamChannels, const InterfererRequest& request) {
    if (classifiers_.empty()) {
        log(&log_, LOG_WARNING, CODE_NO_TEMPLATES, "No classifier templates found");
        return false;
    }
    TemplateRanges plan = templateRanges(&streamChannels, vspVersion_);
    // The caller's channel map is cut to what the plan kept, so the stream and the template ranges
    // cover the same channels.
    if (plan.channelsKept < streamChannels.entries.size())
        streamChannels.entries.resize(plan.channelsKept);

    const unsigned periodSecs = request.periodSecs == 0 ? DEFAULT_PERIOD_SECS : request.periodSecs;
    bool anyLoaded = false;
    for (auto& c : classifiers_) {
        if (c->image) {
            // A period already set is kept, so a later request does not change it. Otherwise a
            // request of 0 becomes 60 seconds, or 60000000 microseconds. The option below follows
            // the same rule.
            if (!c->periodSet) {
                c->image->setPeriodUs(periodSecs * 1000000u);
                c->periodSet = true;
            }
            if (!c->optionSet) {
                c->image->setOption(static_cast<std::uint8_t>(request.option));
                c->optionSet = true;
            }
            c->image->setRanges(plan.ranges);
            // A session that is not master sends nothing and just marks the template loaded.
            if (!isMaster_)
                c->loaded = 1;
            else if (c->wanted)
                c->sendTemplate(guard);
        }
        if (c->loaded)
            log(&log_, LOG_INFO, CODE_LOADED, "Loaded tmplID %u: %s", c->templateId, toUtf8(c->name).c_str());
        else
            log(&log_, LOG_WARNING, CODE_LOADED, "Didn't load tmplID %u: %s", c->templateId, toUtf8(c->name).c_str());
        anyLoaded = anyLoaded || c->loaded;
    }
    // A master's id list is narrowed to the templates that are loaded, in set order.
    if (isMaster_) {
        std::vector<unsigned> ids;
        for (auto& c : classifiers_)
            if (c->loaded)
                ids.push_back(c->templateId);
        replaceTemplateIds(ids);
    }
    return anyLoaded;
}

// Remembers in wanted which templates were loaded, so that a later loadTemplates by a master sends
// those again. The state is read before the unload and stored after it, so the unload cannot
// affect it.
void SensorSarn::unloadTemplatesForClose(ApiGuard& guard) {
    for (auto& c : classifiers_) {
        const bool wasLoaded = c->loaded != 0;
        c->unloadLocked(guard);
        c->wanted = wasLoaded;
    }
}

// The lock is released on return, and the array stays valid only until another set is adopted.
Classifier** SensorSarn::getClassifiers() {
    ApiGuard guard(lock_);
    if (!running_ || classifiers_.empty())
        return nullptr;
    return classifierArray_.data();
}

bool SensorSarn::isTemplateLoaded(unsigned templateId) {
    ApiGuard guard(lock_);
    // While connected the answer is the loaded state; otherwise it is whether the template is
    // wanted. An unknown id gives false.
    for (auto& c : classifiers_)
        if (c->templateId == templateId)
            return connected_ ? c->loaded != 0 : c->wanted;
    return false;
}

}  // namespace sarn::detail
