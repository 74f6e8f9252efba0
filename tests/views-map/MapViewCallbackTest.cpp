// The map manager's callback from a library thread: progress reaches the dialog on the GUI
// thread, the end closes it, and messages for a dialog already gone are dropped.
#include "map/ui/CDlgProgress.h"
#include "map/ui/MapViewCallback.h"

#include "common/EnglishLanguageTree.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

TEST(MapViewCallback, PostsToTheLivingDialogOnly)
{
    EnglishLanguageTree language;
    QObject view;
    MapViewCallback callback(view);
    {
        CDlgProgress dialog;
        dialog.show();
        callback.SetDialog(&dialog);
        std::thread library([&callback] {
            for (int percent = 0; percent <= 90; percent += 10)
                callback.readingProgress(percent);
        });
        library.join();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.Position(), 90);
        std::thread done([&callback] { callback.readingDone(0x103, true); });  // low byte 3: failed
        done.join();
        QTRY_VERIFY(!dialog.isVisible());
        EXPECT_TRUE(dialog.Failed());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);

        // Queued for the dialog, which goes before they arrive.
        callback.readingProgress(50);
        callback.readingDone(0, true);
    }
    QCoreApplication::processEvents();  // nothing is touched (the sanitizers would tell)
    CDlgProgress next;
    callback.SetDialog(&next);
    callback.readingDone(0, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(next.result(), QDialog::Accepted);
}
