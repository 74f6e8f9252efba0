/*
 * Gives the session interfaces their default behaviour: optional stream operations report false
 * and notifications are ignored until a derived class overrides them.
 */
#include <Sarn/Sarn.h>

SarnCallback::~SarnCallback() = default;

SarnBaseRequest::~SarnBaseRequest() {
    // A request object that outlives its use must not look like a live request.
    requestType_ = sarn::REQUEST_NONE;
}

void SarnBaseRequest::notify(const SarnNotification*) {}

SarnStream::~SarnStream() = default;

bool SarnStream::resumeStream() {
    return false;
}

bool SarnStream::setAntenna(sarn::AntennaSelect) {
    return false;
}

bool SarnStream::updateRequest(SarnStreamRequest*) {
    return false;
}

Sarn::~Sarn() = default;

// Walks the array from getClassifiers up to its null entry and returns the first match, or null.
Classifier* Sarn::getClassifier(unsigned templateId) {
    Classifier** classifiers = getClassifiers();
    if (classifiers == nullptr)
        return nullptr;
    for (Classifier** entry = classifiers; *entry != nullptr; ++entry)
        if ((*entry)->templateId == templateId)
            return *entry;
    return nullptr;
}
