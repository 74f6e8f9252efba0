#pragma once
// The map view offscreen in a top-level window of its own, with its panel in a host beside it,
// the English language tree, scripted prompts and file dialogs, and a settings folder in a
// temporary folder. The top window records drops forwarded to it, as the main window takes them.

#include "common/EnglishLanguageTree.h"
#include "common/ExportAnswers.h"
#include "common/ScriptedPrompts.h"

#include "map/ui/CMapView.h"
#include "map/ui/CMapViewControl.h"
#include "map/ui/PlanImage.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"

#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace maptest {

const QString kPictures = QStringLiteral("views-map");

// File dialogs answered from a script; each request is kept.
class FileAnswers : public UiPrompts {
public:
    std::optional<QString> AskSaveFileName(const SaveFileRequest& request) override
    {
        saveRequests.push_back(request);
        return Next();
    }
    std::optional<QString> AskOpenFileName(const OpenFileRequest& request) override
    {
        openRequests.push_back(request);
        return Next();
    }
    void ShowMessage(const QString& text) override { messages.push_back(text); }

    std::deque<std::optional<QString>> answers;
    std::vector<SaveFileRequest> saveRequests;
    std::vector<OpenFileRequest> openRequests;
    std::vector<QString> messages;

private:
    std::optional<QString> Next()
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The main window's stand-in: the drops that reach it.
class DropTarget : public QWidget {
public:
    std::vector<QString> dropped;

protected:
    void dropEvent(QDropEvent* event) override
    {
        dropped.push_back(event->mimeData()->urls().constFirst().toLocalFile());
        event->acceptProposedAction();
    }
};

class MapViewFixture : public ::testing::Test {
protected:
    MapViewFixture()
    {
        // The view's panel reads the settings store: one of the test's own, gone with the test.
        BLocalSettings::UsePaths(AppPaths::ForFolders({}, dir.filePath(QStringLiteral("data")).toStdString()));
        ShellPrompts::Install(&prompts);
        auto answers = std::make_unique<FileAnswers>();
        files = answers.get();
        previousUi = UIUtilities::SetPrompts(std::move(answers));
        previousLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(ReaderPlanImage::kAllocationLimitMiB);
        top = new DropTarget;
        top->setAcceptDrops(true);
        auto* layout = new QVBoxLayout(top);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new CMapView;
        layout->addWidget(view);
        top->resize(800, 600);
        top->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(top));
        // The blank plan comes with the view's first timer once it has a size.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !view->ImageSize().isEmpty(); }));
    }
    ~MapViewFixture() override
    {
        // The view owns its panel: it leaves the host before the host goes.
        if (panelHost)
            view->Panel()->setParent(nullptr);
        panelHost.reset();
        delete top;
        BSensorStateMachine::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
        QImageReader::setAllocationLimit(previousLimit);
        UIUtilities::SetPrompts(std::move(previousUi));
        ShellPrompts::Install(nullptr);
    }

    // The panel shown in a host of its own, as the control bar shows it.
    CMapViewControl& ShowPanel()
    {
        if (!panelHost) {
            panelHost = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(panelHost.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view->Panel());
            panelHost->resize(260, 480);
            panelHost->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(panelHost.get()));
        }
        return *view->Panel();
    }

    // A plan of the size: white with a grey frame every 100 pixels and a dark block at (200, 100).
    QString SavePlan(const QString& name, QSize size, const char* format = "PNG") const
    {
        QImage plan(size, QImage::Format_RGB32);
        plan.fill(Qt::white);
        QPainter painter(&plan);
        painter.setPen(QColor(0x80, 0xA0, 0xC0));
        for (int x = 0; x < size.width(); x += 100)
            painter.drawLine(x, 0, x, size.height());
        for (int y = 0; y < size.height(); y += 100)
            painter.drawLine(0, y, size.width(), y);
        painter.fillRect(200, 100, 300, 200, QColor(0x30, 0x30, 0x60));
        painter.end();
        const QString path = dir.filePath(name);
        EXPECT_TRUE(plan.save(path, format));
        return path;
    }

    QString WriteBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    void Wheel(QPoint at, int delta)
    {
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }

    // A drop of the local file on the view; whether it was accepted.
    bool Drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // A drop reaches the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &drop);
        return drop.isAccepted();
    }

    std::vector<int> Asked() const { return prompts.AskedIds(); }

    QTemporaryDir dir;
    testcommon::ScopedVariable config{"XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config"))};
    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    FileAnswers* files = nullptr;
    std::unique_ptr<UiPrompts> previousUi;
    int previousLimit = 0;
    DropTarget* top = nullptr;
    CMapView* view = nullptr;
    std::unique_ptr<QWidget> panelHost;
};

}  // namespace maptest
