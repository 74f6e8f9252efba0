#include "devices/HeaderTitleLayout.h"

#include <algorithm>

namespace {

// The top of a text block `textHeight` high whose last line sits on the bottom.
int bottomAlignedTop(int height, int textHeight)
{
    return std::max(1, height - textHeight);
}

}  // namespace

HeaderTitleLayout LayOutHeaderTitle(const QString& title, const QString& mark, int height,
                                    const WrappedTextHeight& measure)
{
    HeaderTitleLayout layout;
    // The underscore keeps the mark on its word's line when wrapping.
    const int joined = measure(title + QLatin1Char('_') + mark);
    layout.top = bottomAlignedTop(height, joined);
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

HeaderTitleLayout LayOutPlainHeaderTitle(const QString& title, int height, const WrappedTextHeight& measure)
{
    HeaderTitleLayout layout;
    layout.wrapped = title;
    layout.top = bottomAlignedTop(height, measure(title));
    return layout;
}
