#pragma once
// Where a devices-list header item puts its title and its sort mark, bottom-aligned in the
// item: the mark must never wrap onto a line of its own, so it is joined to the title's last
// word; the words before it wrap above. Widget-free over a measure of word-wrapped text.

#include <QString>

#include <functional>

struct HeaderTitleLayout {
    // Drawn word-wrapped and centred from `top` (empty: nothing).
    QString wrapped;
    // Drawn centred on one line below the wrapped part, cut with an ellipsis (empty: nothing).
    QString lastLine;
    // The text block's offset below the rectangle's top.
    int top = 1;
};

// The height the text needs when word-wrapped to the width.
using WrappedTextHeight = std::function<int(const QString& text)>;

// A title without a mark is laid out by the caller; mark: "'" for the primary key, "\"" for
// the secondary.
HeaderTitleLayout LayOutHeaderTitle(const QString& title, const QString& mark, int height,
                                    const WrappedTextHeight& measure);

// A title without a mark (the channels list draws its sort arrow beside it): word-wrapped and
// bottom-aligned like the titles above, so that titles of different heights share their last line.
HeaderTitleLayout LayOutPlainHeaderTitle(const QString& title, int height, const WrappedTextHeight& measure);
