#pragma once
// A band/channel manager for console tests, on its own settings group, session source and
// definitions file, and the path of the shipped definitions. Header only: areas that link the
// console foundation include it.

#include "bbc/BBCManager.h"
#include "bbc/BBCSessionSource.h"
#include "bbc/BBCSettings.h"

#include <filesystem>
#include <memory>
#include <utility>

class Kestor;

namespace testcommon {

// The shipped definitions file of the source tree.
inline std::filesystem::path ShippedDefinitions()
{
    return std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin" / "rfDefinitions" / "Definitions.bbc.all";
}

class TestSessionSource : public BBCSessionSource {
public:
    Kestor* OpenSession() const override { return session; }
    Kestor* session = nullptr;
};

struct ManagerRig {
    explicit ManagerRig(std::filesystem::path definitionsFile, bool slaveSession = false) : slave(slaveSession)
    {
        manager = std::make_unique<BBCManager>(settings, source, [this] { return slave; }, std::move(definitionsFile));
    }
    BBCSettings settings;
    TestSessionSource source;
    bool slave = false;
    std::unique_ptr<BBCManager> manager;
};

}  // namespace testcommon
