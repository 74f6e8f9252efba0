#pragma once
// The session library's three entry points as a port: the program installs the binding that
// calls the library (KestorEntryPoints), tests install a fake. Paths are UTF-16 as the library
// takes them.

#include <cstdint>
#include <string>
#include <vector>

class Kestor;
class NotificationCallback;

class SessionLibrary {
public:
    virtual ~SessionLibrary() = default;

    // The live session (empty path) or a play-back session on the recording; null when none.
    virtual Kestor* Init(NotificationCallback* sink, const std::u16string& playbackFile) = 0;
    // An instant-replay session from the live session's pre-record buffer; null when none.
    virtual Kestor* EnterReplay(NotificationCallback* sink, const std::u16string& settingsFile,
                                std::uint64_t headerTag, const std::vector<std::u16string>& configFiles) = 0;
    virtual void Shutdown(Kestor* session) = 0;
    // Whether the last play-back Init opened a recording that its recorder never finished
    // (the library completes such a file as it opens it).
    virtual bool LastInitCompletedRecording() const { return false; }
    // Of that completed recording, the kinds of data whose stream files were missing, so that
    // it holds none of them ("interferers", "FFT duty cycle"); empty when nothing was missing.
    virtual std::vector<std::string> LastInitMissingKinds() const { return {}; }
};
