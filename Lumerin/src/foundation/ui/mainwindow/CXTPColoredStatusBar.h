#pragma once
// The main window's status bar: permanent text panes on the right, each with its own text
// colour when one is set (the sensor state in red or green, for instance); a pane without a
// colour keeps the palette's.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStatusBar>

#include <map>

class QLabel;

class CXTPColoredStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit CXTPColoredStatusBar(QWidget* parent = nullptr);

    // Appends a permanent pane and returns its index; the pane is at least minWidth wide.
    int AddPane(const QString& objectName, int minWidth = 0);
    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    QLabel* Pane(int index) const;
    bool SetPaneText(int index, const QString& text);
    QString PaneText(int index) const;

    // Stores the colour for the pane, also for a pane added later; an invalid colour goes
    // back to the palette's.
    void SetPaneTextColor(int index, const QColor& color);
    QColor PaneTextColor(int index) const;

private:
    void ApplyColor(int index);

    QList<QPointer<QLabel>> m_panes;
    std::map<int, QColor> m_colors;
};
