// The finder's log of readings: recording the selected transmitter's newest reading with a note,
// editing and deleting rows, and the log's export.
#include "finder/ui/CDevFinderView.h"

#include "finder/FinderStringIds.h"
#include "finder/FinderTexts.h"

#include "format/DisplayTimeZone.h"
#include "support/StringTable.h"
#include "ui/CDblBufferList.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CTextEditingMiniDialog.h"
#include "ui/forms/FormLoader.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// One number carries the row and whether it is new: the low 16 bits hold an index from 0 to 65535
// and bit 16 is the flag. New row 0 gives 65536, existing row 5 gives 5.
constexpr std::uintptr_t kNewRowFlag = std::uintptr_t{1} << 16;
constexpr std::uintptr_t kRowMask = kNewRowFlag - 1;
constexpr std::size_t kTimeTextBytes = 64;

}  // namespace

void CDevFinderView::RecordReading()
{
    const DeviceTxValue* newest = m_state.NewestReading();
    if (newest == nullptr) {
        ShellPrompts::AskString(findertext::kNothingToRecord, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Information);
        return;
    }
    // Falls back to hours, minutes and seconds when the string table has no usable pattern.
    const std::string pattern = StringTable::Instance().Pattern(findertext::kLogTimeFormat, "t").value_or("%H:%M:%S");
    auto* row = new QTreeWidgetItem;
    row->setText(kTimeColumn,
                 format::DisplayTimeZone::GetInstance().Format(pattern.c_str(), m_state.OnPcClock(*newest), kTimeTextBytes));
    // The device name serves as the first note, which the editor opened below offers for change.
    row->setText(kNoteColumn, m_deviceName->Text());
    row->setText(kLevelColumn, FinderLevelText(*newest));
    row->setTextAlignment(kLevelColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The newest row goes on top and moves the others down by one, so the remembered click no
    // longer fits its row and is cleared. EditNote comes after the insertion because it needs the
    // row's index.
    m_log->insertTopLevelItem(0, row);
    m_lastClickedRow = 0;
    EditNote(row, true);
}

void CDevFinderView::ClearLog()
{
    m_log->clear();
    m_lastClickedRow = 0;
    if (QPushButton* record = FormLoader::Control<QPushButton>(*m_form, kRecordReading))
        record->setFocus();
}

void CDevFinderView::EditNote(QTreeWidgetItem* row, bool newRow)
{
    const int index = m_log->indexOfTopLevelItem(row);
    // The index is -1 for a row that is not in the list.
    if (index < 0)
        return;
    // Scrolled before measuring, as visualItemRect is relative to the viewport and changes with
    // the scroll position.
    m_log->scrollToItem(row);
    const QRect cell = m_log->visualItemRect(row);
    const int left = m_log->header()->sectionViewportPosition(kNoteColumn);
    const QRect noteCell(left, cell.top(), m_log->columnWidth(kNoteColumn), cell.height());
    const std::uintptr_t parameter = (newRow ? kNewRowFlag : 0) | static_cast<std::uintptr_t>(index);
    // The editor is one pixel larger than the cell on each side, so a cell of 250 by 20 gets one
    // of 252 by 22. The text is cut to the same 256 characters that the editor accepts.
    auto* editor = new CTextEditingMiniDialog(noteCell.adjusted(-1, -1, 1, 1), parameter,
                                              row->text(kNoteColumn).left(kNoteLength));
    editor->setMaxLength(kNoteLength);
    connect(editor, &CTextEditingMiniDialog::finished, this, &CDevFinderView::OnNoteFinished);
    // Created on the viewport, whose coordinates the cell rectangle uses.
    editor->Create(m_log->viewport());
}

void CDevFinderView::OnNoteFinished(std::uintptr_t parameter, const QString& text, bool accepted)
{
    // The row is looked up again by index, and null means the list no longer reaches that far.
    QTreeWidgetItem* row = m_log->topLevelItem(static_cast<int>(parameter & kRowMask));
    if (row == nullptr)
        return;
    // Cancelling the note of a new row takes the whole row back out, while cancelling an edit of
    // an older one leaves its note unchanged.
    if (accepted)
        row->setText(kNoteColumn, text);
    else if ((parameter & kNewRowFlag) != 0)
        delete row;
}

void CDevFinderView::OnLogClicked(QTreeWidgetItem* row)
{
    const QList<QTreeWidgetItem*> selected = m_log->selectedItems();
    if (selected.size() != 1 || selected.front() != row) {
        m_lastClickedRow = 0;
        return;
    }
    // Stored as index plus 1, so that 0 can mean none. The first click on row 2 stores 3; a second
    // one matches it and opens the editor.
    const int clicked = m_log->indexOfTopLevelItem(row) + 1;
    if (clicked == m_lastClickedRow)
        EditNote(row, false);
    m_lastClickedRow = clicked;
}

void CDevFinderView::OnLogDoubleClicked(const QPoint& position)
{
    const QList<QTreeWidgetItem*> selected = m_log->selectedItems();
    if (selected.size() != 1)
        return;
    const int left = m_log->header()->sectionViewportPosition(kNoteColumn);
    // With the note column at 85 and 250 wide, x from 85 to 334 opens the editor.
    if (position.x() >= left && position.x() < left + m_log->columnWidth(kNoteColumn))
        EditNote(selected.front(), false);
}

void CDevFinderView::DeleteSelectedRow()
{
    const QList<QTreeWidgetItem*> selected = m_log->selectedItems();
    if (selected.size() != 1)
        return;
    if (ShellPrompts::AskString(findertext::kDeleteRowQuestion, ShellPrompts::Buttons::YesNo,
                                ShellPrompts::Icon::Question) != ShellPrompts::Answer::Yes)
        return;
    // Deleting the item also removes it from the list. The rows below move up, so the remembered
    // click is dropped.
    delete selected.front();
    m_lastClickedRow = 0;
}

bool CDevFinderView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_log && event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedRow();
        // True keeps the key from the list itself.
        return true;
    }
    return CBaseView::eventFilter(watched, event);
}

void CDevFinderView::ExportLog()
{
    if (m_log->topLevelItemCount() == 0 || !UIUtilities::TrackCopyMenu(this))
        return;
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile();
    if (!file)
        return;
    std::vector<FinderLogRow> rows;
    // Rows are exported from the top down, in the order the list shows them.
    for (int index = 0; index < m_log->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* row = m_log->topLevelItem(index);
        rows.push_back({row->text(kTimeColumn), row->text(kNoteColumn), row->text(kLevelColumn)});
    }
    const QLabel* caption = FormLoader::Control<QLabel>(*m_form, kLogCaption);
    file->WriteString(FinderLogExport(caption != nullptr ? caption->text() : QString(), m_deviceName->Text(), rows));
    UIUtilities::SaveCapturedDisplay(std::move(file), CDevFinderView::kHelpTopic);
}
