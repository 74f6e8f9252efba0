#include "devices/HeaderTitleLayout.h"

#include <algorithm>

HeaderTitleLayout LayOutHeaderTitle(const QString& title, const QString& mark, int height,
                                    const WrappedTextHeight& measure)
{
    HeaderTitleLayout layout;
    // The underscore keeps the mark on its word's line when wrapping.
    const int joined = measure(title + QLatin1Char('_') + mark);
    layout.top = std::max(1, height - joined);
    const QString spaced = title + QLatin1Char(' ') + mark;
    if (joined == measure(spaced) && joined == measure(title)) {
        layout.wrapped = spaced;
        return layout;
    }
    // Words come off the end until the rest needs fewer lines than the joined text.
    QString lead = title;
    do {
        const qsizetype space = lead.lastIndexOf(QLatin1Char(' '));
        lead = space < 0 ? QString() : lead.left(space);
    } while (!lead.isEmpty() && measure(lead) >= joined);
    if (lead.isEmpty()) {
        layout.lastLine = spaced;
        return layout;
    }
    layout.wrapped = lead;
    layout.lastLine = title.mid(lead.size() + 1) + QLatin1Char(' ') + mark;
    return layout;
}
