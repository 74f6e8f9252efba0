#pragma once
// A ZIP archive being written with deflate: create, add files, finish, then keep or discard.
// The archive is built in a file of its own beside its name and takes the name only when kept,
// whole and synced: the name never holds an empty or cut archive. Every step reports a system
// error number (or EIO for a failure of the archive library without one), 0 when done.

#include "platform/files/FileReplacement.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kestor {

class ZipArchiveWriter {
public:
    // A new archive for the path, whose name must be free (an existing file or link there gives
    // EEXIST and is never touched). Null with error set when it cannot be created.
    static std::unique_ptr<ZipArchiveWriter> create(const std::filesystem::path& path, int& error);

    // Discards the archive unless it was kept.
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // Adds the file's bytes as an entry of that name, dated with the file's time of change.
    int add(const std::filesystem::path& file, const std::string& entryName);
    // Writes the archive's directory; later adds fail with EBADF. The first error stays.
    int finish();
    // Finishes and puts the archive under its name; on any failure nothing is there. The first
    // error of finish or of putting it in place.
    int keep();
    // Removes the unfinished or finished archive; nothing is put under its name.
    void discard();

private:
    struct State;
    explicit ZipArchiveWriter(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace kestor
