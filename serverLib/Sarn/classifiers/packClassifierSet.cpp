// Packs the project's classifier set: packClassifierSet <archive> <file>...
// Each file goes in under its own name, deflated, with a fixed date so that the same sources
// always give the same archive.

#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The highest level zlib offers, trading packing time for size.
constexpr int COMPRESSION_LEVEL = 9;
constexpr unsigned FIXED_YEAR = 2024;

// An empty file counts as read and leaves bytes empty; false means it could not be opened or the
// stream went bad.
bool readFile(const std::filesystem::path& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool addFile(zipFile archive, const std::filesystem::path& path) {
    std::vector<char> bytes;
    if (!readFile(path, bytes)) {
        std::fprintf(stderr, "packClassifierSet: cannot read %s\n", path.c_str());
        return false;
    }
    // The fields left at zero mean January and midnight, and a zero dosDate makes minizip take the
    // date from tmz_date.
    zip_fileinfo info{};
    info.tmz_date.tm_year = FIXED_YEAR;
    info.tmz_date.tm_mday = 1;
    // Folders are dropped, so sets/a.bin is stored as a.bin and inputs need distinct file names.
    const std::string name = path.filename().string();
    if (zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              COMPRESSION_LEVEL, 0) != ZIP_OK) {
        std::fprintf(stderr, "packClassifierSet: cannot add %s\n", name.c_str());
        return false;
    }
    // An empty file skips the write but still gets its entry, with no content.
    const bool written =
        bytes.empty() || zipWriteInFileInZip(archive, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    // The entry is closed even after a failed write, so that the archive itself can then be
    // closed.
    const bool closed = zipCloseFileInZip(archive) == ZIP_OK;
    if (!written || !closed)
        std::fprintf(stderr, "packClassifierSet: cannot write %s\n", name.c_str());
    return written && closed;
}

}  // namespace

int main(int argc, char** argv) {
    // Needs the archive and at least one file. Status 2 marks wrong usage, 1 a failed run.
    if (argc < 3) {
        std::fprintf(stderr, "usage: packClassifierSet <archive> <file>...\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    // Written beside the target and renamed, so a failed run never leaves a partial archive.
    const std::filesystem::path partial = output.string() + ".part";
    std::error_code error;
    // The result is not checked here: a folder that could not be made shows up when the archive is
    // opened, and a bare file name has no parent to create.
    std::filesystem::create_directories(output.parent_path(), error);
    zipFile archive = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        std::fprintf(stderr, "packClassifierSet: cannot create %s\n", partial.c_str());
        return 1;
    }
    bool ok = true;
    for (int i = 2; i < argc && ok; ++i)
        ok = addFile(archive, argv[i]);
    // zipClose stands first so that it runs even after a failure. It writes the archive's
    // directory and releases the file, both needed before the rename.
    ok = zipClose(archive, nullptr) == ZIP_OK && ok;
    // Replaces an existing archive only once the new one is complete. The call also overwrites
    // whatever create_directories left in error.
    if (ok)
        std::filesystem::rename(partial, output, error);
    if (!ok || error) {
        // Only the partial file is removed, so an archive from an earlier run stays in place.
        std::filesystem::remove(partial, error);
        std::fprintf(stderr, "packClassifierSet: %s not written\n", output.c_str());
        return 1;
    }
    return 0;
}
