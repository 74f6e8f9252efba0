#pragma once
// The console's property grid: rows of caption and value on a tree, categories at the top
// level and their rows below them. Every row is a CPropGridItem (or one of its family) that
// the grid owns from AddCategory / AddChildItem on and deletes on ResetContent or with itself.
// The selected row edits its value in place; rows with an embedded form show it in their value
// cell. Everything the rows report reaches the grid's owner through `notify`, synchronously:
// connect it directly.
#include "propgrid/PropGridCodes.h"

#include <QColor>
#include <QRect>
#include <QTreeWidget>

class CPropGridItem;
class PropGridDelegate;
class QPainter;

// The row being drawn while an owner-drawn grid sends kDrawRow.
struct PropGridRowPaint {
    QPainter* painter = nullptr;
    QRect rect;            // the whole row in viewport coordinates
    bool selected = false; // the row is the grid's selected one
    bool focused = false;  // ... and the keyboard focus is in the grid
    bool handled = false;  // set by the owner when it drew the row; else the grid draws it
};

class PropGrid : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int kCaptionColumn = 0;
    static constexpr int kValueColumn = 1;
    static constexpr int kIndentation = 14;
    static constexpr double kDefaultDividerRatio = 0.5;
    // A caption column widened for its captions leaves the values at least this room: an
    // on/off switch with its button.
    static constexpr int kMinimumValueWidth = 130;

    explicit PropGrid(QWidget* parent = nullptr);
    ~PropGrid() override;

    // Adds a top-level row; the grid owns it from now on. Returns it.
    CPropGridItem* AddCategory(CPropGridItem* category);
    // Deletes every row.
    void ResetContent();
    CPropGridItem* GetSelectedItem() const { return m_selected; }
    // The row of a model index; null for none.
    CPropGridItem* ItemOf(const QModelIndex& index) const;
    // The value cell of a row in viewport coordinates.
    QRect ValueCellRect(const CPropGridItem& item) const;
    // A short note under a row's value cell (what became of typed text), as a tool tip: it
    // takes no focus and goes with the next key or click.
    void ShowNote(const CPropGridItem& item, const QString& note);

    int RowHeight() const { return m_rowHeight; }
    void SetRowHeight(int height);
    // The caption column takes this share of the width, or the width its captions want where
    // that is more and the values keep kMinimumValueWidth: a caption is not cut for a share
    // while the grid has room for it.
    void SetDividerRatio(double ratio);
    void SetCaptionWidthWanted(int pixels);
    int DividerPosition() const;

    // While set, every row is first offered to the owner through kDrawRow.
    void SetOwnerDrawn(bool ownerDrawn) { m_ownerDrawn = ownerDrawn; }
    // The row being drawn; null outside a kDrawRow notification.
    PropGridRowPaint* RowPaint() const { return m_rowPaint; }

    // The grid's own colours: category rows and lines, texts, value cells and embedded forms.
    QColor LineColor() const;
    QColor TextColor() const;
    QColor BackColor() const;
    // True when the keyboard focus is in the grid or one of its editors.
    bool HasFocusWithin() const;
    // A row's embedded form (or a drop-down row's list) joins the grid's keyboard use: Tab and
    // Up/Down in it move between rows as they do in the grid, and a closed list keeps its value
    // under the arrow keys (it changes when opened with F4, Alt+Down or Space, or typed into).
    void AdoptForm(QWidget& form);

signals:
    void notify(int code, CPropGridItem* item);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Reached by the keyboard with no current row: the first row becomes current, so that the
    // focus shows and the arrow keys start somewhere.
    void focusInEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab within the grid, its editors and its forms step from row to row; past
    // the last (or first) row the focus leaves the grid.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    friend class CPropGridItem;
    friend class PropGridDelegate;

    // A row is going: the grid stops pointing at it (and at the rows below it).
    void ForgetItem(const CPropGridItem& item);
    // The selected row's in-place edit lost the focus to the grid: the row takes the text unless
    // the same click deselected it.
    void CommitAfterFocusLoss(const QWidget* edit);
    void DrawGridLines(QPainter& painter, const QRect& row, bool category) const;
    void DrawFocusMark(QPainter& painter, const QRect& row, const CPropGridItem& item) const;
    // Makes the row below (or above) the current one current and puts the focus on it: in its
    // form when it has one, else on the grid (typing edits the row). False at the ends.
    bool StepRow(bool down);
    void FocusRow(QTreeWidgetItem& row);
    // The next (or previous) widget outside the grid that takes the focus by Tab.
    void LeaveGrid(bool next);

    PropGridDelegate* m_delegate;
    CPropGridItem* m_selected = nullptr;
    mutable PropGridRowPaint* m_rowPaint = nullptr;
    int m_rowHeight;
    double m_dividerRatio = kDefaultDividerRatio;
    int m_captionWidthWanted = 0;
    bool m_ownerDrawn = false;
};
