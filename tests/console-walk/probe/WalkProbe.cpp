// A probe loaded into the real console (LD_PRELOAD) for the console walk. It connects to the
// walk's driver over a local socket named by LUMERIN_WALK_SOCKET and answers its commands, one
// JSON object a line: it reports what the console shows (windows, dialogs, message boxes, the open
// menu, the tabs, the status bar, the texts and list sizes of a view), saves pictures of the
// screen, and types keys into whatever has the keyboard, as a user's keyboard would. It never
// calls the console's own code: everything it reads or does goes through Qt's widgets.
//
// Without LUMERIN_WALK_SOCKET the probe does nothing.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A text as a reader takes it: without the zero-width break points a box adds to a long path.
QString readText(QString text)
{
    return text.remove(QChar(0x200B));
}

QString plainText(QString text)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

bool isShown(const QWidget* widget)
{
    return widget && widget->isVisible() && !widget->visibleRegion().isEmpty();
}

QJsonArray rect(const QRect& r)
{
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

QJsonObject describeMenu(const QMenu* menu, int depth)
{
    QJsonObject out;
    out[QStringLiteral("title")] = plainText(menu->title());
    const QString title = menu->title();
    const int mark = title.indexOf(QLatin1Char('&'));
    if (mark >= 0 && mark + 1 < title.size())
        out[QStringLiteral("mnemonic")] = QString(title.at(mark + 1));
    QJsonArray actions;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        QJsonObject item;
        if (action->isSeparator()) {
            item[QStringLiteral("separator")] = true;
        } else {
            item[QStringLiteral("text")] = plainText(action->text());
            item[QStringLiteral("enabled")] = action->isEnabled();
            if (action->isCheckable())
                item[QStringLiteral("checked")] = action->isChecked();
            if (action->menu() && depth < 4)
                item[QStringLiteral("menu")] = describeMenu(action->menu(), depth + 1);
        }
        actions.append(item);
    }
    out[QStringLiteral("actions")] = actions;
    if (menu->activeAction())
        out[QStringLiteral("active")] = plainText(menu->activeAction()->text());
    return out;
}

constexpr int kMostEntries = 200;

void listEntries(const QAbstractItemModel& model, const QModelIndex& parent, QJsonArray& out)
{
    for (int row = 0; row < model.rowCount(parent) && out.size() < kMostEntries; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out.append(model.data(index).toString());
        listEntries(model, index, out);
    }
}

// What a user reads in a widget of its own: its text, value or state.
QJsonObject describeLeaf(const QWidget* widget)
{
    QJsonObject item;
    item[QStringLiteral("class")] = className(widget);
    if (!widget->objectName().isEmpty())
        item[QStringLiteral("name")] = widget->objectName();
    if (!widget->isEnabled())
        item[QStringLiteral("disabled")] = true;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        item[QStringLiteral("text")] = readText(label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        item[QStringLiteral("text")] = plainText(button->text());
        const QString raw = button->text();
        if (const int mark = raw.indexOf(QLatin1Char('&')); mark >= 0 && mark + 1 < raw.size())
            item[QStringLiteral("mnemonic")] = QString(raw.at(mark + 1));
        if (button->isCheckable())
            item[QStringLiteral("checked")] = button->isChecked();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        item[QStringLiteral("text")] = edit->text();
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        item[QStringLiteral("text")] = spin->text();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        item[QStringLiteral("text")] = combo->currentText();
        QJsonArray entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.append(combo->itemText(i));
        item[QStringLiteral("items")] = entries;
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        item[QStringLiteral("text")] = group->title();
    } else if (const auto* textEdit = qobject_cast<const QTextEdit*>(widget)) {
        item[QStringLiteral("text")] = textEdit->toPlainText().left(2000);
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        QJsonArray titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles.append(plainText(tabs->tabText(i)));
        item[QStringLiteral("tabs")] = titles;
        item[QStringLiteral("current")] = tabs->currentIndex();
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        if (const QAbstractItemModel* model = view->model()) {
            item[QStringLiteral("rows")] = model->rowCount();
            item[QStringLiteral("columns")] = model->columnCount();
            QJsonArray headers;
            for (int column = 0; column < std::min(model->columnCount(), 12); ++column)
                headers.append(model->headerData(column, Qt::Horizontal).toString());
            item[QStringLiteral("headers")] = headers;
            // A tree's entries at every level (a device under its kind), as a reader walks them.
            QJsonArray entries;
            listEntries(*model, QModelIndex(), entries);
            item[QStringLiteral("entries")] = entries;
            QJsonArray firstRows;
            for (int row = 0; row < std::min(model->rowCount(), 8); ++row) {
                QJsonArray cells;
                for (int column = 0; column < std::min(model->columnCount(), 12); ++column)
                    cells.append(model->data(model->index(row, column)).toString());
                firstRows.append(cells);
            }
            item[QStringLiteral("firstRows")] = firstRows;
        }
    } else if (!widget->accessibleName().isEmpty()) {
        // A widget that paints its own text names it for a screen reader.
        item[QStringLiteral("text")] = widget->accessibleName();
    }
    // What a widget that paints its own picture tells a screen reader of it.
    if (!widget->accessibleDescription().isEmpty())
        item[QStringLiteral("description")] = widget->accessibleDescription();
    return item;
}

// Every shown widget below root that a user reads: texts, values, lists; and, for a widget that
// paints itself, its size, so the driver can ask for its picture.
void describeTree(const QWidget* root, QJsonArray& out, int depth)
{
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !isShown(widget) || widget->isWindow())
            continue;
        QJsonObject item = describeLeaf(widget);
        if (item.size() > 1 || qobject_cast<QAbstractItemView*>(widget)) {
            item[QStringLiteral("depth")] = depth;
            item[QStringLiteral("rect")] = rect(QRect(widget->mapTo(root->window(), QPoint(0, 0)), widget->size()));
            out.append(item);
        }
        if (qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QComboBox*>(widget))
            continue;
        describeTree(widget, out, depth + 1);
    }
}

QJsonObject describeWindow(QWidget* window)
{
    QJsonObject out;
    out[QStringLiteral("class")] = className(window);
    out[QStringLiteral("title")] = window->windowTitle();
    out[QStringLiteral("modal")] = window->isModal();
    out[QStringLiteral("active")] = window->isActiveWindow();
    out[QStringLiteral("rect")] = rect(window->geometry());
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        out[QStringLiteral("messageText")] = readText(box->text());
        out[QStringLiteral("informativeText")] = box->informativeText();
    }
    if (qobject_cast<QDialog*>(window) || qobject_cast<QMessageBox*>(window)) {
        QJsonArray items;
        describeTree(window, items, 0);
        out[QStringLiteral("widgets")] = items;
    }
    return out;
}

QMainWindow* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(widget); main && main->isVisible())
            return main;
    return nullptr;
}

QJsonObject describeMain(QMainWindow* main)
{
    QJsonObject out;
    out[QStringLiteral("title")] = main->windowTitle();
    QJsonArray menus;
    if (QMenuBar* bar = main->menuBar())
        for (QAction* action : bar->actions())
            if (action->menu() && action->isVisible()) {
                QJsonObject menu = describeMenu(action->menu(), 0);
                menu.remove(QStringLiteral("actions"));
                menus.append(menu);
            }
    out[QStringLiteral("menus")] = menus;
    QJsonArray status;
    if (QStatusBar* bar = main->findChild<QStatusBar*>()) {
        for (QLabel* label : bar->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                status.append(label->text());
        if (!bar->currentMessage().isEmpty())
            status.append(bar->currentMessage());
    }
    out[QStringLiteral("status")] = status;
    if (auto* area = main->findChild<QMdiArea*>()) {
        QJsonArray tabs;
        for (QMdiSubWindow* sub : area->subWindowList()) {
            QJsonObject tab;
            tab[QStringLiteral("title")] = sub->windowTitle();
            tab[QStringLiteral("visible")] = sub->isVisible();
            tab[QStringLiteral("class")] = sub->widget() ? className(sub->widget()) : QString();
            tabs.append(tab);
        }
        out[QStringLiteral("subWindows")] = tabs;
        if (QMdiSubWindow* active = area->activeSubWindow())
            out[QStringLiteral("activeSubWindow")] = active->windowTitle();
        if (auto* tabBar = area->findChild<QTabBar*>()) {
            QJsonArray titles;
            for (int i = 0; i < tabBar->count(); ++i)
                titles.append(tabBar->tabText(i));
            out[QStringLiteral("tabs")] = titles;
        }
    }
    QJsonArray docks;
    for (QWidget* child : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->inherits("QDockWidget"))
            docks.append(child->windowTitle());
    out[QStringLiteral("docks")] = docks;
    return out;
}

// The windows a user sees, main window first, each with its picture placed where it stands.
QImage screenPicture()
{
    QRect bounds;
    QList<QWidget*> windows;
    QMainWindow* main = mainWindow();
    if (main)
        windows.append(main);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != main && widget->isVisible() && !widget->isHidden())
            windows.append(widget);
    for (QWidget* window : windows)
        bounds |= window->geometry();
    if (bounds.isEmpty())
        return {};
    QImage image(bounds.size(), QImage::Format_RGB32);
    image.fill(QColor(40, 40, 48));
    QPainter painter(&image);
    for (QWidget* window : windows)
        painter.drawPixmap(window->geometry().topLeft() - bounds.topLeft(), window->grab());
    return image;
}

QWidget* keyboardTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->isVisible())
        return focus;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // No window has the keyboard (the platform moves no focus when a dialog closes): the main
    // window gets it back, as a window manager would give it.
    QMainWindow* main = mainWindow();
    if (main) {
        main->activateWindow();
        if (QWidget* focus = main->focusWidget())
            return focus;
    }
    return main;
}

QMdiSubWindow* activeSubWindow()
{
    QMainWindow* main = mainWindow();
    auto* area = main ? main->findChild<QMdiArea*>() : nullptr;
    return area ? area->activeSubWindow() : nullptr;
}

QWidget* activeView()
{
    QMdiSubWindow* sub = activeSubWindow();
    return sub && sub->widget() ? sub->widget() : sub;
}

QString activeSubWindowTitle()
{
    QMdiSubWindow* sub = activeSubWindow();
    return sub ? sub->windowTitle() : QString();
}

// The window a key goes to has the keyboard, as on a desktop, where the window manager gives it
// back to the main window when a dialog closes; the offscreen platform moves it only when asked.
void activate(QWidget* window)
{
    if (!window || window->isActiveWindow() || qobject_cast<QMenu*>(window))
        return;
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 1000);
}

class WalkProbe : public QObject {
public:
    explicit WalkProbe(int socket) : QObject(qApp), m_socket(socket)
    {
        m_notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &WalkProbe::readCommands);
    }
    ~WalkProbe() override { ::close(m_socket); }

private:
    void readCommands()
    {
        char buffer[4096];
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            m_notifier->setEnabled(false);
            return;
        }
        if (got < 0)
            return;
        m_pending.append(buffer, static_cast<int>(got));
        for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            answer(QJsonDocument::fromJson(line).object());
        }
    }

    void reply(const QJsonObject& object)
    {
        QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
        bytes.append('\n');
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t sent = ::send(m_socket, data, static_cast<size_t>(left), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return;
            data += sent;
            left -= sent;
        }
    }

    void answer(const QJsonObject& command)
    {
        const QString name = command.value(QStringLiteral("cmd")).toString();
        QJsonObject out;
        out[QStringLiteral("ok")] = true;
        if (name == QLatin1String("state")) {
            out = state();
        } else if (name == QLatin1String("key")) {
            sendKey(command.value(QStringLiteral("key")).toString());
            return;
        } else if (name == QLatin1String("type")) {
            typeText(command.value(QStringLiteral("text")).toString());
            return;
        } else if (name == QLatin1String("view")) {
            out = describeActiveView();
        } else if (name == QLatin1String("graphs")) {
            out = describeGraphs(command.value(QStringLiteral("pictures")).toBool());
        } else if (name == QLatin1String("popup")) {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                out[QStringLiteral("popup")] = describeMenu(popup, 3);
        } else if (name == QLatin1String("grab")) {
            const QImage picture = screenPicture();
            out[QStringLiteral("ok")] = !picture.isNull() && picture.save(command.value(QStringLiteral("path")).toString());
        } else {
            out[QStringLiteral("ok")] = false;
            out[QStringLiteral("error")] = QStringLiteral("unknown command ") + name;
        }
        reply(out);
    }

    QJsonObject state()
    {
        QJsonObject out;
        out[QStringLiteral("ok")] = true;
        if (QMainWindow* main = mainWindow())
            out[QStringLiteral("main")] = describeMain(main);
        QJsonArray windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || qobject_cast<QMainWindow*>(widget) || qobject_cast<QMenu*>(widget))
                continue;
            if (widget->inherits("QTipLabel") || widget->inherits("QComboBoxPrivateContainer"))
                continue;
            windows.append(describeWindow(widget));
        }
        out[QStringLiteral("windows")] = windows;
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            out[QStringLiteral("popup")] = describeMenu(popup, 3);
        else if (QWidget* popup = QApplication::activePopupWidget())
            out[QStringLiteral("popupClass")] = className(popup);
        if (QWidget* modal = QApplication::activeModalWidget())
            out[QStringLiteral("modal")] = modal->windowTitle();
        if (QWidget* active = QApplication::activeWindow())
            out[QStringLiteral("activeWindow")] = className(active) + QStringLiteral(" ") + active->windowTitle();
        if (QWidget* focus = QApplication::focusWidget()) {
            QJsonObject item = describeLeaf(focus);
            item[QStringLiteral("window")] = focus->window()->windowTitle();
            out[QStringLiteral("focus")] = item;
        }
        return out;
    }

    // The view of the active tab: its texts and lists.
    QJsonObject describeActiveView()
    {
        QJsonObject out;
        QWidget* view = activeView();
        out[QStringLiteral("ok")] = view != nullptr;
        if (!view)
            return out;
        out[QStringLiteral("title")] = activeSubWindowTitle();
        out[QStringLiteral("class")] = className(view);
        QJsonArray items;
        describeTree(view, items, 0);
        out[QStringLiteral("widgets")] = items;
        // The docked panes shown beside it (the device list, the control panel).
        QJsonArray docks;
        if (QMainWindow* main = mainWindow())
            for (QWidget* child : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible() && child->inherits("QDockWidget")) {
                    QJsonArray dockItems;
                    describeTree(child, dockItems, 0);
                    docks.append(QJsonObject{{QStringLiteral("title"), child->windowTitle()},
                                             {QStringLiteral("widgets"), dockItems}});
                }
        out[QStringLiteral("docks")] = docks;
        return out;
    }

    // The graph windows of the active view, in the order they were made, each with a digest of
    // its picture when asked.
    QJsonObject describeGraphs(bool pictures)
    {
        QJsonObject out;
        QWidget* view = activeView();
        out[QStringLiteral("ok")] = view != nullptr;
        if (!view)
            return out;
        out[QStringLiteral("class")] = className(view);
        QJsonArray graphs;
        for (QWidget* widget : view->findChildren<QWidget*>()) {
            if (!widget->inherits("CGraphWnd") || !widget->isVisible())
                continue;
            QJsonObject item;
            item[QStringLiteral("class")] = className(widget);
            // Its texts (title, axis values, status row) and what its drawing tells a reader.
            QJsonArray items;
            describeTree(widget, items, 0);
            item[QStringLiteral("widgets")] = items;
            // Asked with pictures, the window is grabbed: one outside the view's visible part
            // then paints, as it does when the user scrolls to it.
            if (pictures) {
                const QImage image = widget->grab().toImage();
                item[QStringLiteral("picture")] = QString::number(
                    qHashBits(image.constBits(), static_cast<size_t>(image.sizeInBytes())), 16);
            }
            // The window's frame is laid over its drawing (the focus frame), so the picture's
            // own account is read from every shown part, covered or not.
            QJsonArray drawn;
            for (const QWidget* part : widget->findChildren<QWidget*>())
                if (part->isVisible() && !part->accessibleDescription().isEmpty())
                    drawn.append(part->accessibleDescription());
            item[QStringLiteral("drawn")] = drawn;
            graphs.append(item);
        }
        out[QStringLiteral("graphs")] = graphs;
        return out;
    }

    // Typed as the user's keyboard would: to the open menu, else the modal dialog's focus, else
    // the focus. The answer goes once the keys were handled, or once they opened a modal dialog
    // or menu (whose own loop then runs the answer), so the driver's next look sees their effect.
    void sendKey(const QString& keys)
    {
        const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
        if (sequence.isEmpty()) {
            reply(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("bad key ") + keys}});
            return;
        }
        const QKeyCombination combination = sequence[0];
        deliver([combination](QWidget* target) {
            QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        });
    }

    // Each character goes to whatever has the keyboard when it is typed: the first key on a
    // grid row opens an editor that takes the rest, as it does for a user.
    void typeText(const QString& text)
    {
        deliver([text](QWidget* first) {
            for (const QChar character : text) {
                QWidget* target = keyboardTarget();
                QTest::keyClicks(target != nullptr ? target : first, QString(character));
            }
        });
    }

    void deliver(std::function<void(QWidget*)> keys)
    {
        QPointer<WalkProbe> self(this);
        QTimer::singleShot(0, qApp, [self, keys] {
            QTimer::singleShot(0, qApp, [self] {
                if (self)
                    self->reply(QJsonObject{{QStringLiteral("ok"), true}});
            });
            if (QWidget* target = keyboardTarget()) {
                activate(target->window());
                keys(target);
            }
        });
    }

    int m_socket;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;
};

void startWalkProbe()
{
    const char* name = std::getenv("LUMERIN_WALK_SOCKET");
    if (!name || !*name)
        return;
    // The driver listens on a name in the abstract namespace (a leading NUL byte, no file).
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::strlen(name);
    if (length + 1 > sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path + 1, name, length);
    const auto addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0 || ::connect(socket, reinterpret_cast<sockaddr*>(&address), addressLength) != 0) {
        if (socket >= 0)
            ::close(socket);
        return;
    }
    // Made once the application object is whole: this runs inside its constructor.
    QMetaObject::invokeMethod(qApp, [socket] { new WalkProbe(socket); }, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startWalkProbe)
