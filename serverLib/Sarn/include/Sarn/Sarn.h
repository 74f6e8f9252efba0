#pragma once
// The protocol library's session interface: find, open and talk to a spectrum sensor.

#include <Sarn/DiskIO.h>
#include <Sarn/LocaleFileSelector.h>
#include <Sarn/SarnRecords.h>
#include <Sarn/SarnRequests.h>
#include <Sarn/StreamMsg.h>

// Handle of an open stream.
class SARN_EXPORT SarnStream {
public:
    virtual ~SarnStream();
    virtual bool resumeStream();
    virtual bool setAntenna(sarn::AntennaSelect antenna);
    virtual bool updateRequest(SarnStreamRequest* request);
    // Stops the stream and deletes the handle; always true.
    virtual bool close() = 0;

    SarnStreamRequest* request = nullptr;
};

// The protocol session. Implemented by the live sensor session and by play-back.
class SARN_EXPORT Sarn {
public:
    virtual ~Sarn();

    virtual sarn::OpenStatus openSensor(bool* isMaster, const char16_t* address, char16_t** holder,
                                        bool noLocalStart) = 0;
    virtual void freeArray(void* array) = 0;
    virtual SarnStream* createEventStream(SarnStreamRequest* request) = 0;
    virtual RadioBand** getRadioBands(bool masterBands) = 0;  // null-terminated, session-owned
    virtual Classifier** getClassifiers() = 0;                // null-terminated, session-owned
    virtual bool isTemplateLoaded(unsigned templateId) = 0;
    virtual unsigned* getTemplateList() = 0;  // zero-terminated, session-owned
    virtual bool setAntenna(sarn::AntennaSelect antenna) = 0;
    virtual SensorStatus* getSensorStatus() = 0;  // new; caller releases
    virtual WifiNICs* getWifiNICs() = 0;          // new; caller releases
    virtual VspClient* getClients(unsigned* count) = 0;  // new array; first entry's release frees it
    virtual ChannelMap* getChannelList(unsigned templateId) = 0;  // new; caller releases
    virtual bool kickClient(const char16_t* address, unsigned port, unsigned flag) = 0;
    virtual bool setDebug(unsigned level) = 0;
    virtual bool restartSensor(unsigned argument) = 0;
    virtual SarnVSPConfigParams* getConfigParams() = 0;

    // The first classifier whose template id matches, or null.
    Classifier* getClassifier(unsigned templateId);
};

// Makes a live session. basePath: the installation folder (empty or null means "./").
// Without a callback only the library log is opened and null is returned.
SARN_EXPORT Sarn* initSarn(const char* basePath, SarnCallback* callback, const char16_t* clientName,
                           std::uint16_t archiveSize, const void* archive);
// Closes the session, joins its threads and frees it. May be called from the library's own threads.
SARN_EXPORT void shutdownSarn(Sarn* session);
// Writes a line (code 0) through the library's current session log.
SARN_EXPORT void sarnAddLogEntry(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));
