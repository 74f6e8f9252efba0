#pragma once
// A ZIP archive being written with deflate: create, add files, close. Every step reports a
// system error number (or EIO for a failure of the archive library without one), 0 when done.

#include <filesystem>
#include <memory>
#include <string>

namespace kestor {

class ZipArchiveWriter {
public:
    // A new archive at the path; an existing file or link there is never replaced (EEXIST).
    // Null with error set when it cannot be created.
    static std::unique_ptr<ZipArchiveWriter> create(const std::filesystem::path& path, int& error);

    // Closes the archive if that has not happened yet.
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // Adds the file's bytes as an entry of that name, dated with the file's time of change.
    int add(const std::filesystem::path& file, const std::string& entryName);
    // Writes the archive's directory; later adds fail with EBADF.
    int close();

private:
    struct State;
    explicit ZipArchiveWriter(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace kestor
