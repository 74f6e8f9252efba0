/*
 * Shows a device's property rows in a two-column list, with its labels where it has any, and
 * exports the same data as text. The constructor computes the rows once; both the list and the
 * export read them from there, so the two agree. The list's context menu starts the export. Each
 * show moves the dialog to its remembered opening position plus the offset set beforehand.
 */
#include "classifier/ui/CClassifierDetailDialog.h"

#include "classifier/ClassifierStringIds.h"
#include "classifier/DetailExport.h"
#include "classifier/ui/CClassifierDialog.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kDetailName = 1151;
constexpr int kDetailLabels = 1152;
constexpr int kDetailLabelsCaption = 1205;
constexpr int kDetailList = 1208;
constexpr int kDetailBssCaption = 1219;
constexpr int kNameColumnWidth = 175;
constexpr int kValueColumnWidth = 185;

}  // namespace

// The labels decide the template before the form is loaded. The base class is constructed first,
// so m_description is already filled when the rows are built from it.
CClassifierDetailDialog::CClassifierDetailDialog(const ClassifiedDevice& device, int transmitterIndex,
                                                 QWidget* parent, const DeviceTextSources& sources)
    : CClassifierDialog(device, classifier::HasLabels(device, sources) ? kLabelsTemplate : kPlainTemplate, parent,
                        sources),
      m_rows(classifier::DetailRows(device, transmitterIndex, m_description, sources))
{
    SetControlText(kDetailName, m_description.name);
    FillList();
    auto* labels = Control<QPlainTextEdit>(kDetailLabels);
    // Without labels both the caption and the text box are hidden; each is tested for null because
    // a template need not contain it.
    if (m_description.labels.isEmpty()) {
        if (auto* caption = Control<QWidget>(kDetailLabelsCaption))
            caption->hide();
        if (labels != nullptr)
            labels->hide();
    } else if (labels != nullptr) {
        labels->setReadOnly(true);
        labels->setUndoRedoEnabled(false);
        labels->setPlainText(m_description.labels);
    }
    if (!IsInterferer())
        SetControlText(kDetailBssCaption, StringText(classifiertext::kBssCaption));
}

void CClassifierDetailDialog::FillList()
{
    auto* list = Control<QTreeWidget>(kDetailList);
    if (list == nullptr)
        return;
    list->setColumnCount(2);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({StringText(classifiertext::kPropertyColumn), StringText(classifiertext::kValueColumn)});
    list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list->setColumnWidth(0, kNameColumnWidth);
    for (const PropertyRow& row : m_rows) {
        auto* item = new QTreeWidgetItem(list, QStringList{row.name, row.value});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The tooltip repeats the value in full for when the column is too narrow to show it.
        item->setToolTip(1, row.value);
    }
    // A long value (a network's rates) widens its column, and the list with it, rather than
    // being cut.
    list->resizeColumnToContents(1);
    // The column has just been fitted to its contents, so this must follow the filling loop. Short
    // values still get 185 pixels.
    const int valueWidth = std::max(kValueColumnWidth, list->columnWidth(1));
    list->setColumnWidth(1, valueWidth);
    // Room for the frame on both sides and a vertical scroll bar, so that the two columns fit
    // beside them. With short values the list needs at least 175 + 185 pixels plus this.
    const int chrome = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(std::max(list->minimumWidth(), kNameColumnWidth + valueWidth + chrome));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QTreeWidget::customContextMenuRequested, this, &CClassifierDetailDialog::ExportFromMenu);
}

QString CClassifierDetailDialog::ExportText() const
{
    // Built from the stored rows and description, not from the widgets, so it works even when the
    // form has no list.
    return classifier::DetailExportText(windowTitle(), m_description, m_rows);
}

void CClassifierDetailDialog::ExportFromMenu()
{
    // The menu comes first: if it returns false, no temporary file is created.
    if (!UIUtilities::TrackCopyMenu(this))
        return;
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile();
    if (!file)
        return;
    // The text has to be written before the next call, which takes over ownership of the file.
    file->WriteString(ExportText());
    UIUtilities::SaveCapturedDisplay(std::move(file), CClassifierDialog::kHelpTopic);
}

void CClassifierDetailDialog::showEvent(QShowEvent* event)
{
    // QDialog positions a dialog that was not moved yet in its own show handling, so pos() is read
    // only after this call.
    CClassifierDialog::showEvent(event);
    // The first show finds where the dialog opens; every show opens it there plus the offset.
    if (!m_placed) {
        m_templatePosition = pos();
        m_placed = true;
    }
    // Computed from the remembered position, so the offset does not add up: from (300, 200) with
    // an offset of (160, 120), each show lands at (460, 320).
    move(m_templatePosition + m_placementOffset);
}
