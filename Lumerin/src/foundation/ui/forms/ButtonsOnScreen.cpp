#include "ui/forms/ButtonsOnScreen.h"

#include <QBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace FormLoader {

namespace {

// The smallest scrolled body worth showing: a few rows of controls.
constexpr int kSmallestBody = 120;

// Moves one item of the form's layout into the body's.
void MoveItem(QLayoutItem* item, QWidget& body, QVBoxLayout& to)
{
    if (QWidget* widget = item->widget()) {
        const Qt::Alignment alignment = item->alignment();
        delete item;
        // A control the form hid stays hidden: setParent keeps an explicit hide.
        widget->setParent(&body);
        to.addWidget(widget, 0, alignment);
    } else if (QLayout* layout = item->layout()) {
        // The taken item is the layout itself, still a child of the layout it left.
        layout->setParent(nullptr);
        to.addLayout(layout);
    } else {
        to.addItem(item);
    }
}

// A word-wrapped text makes the height depend on the width the window opens with.
int PreferredHeight(const QWidget& window)
{
    const QSize hint = window.sizeHint();
    return std::max(hint.height(), window.hasHeightForWidth() ? window.heightForWidth(hint.width()) : 0);
}

// The layouts keep the sizes they measured; a form not shown yet does not tell its window's
// layout that it changed.
void Remeasure(QLayout& outer, QWidget& form, QWidget& window)
{
    outer.invalidate();
    form.updateGeometry();
    if (QLayout* whole = window.layout())
        whole->invalidate();
}

}  // namespace

int UsableWindowHeight(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen->availableGeometry().height() - kTitleBarAllowance : QWIDGETSIZE_MAX;
}

bool KeepButtonsOnScreen(QWidget& form, QWidget& window)
{
    return ScrollBodyAboveButtons(form, window, UsableWindowHeight(window));
}

bool ScrollBodyAboveButtons(QWidget& form, QWidget& window, int usable)
{
    auto* outer = qobject_cast<QBoxLayout*>(form.layout());
    // No room known (a page area without a height of its own): nothing to fit into.
    if (outer == nullptr || outer->count() < 2 || usable <= 0)
        return false;
    const int preferred = PreferredHeight(window);
    if (preferred <= usable)
        return false;

    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(outer->spacing());
    while (outer->count() > 1)
        MoveItem(outer->takeAt(0), *body, *inner);

    auto* scroll = new QScrollArea(&form);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize bodySize = body->sizeHint();
    scroll->setWidget(body);
    scroll->setMinimumWidth(bodySize.width() + scroll->verticalScrollBar()->sizeHint().width());
    outer->insertWidget(0, scroll, 1);
    // The body gets what the window's least height leaves of the usable height.
    scroll->setMinimumHeight(kSmallestBody);
    Remeasure(*outer, form, window);
    const int rest = window.layout() != nullptr ? window.layout()->totalMinimumSize().height() - kSmallestBody : 0;
    scroll->setMinimumHeight(std::clamp(usable - rest, kSmallestBody, std::max(bodySize.height(), kSmallestBody)));
    Remeasure(*outer, form, window);
    // Word-wrapped texts in the body would otherwise let the window open taller than its hint.
    window.setMaximumHeight(usable);
    return true;
}

}  // namespace FormLoader
