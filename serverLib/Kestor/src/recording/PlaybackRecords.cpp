#include <Kestor/PlaybackData.h>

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

// Without a play-back controller there is nothing to monitor.
MonitoredBand* PlaybackRadioBand::beginMonitoring(SarnMonBandRequest*) {
    return nullptr;
}

SarnStream* PlaybackMonitoredBand::createStream(SarnStreamRequest*) {
    return nullptr;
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
