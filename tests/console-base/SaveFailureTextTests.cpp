// The one text of a failed save: what, where, why, and what was kept, from the outcome of the
// write that failed.

#include "support/SaveFailureText.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(SaveFailureText, TellsWhatWhereWhyAndWhatWasKept)
{
    platform::WriteOutcome full;
    full.failed = platform::WriteStep::Write;
    full.error = ENOSPC;
    full.reason = std::strerror(ENOSPC);
    full.target = "/home/user/Captures/cap.jpg";
    full.targetExisted = true;
    EXPECT_EQ(SaveFailureText(SaveFailureOf(QStringLiteral("The display capture"), full)),
              QStringLiteral("The display capture could not be saved as /home/user/Captures/cap.jpg. The reason: No "
                             "space left on device. The file that was already there under that name was kept unchanged."));

    full.targetExisted = false;
    SaveFailure fresh = SaveFailureOf(QStringLiteral("The exported data"), full);
    fresh.dataKeptIn = QStringLiteral("/tmp/expA1b2C3");
    EXPECT_EQ(SaveFailureText(fresh),
              QStringLiteral("The exported data could not be saved as /home/user/Captures/cap.jpg. The reason: No space "
                             "left on device. Nothing was written. The data is still in the file /tmp/expA1b2C3."));

    // No reason known: the sentence about it is left out.
    const SaveFailure unknown{QStringLiteral("The map"), QStringLiteral("/m.png"), QString(), false, QString()};
    EXPECT_EQ(SaveFailureText(unknown), QStringLiteral("The map could not be saved as /m.png. Nothing was written."));
}

}  // namespace
