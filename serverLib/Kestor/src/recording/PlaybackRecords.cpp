#include <Kestor/PlaybackData.h>

#include "playback/PlaybackController.h"

// Play-back never changes the sensor's classifiers: every request is declined.
bool PlaybackClassifier::unload() {
    return false;
}

bool PlaybackClassifier::load() {
    return false;
}

bool PlaybackClassifier::setPeriod(unsigned) {
    return false;
}

bool PlaybackClassifier::setOption(bool) {
    return false;
}

// Without a play-back controller (a recording only read) there is nothing to monitor.
MonitoredBand* PlaybackRadioBand::beginMonitoring(SarnMonBandRequest* request) {
    return controller != nullptr ? controller->takeMonitoredBand(request) : nullptr;
}

SarnStream* PlaybackMonitoredBand::createStream(SarnStreamRequest* request) {
    return controller != nullptr ? controller->createStream(request, this) : nullptr;
}

bool PlaybackMonitoredBand::close() {
    return true;
}

bool PlaybackMonitoredBand::setAntenna(sarn::AntennaSelect) {
    return true;
}

sarn::AntennaSelect PlaybackMonitoredBand::getAntenna() {
    return sarn::DEFAULT_ANTENNA;
}
