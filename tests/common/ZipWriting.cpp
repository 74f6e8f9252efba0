/*
 * Writes the items one after another into a new archive through minizip. Each step is a fatal
 * GoogleTest assertion, so a failure ends this function but not the test that called it.
 */
#include "common/ZipWriting.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

namespace testcommon {

void writeZip(const std::filesystem::path& path, const std::vector<ZipItem>& items) {
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(archive, nullptr) << path;
    for (const ZipItem& item : items) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mday = 1;
        // The last argument asks for zip64 from 0xFFFFFFFF bytes on, a size the plain 32-bit
        // fields cannot hold.
        ASSERT_EQ(zipOpenNewFileInZip64(archive, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, item.content.size() >= 0xFFFFFFFFu),
                  ZIP_OK);
        if (!item.content.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(archive, item.content.data(), static_cast<unsigned>(item.content.size())),
                      ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(archive), ZIP_OK);
    }
    ASSERT_EQ(zipClose(archive, nullptr), ZIP_OK);
}

}  // namespace testcommon
