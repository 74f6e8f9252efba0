#pragma once
// An alert threshold list: a table over AlertThresholdModel with full-row selection, the
// wrapped-caption header and a 0xD8D8D8 line under each row and right of each cell. A left
// click into an editable threshold cell opens an editor on it unless Shift or Ctrl is held;
// Enter or leaving the editor hands its text to the model. One editor is open at a time.
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class AlertThresholdModel;
class CSettingsAlertHeader;

// The list's cells: the grid lines, and the in-place editor (a frameless line edit holding the
// cell's text, all of it selected).
class AlertCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The view is done with the editor: it is no longer the open one.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The open editor, or null.
    QLineEdit* OpenEditor() const { return m_editor.data(); }

private:
    mutable QPointer<QLineEdit> m_editor;
};

class CSettingsAlertList : public QTableView {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 240;
    static constexpr int kThresholdWidth = 70;

    explicit CSettingsAlertList(QWidget* parent = nullptr);

    // Shows the model (not owned) with the list's columns.
    void SetThresholds(AlertThresholdModel* model);
    CSettingsAlertHeader* Header() const { return m_header; }
    // The open editor, or null.
    QLineEdit* OpenEditor() const { return m_delegate->OpenEditor(); }
    // Ends an open edit as Enter does.
    void FinishEdit();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CSettingsAlertHeader* m_header;
    AlertCellDelegate* m_delegate;
};
