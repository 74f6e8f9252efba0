#include "ui/ports/BMessageBoxNotifier.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(BMessageNotifier::Icon icon)
{
    switch (icon) {
    case BMessageNotifier::Icon::Information:
        return QMessageBox::Information;
    case BMessageNotifier::Icon::Exclamation:
        return QMessageBox::Warning;
    case BMessageNotifier::Icon::Stop:
        return QMessageBox::Critical;
    case BMessageNotifier::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void BMessageBoxNotifier::ShowMessage(const QString& text, Icon icon)
{
    QMessageBox box(boxIcon(icon), m_title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
