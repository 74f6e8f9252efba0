// Text and number helpers of UIUtilities.
#include "ui/UIUtilities.h"

#include "format/CFormat.h"
#include "format/ValueText.h"
#include "support/IntegerRounding.h"
#include "ui/UiPrompts.h"
#include "ui/UiStringIds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

#include <cmath>

namespace {

constexpr int kSmallScreenWidth = 800;
constexpr int kSmallScreenHeight = 600;
constexpr int kDefaultSignificantDigits = 6;
constexpr int kMostSignificantDigits = 64;

}  // namespace

bool UIUtilities::EndsWithNoCase(const QString& text, const QString& suffix)
{
    // A text no longer than the suffix is refused, so ".csv" alone does not count as a name ending
    // in ".csv".
    if (text.size() <= suffix.size())
        return false;
    // Two spellings match: the suffix as given and all in capitals. For ".csv", "a.CSV" matches
    // but "a.Csv" does not.
    return text.endsWith(suffix, Qt::CaseSensitive) || text.endsWith(suffix.toUpper(), Qt::CaseSensitive);
}

QString UIUtilities::FormatSignificant(double value, int extraDigits)
{
    // Written as a negated comparison so that NaN is caught along with zero and negatives, none of
    // which has a usable logarithm.
    if (!(value > 0.0) || !std::isfinite(value))
        return format::FormatC("%.*g", kDefaultSignificantDigits, value);
    // Digits before the decimal point plus the extra ones: 1234.5 with 2 extra gives 3 + 1 + 2 =
    // 6. Below 1 the count shrinks: 0.05 gives -2 + 1 + 2 = 1.
    const long long digits = static_cast<long long>(std::floor(std::log10(value))) + 1 + extraDigits;
    // printf takes a negative precision as none given (six digits).
    const int precision = static_cast<int>(std::min<long long>(digits, kMostSignificantDigits));
    return format::FormatC("%.*g", precision, value);
}

QString UIUtilities::FormatPadded(int value, int width)
{
    // The leading :: picks the free function; without it the member would call itself.
    return ::FormatPadded(value, width);
}

QString UIUtilities::NormalizeSpaces(const QString& text)
{
    return ::NormalizeSpaces(text);
}

bool UIUtilities::IsSmallScreen(QSize screen)
{
    return screen.width() <= kSmallScreenWidth && screen.height() <= kSmallScreenHeight;
}

bool UIUtilities::IsSmallScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && IsSmallScreen(screen->size());
}

std::int64_t UIUtilities::RoundToMultiple(std::int64_t value, std::int64_t step)
{
    return ::RoundToMultiple(value, step);
}

QString UIUtilities::GetFolderOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A slash at position 0 is treated like no slash, so "/a" gives an empty folder, while "/a/b"
    // gives "/a".
    if (slash <= 0)
        return {};
    return path.left(slash);
}

bool UIUtilities::CheckFileName(const QString& name)
{
    const QString forbidden = LoadResString(stringid::kForbiddenFileNameCharacters);
    for (const QChar c : name) {
        // "/" and NUL can never be part of a name here, whatever the language's list says.
        if (c == u'/' || c.isNull() || forbidden.contains(c)) {
            // The first forbidden character ends the check, so the user sees one message however
            // many there are.
            Prompts().ShowMessage(LoadResString(stringid::kForbiddenFileNameMessage));
            return false;
        }
    }
    return true;
}

QString UIUtilities::CreateGuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
