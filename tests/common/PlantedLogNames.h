#pragma once
// What another user may leave at a log's name before a program starts: a FIFO (nobody reading, or
// someone reading what would be written into it), or a file of another owner that anyone may
// write. A log must neither block on these nor write into them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testcommon {

enum class PlantedKind { Fifo, FifoWithReader, OtherOwnersFile };

inline const char* PlantedKindName(PlantedKind kind)
{
    switch (kind) {
    case PlantedKind::Fifo:
        return "Fifo";
    case PlantedKind::FifoWithReader:
        return "FifoWithReader";
    case PlantedKind::OtherOwnersFile:
        return "OtherOwnersFile";
    }
    return "?";
}

// Something planted at a name; checks at the end that nothing was written into it.
class PlantedLogName {
public:
    static constexpr char kPlantedText[] = "planted";

    PlantedLogName(std::filesystem::path path, PlantedKind kind) : m_path(std::move(path)), m_kind(kind) {}
    ~PlantedLogName()
    {
        if (m_reader >= 0)
            ::close(m_reader);
    }
    PlantedLogName(const PlantedLogName&) = delete;
    PlantedLogName& operator=(const PlantedLogName&) = delete;

    // False (with a skip message) when this kind cannot be made here: another owner needs root.
    bool Plant(std::string& why)
    {
        std::filesystem::create_directories(m_path.parent_path());
        std::filesystem::remove(m_path);
        if (m_kind == PlantedKind::OtherOwnersFile) {
            std::ofstream(m_path) << kPlantedText;
            ::chmod(m_path.c_str(), 0666);
            if (::chown(m_path.c_str(), ::geteuid() + 4321, ::getegid() + 4321) != 0) {
                why = "another owner's file needs root to make";
                return false;
            }
            return true;
        }
        if (::mkfifo(m_path.c_str(), 0666) != 0) {
            why = "no FIFO could be made";
            return false;
        }
        if (m_kind == PlantedKind::FifoWithReader)
            m_reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return m_kind == PlantedKind::Fifo || m_reader >= 0;
    }

    void ExpectUntouched() const
    {
        struct stat status {};
        ASSERT_EQ(::lstat(m_path.c_str(), &status), 0) << m_path;
        if (m_kind == PlantedKind::OtherOwnersFile) {
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_uid, ::geteuid() + 4321) << "the file keeps its owner";
            std::ifstream in(m_path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kPlantedText);
            return;
        }
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        if (m_reader >= 0) {
            char byte = 0;
            EXPECT_LE(::read(m_reader, &byte, 1), 0) << "something was written into the FIFO";
        }
    }

private:
    std::filesystem::path m_path;
    PlantedKind m_kind;
    int m_reader = -1;
};

}  // namespace testcommon
