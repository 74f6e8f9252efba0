/*
 * Wraps one replaceable Geiger request and answers queries from it. The constructor and
 * resetDeviceTxValues create the request, and shutdownStream closes and frees it. In between,
 * after disable, request_ is null and the queries return zero or STREAM_NOT_OPEN.
 */
#include "location/DeviceFinderBufferImpl.h"

namespace kestor {

DeviceFinderBufferImpl::DeviceFinderBufferImpl(DeviceType type, std::int64_t instanceId, Sarn* sarn,
                                               StatusCallback* statusCallback, DeviceFinderCallback* callback)
    : type_(type), instanceId_(instanceId), statusCallback_(statusCallback), callback_(callback), sarn_(sarn) {
    request_ = std::make_unique<GeigerRequestImpl>(sarn_, type_, instanceId_, statusCallback_, callback_);
}

DeviceFinderBufferImpl::~DeviceFinderBufferImpl() { shutdownStream(); }

int DeviceFinderBufferImpl::cpyDeviceTxValues(DeviceTxValue* out, int max) {
    return request_ != nullptr ? request_->copyReadings(out, max) : 0;
}

int DeviceFinderBufferImpl::getTxCount() { return request_ != nullptr ? request_->readingCount() : 0; }

int DeviceFinderBufferImpl::getMaxTxCount() { return request_ != nullptr ? MAX_TX_COUNT : 0; }

bool DeviceFinderBufferImpl::resetDeviceTxValues() {
    // The old stream is closed before the new one opens, so the two never run side by side. This
    // also reopens a disabled buffer.
    shutdownStream();
    request_ = std::make_unique<GeigerRequestImpl>(sarn_, type_, instanceId_, statusCallback_, callback_);
    return request_->status() != STREAM_NOT_OPEN;
}

StreamStatus DeviceFinderBufferImpl::status() {
    return request_ != nullptr ? static_cast<StreamStatus>(request_->status()) : STREAM_NOT_OPEN;
}

time32 DeviceFinderBufferImpl::lastUpdate() { return request_ != nullptr ? request_->lastUpdate() : 0; }

void DeviceFinderBufferImpl::shutdownStream() {
    // Makes a repeated shutdown harmless, as when the destructor follows disable.
    if (request_ == nullptr)
        return;
    request_->closeStream();
    request_.reset();
}

}  // namespace kestor
