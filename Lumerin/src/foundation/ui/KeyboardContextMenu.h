#pragma once
// The keys that open a context menu without the mouse: Shift+F10, and the Menu key where the
// platform does not already turn it into a menu request. Either becomes the keyboard's request
// for a context menu, given to the widget with the focus at its input position (as the platform
// places the Menu key's request), and from there to its parents until one takes it.
//
// Widgets that show a context menu tell the keyboard's request by its reason and place the menu
// at their current item (KeyboardMenuPoint).

#include <QObject>
#include <QPoint>

class QAbstractItemView;
class QWidget;

class KeyboardContextMenuKeys : public QObject {
    Q_OBJECT
public:
    // Watches the application's keys for as long as it lives.
    explicit KeyboardContextMenuKeys(QObject* parent = nullptr);
    ~KeyboardContextMenuKeys() override;

    // Asks the widget (and its parents) for its keyboard context menu; true when one took it.
    static bool RequestMenu(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The platform sent a keyboard request of its own since the last Menu key.
    bool m_platformRequested = false;
    bool m_sending = false;
};

// Where a keyboard context menu of an item view opens, in global coordinates: at the current
// item, else the top left of the viewport.
QPoint KeyboardMenuPoint(const QAbstractItemView& view);
