#pragma once
// A graph window's legend: entries of a coloured square and a text in a grid filled row by
// row, each text cut after its last whole word that fits, with an ellipsis; the window it sits
// in shows a cut text in full as a tool tip.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <vector>

namespace chart {

struct LegendEntry
{
    QRgb marker = 0xFF000000;
    QString text;
    bool operator==(const LegendEntry&) const = default;
};

class LegendBlock : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 14;

    // At least `columns` columns; with maxRows above 0, as many more as keep the rows at
    // maxRows (3 columns, 4 rows at most: 13 entries take 4 columns).
    struct ColumnRule
    {
        int columns = 2;
        int maxRows = 0;
    };

    explicit LegendBlock(QWidget* parent = nullptr);

    void setEntries(std::vector<LegendEntry> entries);
    const std::vector<LegendEntry>& entries() const { return m_entries; }
    void setColumnRule(ColumnRule rule);
    void setColours(const QColor& background, const QColor& text);

    int columnCount() const;
    int rowCount() const;
    // Where entry `index` is drawn, and the text it shows there.
    QRect cellRect(int index) const;
    QString shownText(int index) const;
    // The entry whose cell holds `point`; -1 for none.
    int entryAt(const QPoint& point) const;
    // Its whole text when it shows it cut, else empty.
    QString cutText(int index) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect(int index) const;

    std::vector<LegendEntry> m_entries;
    ColumnRule m_rule;
    QColor m_background;
    QColor m_text;
};

}  // namespace chart
