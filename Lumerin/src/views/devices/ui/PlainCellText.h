#pragma once
// The text of a plain cell of the devices list drawn as the style draws an item's text: inset
// by the focus frame's margin and a pixel, aligned as the model says, cut with an ellipsis when
// too long, in the text colour of the cell's state. The style lays a cell's text out three times
// a paint; here each text is laid out once and kept for the next paints, where a merge moves
// most rows but leaves their texts as they were. The newest texts are kept, a few screens' worth.

#include <QCache>
#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;
class QStyleOptionViewItem;

class PlainCellText {
public:
    static constexpr int kKeptTexts = 4096;

    PlainCellText();

    // A cell the style would draw as its text alone: one line of it, left to right, neither
    // selected nor focused, without check, icon or background brush of its own.
    static bool IsPlain(const QStyleOptionViewItem& option);

    // The cell's text (IsPlain) over the cell, clipped to it; textMargin is the style's inset
    // on each side of the text.
    void Paint(QPainter& painter, const QStyleOptionViewItem& option, int textMargin);
    // A text that fits the room drawn as QPainter::drawText draws it there on one line, left
    // and centred from top to bottom, in the painter's pen.
    void PaintLine(QPainter& painter, const QRect& room, const QString& text, const QFont& font);

private:
    // A text laid out at a width, as it is drawn: the whole or its elided part, how far below
    // the top of its room its line starts and whether it stands out of the room.
    struct LaidOut {
        QTextLayout layout;
        qreal top = 0;
        bool outside = false;
    };
    struct Key {
        QString text;
        int width = 0;
        int height = 0;
        int alignment = 0;  // kPainterLine for PaintLine's texts
        bool operator==(const Key& other) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept;

    static constexpr int kPainterLine = -1;

    // The kept layout of the key, or none after the font changed.
    LaidOut* Kept(const Key& key, const QFont& font);
    const LaidOut& LayOut(const Key& key, const QFont& font);
    const LaidOut& LayOutPainterLine(const Key& key, const QFont& font);

    QCache<Key, LaidOut> m_laidOut;
    QFont m_font;
};
