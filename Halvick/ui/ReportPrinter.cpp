#include "ui/ReportPrinter.h"
#include "ui/Fonts.h"
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace halvick {

bool printReport(QPrinter& printer, const std::vector<PrintLine>& lines)
{
    // Margins of a letter; a printer that needs wider ones keeps its own.
    constexpr double kMarginMm = 20;
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    int top = 0;
    for (const PrintLine& line : lines) {
        QFont font = windowFont(fonts::kPrint, line.pointSize);
        font.setUnderline(line.underline);
        painter.setFont(font);
        const QFontMetrics metrics(font, painter.device());
        if (top + metrics.height() > page.height() && top > 0) {
            if (!printer.newPage())
                return false;
            top = 0;
        }
        // Long lines wrap inside the page rather than running off its edge.
        const QRect bounds = painter.boundingRect(QRect(0, top, page.width(), page.height() - top),
                                                  Qt::TextWordWrap, line.text);
        painter.drawText(QRect(0, top, page.width(), bounds.height()), Qt::TextWordWrap, line.text);
        top += line.text.isEmpty() ? metrics.lineSpacing() : std::max(bounds.height(), metrics.lineSpacing());
    }
    return painter.end();
}

} // namespace halvick
