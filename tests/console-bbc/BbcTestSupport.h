#pragma once
// Helpers of the band and channel tests: the trace log read back, a recording message port,
// definitions files written from text, and the shared manager wiring of tests/common.

#include "bbc/BBCManager.h"
#include "common/BbcManagerRig.h"
#include "common/RecordingNotifier.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>


// Failures show texts and ids as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}


inline void PrintTo(const BBCChannelizationID& id, std::ostream* out)
{
    *out << id.GetString().toStdString();
}

namespace bbctest {

// The texts of the trace lines written since it was made, without time and tick count.
class TraceCapture {
public:
    TraceCapture();
    QStringList Lines() const;
    // The lines joined with "\n".
    QString Text() const;
    bool Contains(const QString& text) const { return Text().contains(text); }

private:
    std::uintmax_t m_start;
};


using testcommon::ManagerRig;
using testcommon::ShippedDefinitions;
using testcommon::TestSessionSource;

// A folder removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    // Writes the text into a file of the folder and gives its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

// XML of a band and a channel element of the definitions file.
std::string BandXml(const std::string& id, const std::string& name, long long start, long long end);
std::string ChannelXml(const std::string& id, const std::string& name, long long start, long long end,
                       const std::string& extra = {}, const std::string& element = "Channel");
// A definitions file: the band elements, then each channel group as its own element.
std::string DefinitionsXml(const std::vector<std::string>& bands, const std::vector<std::vector<std::string>>& groups);

// The ids of the built-in table by slice and channel number.
QString WifiChannelId(int number);      // 2.4 GHz 1..14 and the 5 GHz numbers
QString RfidUsChannelId(int number);
QString BandId(int suffix);             // "...9012-1234567890" + suffix
QString PlanId(int suffix);             // "...9011-1234567890" + suffix

}  // namespace bbctest
