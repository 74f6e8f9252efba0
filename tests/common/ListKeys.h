#pragma once
// A closed list keeps its value under the arrow keys; the user opens it (Alt+Down) and picks an
// entry there. Header only.

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <cstdlib>

namespace testcommon {

// Opens the list from the keyboard, moves `steps` entries down (up when negative) in it and
// takes the entry with Return. False when Alt+Down did not open it.
inline bool ChooseInOpenedList(QComboBox& list, int steps)
{
    list.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&list, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* entries = list.view();
    if (entries == nullptr || !entries->isVisible())
        return false;
    for (int step = 0; step < std::abs(steps); ++step)
        QTest::keyClick(entries, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(entries, Qt::Key_Return);
    return true;
}

}  // namespace testcommon
