#pragma once
// The console's own channel selector: a grid of check cells, one per channel of a plan, ticked
// with the mouse or the keyboard (space, the four arrows). The owner hears of a toggle through
// aboutToToggle, sent before the cell changes. State and geometry live in ChannelSelectorModel.
#include "settings/ChannelSelectorModel.h"

#include <QFont>
#include <QWidget>

class BBCChannelIDList;
class BBCChannelPlan;
class BBCManager;

// The font made smaller, when needed, so that the label fits a cell of that width in pixels
// (three-digit channel numbers in an 18-unit cell).
QFont FittedLabelFont(const QFont& font, const QString& label, int width);

class CChannelSelector : public QWidget {
    Q_OBJECT
public:
    // name: the window name (the accessible name); controlId: its name in the form ("c<id>").
    CChannelSelector(const QString& name, int controlId, QWidget* parent = nullptr);

    const ChannelSelectorModel& Model() const { return m_model; }

    // Screen factors; measured from the screen when made. Rescales the window's size.
    void SetScale(double sx, double sy);
    void SetCount(int count);
    void SetCellsPerRow(int cells);
    void SetLabel(int cell, const QString& text);
    void SetSelected(int cell, bool selected);
    void LoadPlanChannels(const BBCManager& manager, const BBCChannelPlan& plan);
    void LoadPlanChannelsInBand(const BBCManager& manager, const QString& planId, const QString& bandId,
                                const QString& selectionPlanId);
    void SelectFromPlan(const BBCManager& manager, const QString& planId);
    void SetLocked(bool locked);
    void GetSelectedIds(BBCChannelIDList& ids) const { m_model.GetSelectedIds(ids); }
    // Fits the window to its cells; with no cells it keeps its size.
    void AutoSize();

    QSize sizeHint() const override { return size(); }

signals:
    // Before the cell's tick changes (the owner still sees the old state).
    void aboutToToggle(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void toggle(int cell);
    void clickAt(QPoint point);
    void moveFocus(bool moved, int oldCell);
    void drawCell(QPainter& painter, int cell);

    ChannelSelectorModel m_model;
};
