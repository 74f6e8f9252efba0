// Which dropped names go on to the main window as recordings.
#include "map/ui/MapDrops.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MapDrops, RecordingNames)
{
    struct Case {
        const char* path;
        bool recording;
    };
    const std::vector<Case> cases = {{"/data/site.qrd", true}, {"/data/SITE.QRD", true}, {"/data/site.qrd.txt", false},
                                     {"/data/qrd", false},     {"/data/siteqrd", false}, {"/data/notes.txt", false}};
    for (const Case& c : cases)
        EXPECT_EQ(mapdrops::IsRecording(QString::fromLatin1(c.path)), c.recording) << c.path;
}
