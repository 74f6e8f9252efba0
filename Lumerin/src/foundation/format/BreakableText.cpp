#include "format/BreakableText.h"

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

// Where a line may already break: after a blank, a slash or a hyphen.
bool BreaksAfter(QChar c)
{
    return c.isSpace() || c == u'/' || c == u'\\' || c == u'-' || c == kZeroWidthSpace;
}

}  // namespace

QString BreakableText(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / kBreakableRun);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Never between the halves of a surrogate pair.
        if (run >= kBreakableRun && !c.isLowSurrogate()) {
            result += kZeroWidthSpace;
            run = 0;
        }
        result += c;
        run = BreaksAfter(c) ? 0 : run + 1;
    }
    return result;
}

QString WithoutBreakPoints(const QString& shown)
{
    return QString(shown).remove(kZeroWidthSpace);
}
