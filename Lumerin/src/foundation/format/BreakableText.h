#pragma once
// A text a box can wrap however long its words: a path of a long file name has no blank to
// break at, and a label would grow wider than the screen. Each run of more than
// kBreakableRun characters without a blank, a slash or a hyphen gets a zero-width space after
// every kBreakableRun characters; the text reads as before.
#include <QString>

inline constexpr int kBreakableRun = 32;

QString BreakableText(const QString& text);
// The text a BreakableText (or a part of it) was made from.
QString WithoutBreakPoints(const QString& shown);
