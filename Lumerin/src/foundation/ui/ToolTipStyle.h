#pragma once
// The application style with the console's tooltip wake-up delay.

#include <QProxyStyle>

class ToolTipStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ToolTipStyle(QStyle* base, int wakeUpMs);
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    int m_wakeUpMs;
};

// Shows the watched window's own tooltip wrapped and for the given time.
class ToolTipFilter : public QObject
{
    Q_OBJECT

public:
    ToolTipFilter(QObject* parent, int displayMs, int maxWidth);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_displayMs;
    int m_maxWidth;
};
