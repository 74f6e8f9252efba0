// The finder stream's sink posts from another thread: one data notice while one is pending, the
// end of the stream always, each with the notification's code.
#include "finder/ui/MyDeviceFinderCallback.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class NoticeLog : public QObject {
public:
    std::vector<std::pair<int, std::uint32_t>> notices;

    bool event(QEvent* event) override
    {
        if (event->type() != static_cast<QEvent::Type>(FinderNotice::kType))
            return QObject::event(event);
        const auto* notice = static_cast<FinderNotice*>(event);
        notices.emplace_back(notice->What(), notice->Code());
        return true;
    }
};

TEST(FinderCallback, OneDataNoticePendingAndEveryEnd)
{
    NoticeLog view;
    MyDeviceFinderCallback callback(&view);
    std::thread delivery([&callback] {
        callback.code = 7;
        callback.notify();
        callback.notify();
        callback.streamClosed();
    });
    delivery.join();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.notices.size(), 2u);
    EXPECT_EQ(view.notices[0], (std::pair<int, std::uint32_t>{FinderNotice::kNewReadings, 7}));
    EXPECT_EQ(view.notices[1], (std::pair<int, std::uint32_t>{FinderNotice::kStreamEnded, 7}));

    callback.NoticeTaken();
    std::thread again([&callback] { callback.notify(); });
    again.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.notices.size(), 3u);
}

}  // namespace
