#pragma once
// The session's two device buffers for console tests: they hand out the records a test puts in
// and count how often they were copied. GUI-thread use only.

#include <Kestor/KestorBuffers.h>

#include <vector>

namespace testcommon {

class FakeInterfererBuffer : public InterfererBuffer {
public:
    std::vector<Interferer> current;  // cpyInterferers; cpyAllInterferers gives current then history
    std::vector<Interferer> history;
    int allCopies = 0;  // calls of cpyAllInterferers

    void close() override {}
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return getInterfererCount(); }
    void disable() override {}
    int cpyInterferers(Interferer* out, int max) override;
    int getInterfererCount() override { return static_cast<int>(current.size()); }
    int cpyAllInterferers(Interferer* out, int max) override;
    int getAllInterfererCount() override { return static_cast<int>(current.size() + history.size()); }
};

class FakeBssBuffer : public BssBuffer {
public:
    std::vector<Bss> networks;
    int copies = 0;  // calls of cpyBss

    void close() override {}
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return getBssCount(); }
    void disable() override {}
    int cpyBss(Bss* out, int max) override;
    int getBssCount() override { return static_cast<int>(networks.size()); }
};

}  // namespace testcommon
