#pragma once
// A live session of the real session library for console tests: the session holder on the
// library's entry points, against a sensor stand-in on loopback, in an installation folder of
// the test's own. Header only: an area using it links the console foundation and the library's
// static build (which lets the installation folder be set) itself.

#include "common/StandInRunner.h"
#include "common/TempInstall.h"

#include "session/BKestorPtr.h"
#include "session/KestorEntryPoints.h"
#include "session/ModulePaths.h"

#include <string>

namespace testcommon {

class ConsoleStandInSession {
public:
    // A Wi-Fi sensor unless the stand-in's options say otherwise (its model, its scene's seed
    // and pace).
    explicit ConsoleStandInSession(brevind::Options options = {})
    {
        installClassifierSet(install);
        kestor::setProgramFolder(install.path().string());
        kestor::setLibraryModulePath(std::string(TEST_BINARY_DIR) + "/bin/libKestor.so");
        install.writeSettings(settingsFor(standIns.start(options)));
        m_previous = BKestorPtr::InstallLibrary(&m_entryPoints);
    }

    ~ConsoleStandInSession()
    {
        BKestorPtr().CloseSession();
        BKestorPtr::InstallLibrary(m_previous);
        standIns.stopAll();
        kestor::setProgramFolder({});
        kestor::setLibraryModulePath({});
    }

    ConsoleStandInSession(const ConsoleStandInSession&) = delete;
    ConsoleStandInSession& operator=(const ConsoleStandInSession&) = delete;

    // Opens the live session in the holder and starts the stand-in's sensor as its master.
    bool Open()
    {
        BKestorPtr holder;
        bool master = false;
        return holder.OpenSession() == 0 && holder->startSensor(&master, u"127.0.0.2", nullptr) == 0 && master;
    }

    TempInstall install;
    StandInRunner standIns;

private:
    KestorEntryPoints m_entryPoints;
    SessionLibrary* m_previous = nullptr;
};

}  // namespace testcommon
