#include "ui/FocusRegions.h"

namespace focusregions {

namespace {

bool Takes(const QWidget& widget)
{
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) != 0
        && widget.focusProxy() == nullptr;
}

bool Inside(const QWidget& part, const QWidget& widget)
{
    return &part == &widget || part.isAncestorOf(&widget);
}

// The next (previous) widget in the window's focus order that takes Tab focus; null when none.
QWidget* Step(QWidget& from, bool forward)
{
    for (QWidget* next = forward ? from.nextInFocusChain() : from.previousInFocusChain(); next != &from;
         next = forward ? next->nextInFocusChain() : next->previousInFocusChain()) {
        if (next->window() == from.window() && Takes(*next))
            return next;
    }
    return nullptr;
}

// The part's first (last) widget that takes Tab focus; null when none does.
QWidget* Entry(QWidget& part, bool forward)
{
    if (!part.isVisible())
        return nullptr;
    QWidget* found = Takes(part) ? &part : nullptr;
    if (found != nullptr && forward)
        return found;
    // A part's widgets need not follow it in the chain (a dock takes its contents later): the
    // whole chain is walked once.
    for (QWidget* next = part.nextInFocusChain(); next != &part; next = next->nextInFocusChain()) {
        if (!Inside(part, *next) || !Takes(*next))
            continue;
        if (forward)
            return next;
        found = next;
    }
    return found;
}

}  // namespace

bool MoveAcross(QWidget& focus, const std::vector<QWidget*>& parts, bool forward)
{
    const int count = static_cast<int>(parts.size());
    int current = -1;
    for (int index = 0; index < count && current < 0; ++index) {
        if (parts[static_cast<std::size_t>(index)] != nullptr && Inside(*parts[static_cast<std::size_t>(index)], focus))
            current = index;
    }
    if (current < 0)
        return false;
    const QWidget* next = Step(focus, forward);
    if (next != nullptr && Inside(*parts[static_cast<std::size_t>(current)], *next)) {
        // The part's own order, unless it would come round to its start again.
        const QWidget* entry = Entry(*parts[static_cast<std::size_t>(current)], forward);
        if (next != entry)
            return false;
    }
    for (int step = 1; step <= count; ++step) {
        const int index = (current + (forward ? step : -step) + count * 2) % count;
        QWidget* part = parts[static_cast<std::size_t>(index)];
        if (QWidget* target = part != nullptr ? Entry(*part, forward) : nullptr) {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

}  // namespace focusregions
