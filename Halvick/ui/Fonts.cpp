#include "ui/Fonts.h"
#include <QStringList>

namespace halvick {

void installFontSubstitutions()
{
    const auto substitute = [](const char* family, const QString& standIn) {
        const QString name = QString::fromLatin1(family);
        if (!QFont::substitutes(name).contains(standIn))
            QFont::insertSubstitution(name, standIn);
    };
    // Qt turns to a substitute only when the named family is not installed.
    substitute(fonts::kTahoma, QStringLiteral("DejaVu Sans"));
    substitute(fonts::kArial, QStringLiteral("Liberation Sans"));
}

QFont windowFont(const char* family, double pointSize, bool bold)
{
    QFont font(QString::fromLatin1(family));
    // The floating-point setter is needed for sizes such as 8.25.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace halvick
