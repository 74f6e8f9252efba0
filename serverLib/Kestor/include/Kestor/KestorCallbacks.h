#pragma once
// Callbacks the console derives from. A callback is both the sink and the record of a
// notification: the notifier writes type, code, message and the two data words into the
// receiver's object and then calls its notify on the notifier's thread; the receiver reads
// them during notify only.

#include <Kestor/KestorTypes.h>

#include <cstdint>

class KESTOR_EXPORT NotificationCallback {
public:
    static constexpr int MAX_MSG_LN = 1024;

    NotificationCallback();
    NotificationCallback(const NotificationCallback& other);
    NotificationCallback& operator=(const NotificationCallback& other);
    virtual ~NotificationCallback();

    virtual void notify() = 0;

    // Keeps at most MAX_MSG_LN - 1 units and always ends the text; null gives the empty text.
    void setMsg(const char16_t* text);

    char16_t msg[MAX_MSG_LN] = {};
    int type = kestor::NOTIFY_NONE;  // kestor::NotificationKind
    std::uint32_t code = 0;
    // A pointer to the record the notification concerns (a Bss, an Interferer...) or 0; wide
    // enough for a pointer.
    std::uintptr_t word1 = 0;
    std::uintptr_t word2 = 0;  // a value of the notifier's
};

class KESTOR_EXPORT DeviceFinderCallback : public NotificationCallback {
public:
    DeviceFinderCallback() = default;
    DeviceFinderCallback(const DeviceFinderCallback&) = default;
    DeviceFinderCallback& operator=(const DeviceFinderCallback&) = default;

    // The device finder's stream ended.
    virtual void streamClosed() = 0;
};

class KESTOR_EXPORT MapManagerCallback : public NotificationCallback {
public:
    MapManagerCallback() = default;
    MapManagerCallback(const MapManagerCallback&) = default;
    MapManagerCallback& operator=(const MapManagerCallback&) = default;

    virtual void readingProgress(int percent) = 0;
    virtual void readingDone(int count, bool flag) = 0;
};
