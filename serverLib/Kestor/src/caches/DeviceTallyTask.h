#pragma once
// Counts the active BSSs and the interferers on every channel and monitored band for the
// device statistics cache, run every 15 s by the session's task runner. A session without a
// Wi-Fi band has no BSS buffer: its interferers are still counted.
#include "caches/DeviceStatsCache.h"
#include "session/tasks/KestorTask.h"

#include <Kestor/Kestor.h>

#include <functional>
#include <memory>
#include <vector>

namespace kestor {

class DeviceTallyTask : public KestorTask {
public:
    // bandOfChannel: the id of the monitored band holding a channel, or -1000 for none.
    DeviceTallyTask(Kestor* session, DeviceStatsCache* cache, std::function<int(int)> bandOfChannel);
    ~DeviceTallyTask() override;
    DeviceTallyTask(const DeviceTallyTask&) = delete;
    DeviceTallyTask& operator=(const DeviceTallyTask&) = delete;

    void run(std::time_t now) override;
    void reset(std::time_t start) override;
    void release() override { delete this; }

private:
    // The buffers want a callback; the task polls them instead.
    class DeviceCallback : public NotificationCallback {
    public:
        void notify() override {}
    };

    void openBuffers();
    void closeBuffers();
    void tallyBss(int t);
    void tallyInterferers(int t);

    InterfererBuffer* interfererBuffer_ = nullptr;
    BssBuffer* bssBuffer_ = nullptr;
    DeviceStatsCache* cache_;
    DeviceCallback callback_;
    Kestor* session_;
    bool skipNextRun_ = true;
    std::function<int(int)> bandOfChannel_;
    TallyMap bssTotals_;
    TallyMap interfererTotals_;
    std::vector<Bss> bssCopy_;
    std::vector<Interferer> interfererCopy_;
};

}  // namespace kestor
