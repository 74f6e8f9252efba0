// The devices view's menus and what their commands do: the header menu (179) that adds,
// removes and resets columns, the row menu (155) with the device finder, the classifier
// summary, the network categories and the export, and the export itself.
#include "devices/ui/CDevicesView.h"

#include "classifier/ui/CClassifierSummaryDialog.h"
#include "devices/DevicesColumnLayout.h"
#include "devices/DevicesExport.h"
#include "devices/ui/CDevicesHeader.h"
#include "devices/ui/DevicesTableModel.h"
#include "finder/ui/CDevFinderView.h"
#include "ports/CNetworkFilterSettings.h"
#include "ports/DevicePanePort.h"
#include "ports/FrameHost.h"
#include "session/BKestorPtr.h"
#include "session/DeviceFinderAvailability.h"
#include "settings/BLocalSettings.h"
#include "settings/CDevicesViewSettings.h"
#include "support/StringTable.h"
#include "texts/DeviceTextSources.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace {

// Networks of this category get no category submenu, cannot be given another category and are not
// offered to the finder.
constexpr int kAdHocCategory = -2;

// The command number serves both as the string id of the entry's text and as the data that is read
// back once the menu closes.
QAction* AddCommand(QMenu& menu, int command, bool enabled = true)
{
    QAction* action = menu.addAction(StringTable::Instance().Text(command));
    action->setData(command);
    action->setEnabled(enabled);
    return action;
}

}  // namespace

void CDevicesView::ShowColumnMenu(int logicalIndex)
{
    QMenu menu(this);
    QMenu* add = menu.addMenu(StringTable::Instance().Text(kAddColumnMenuText));
    for (const int id : devicescolumns::AddableColumns(m_mode, m_model->Columns())) {
        QAction* action = add->addAction(StringTable::Instance().Text(devicescolumns::kColumns[static_cast<std::size_t>(id)].headerString));
        // The base keeps column ids apart from the plain command numbers in the same menu; it is
        // subtracted again when the choice is handled.
        action->setData(kAddColumnBase + id);
    }
    add->setEnabled(!add->isEmpty());
    // Column 0 cannot be removed, and a negative index, meaning no column under the pointer,
    // disables the entry as well.
    AddCommand(menu, kRemoveColumn, logicalIndex >= 1);
    AddCommand(menu, kResetColumns);
    const QPointer<CDevicesView> self(this);
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == nullptr || self.isNull())
        return;
    const int command = chosen->data().toInt();
    // Both bounds are exclusive, so base + 3 adds column 3, while the base itself, which would be
    // column 0, is not taken as an add command.
    if (command > kAddColumnBase && command < kAddColumnBase + devicescolumns::kCount) {
        AddColumn(command - kAddColumnBase, logicalIndex);
    } else if (command == kRemoveColumn) {
        RemoveColumn(logicalIndex);
    } else if (command == kResetColumns) {
        m_settings.ResetColumns();
        BuildColumns();
    }
}

// Shows one of two menus: a group row or a spot without a row gets the copy menu, which can lead
// to the export, and a device row gets the full menu. The placeholder and an empty list get none.
// The chosen row command goes on to RunRowCommand once the row has been confirmed.
void CDevicesView::ShowRowMenu(const QModelIndex& index, const QPoint& at)
{
    if (m_list->IsPlaceholderShown() || m_list->Count() == 0)
        return;
    const DeviceRow* row = RowAt(index);
    if (row == nullptr || DeviceRowList::IsGroup(*row)) {
        if (UIUtilities::TrackCopyMenu(this, at))
            ExportList();
        return;
    }
    // SelectedRow is used after the menu closes to find the row again, so the clicked row has to
    // be the selected one.
    m_table->selectRow(index.row());
    const BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    const bool playback = machine.IsState(BSensorStateMachine::kPlayback);
    const bool network = row->kind == DeviceKind::Bss;
    const int category = row->record->category;
    QMenu menu(this);
    // Without a finder the command is left out; with one, it is shown but disabled for a device
    // that cannot be found.
    if (IsDeviceFinderAvailable()) {
        bool findable = row->record->active == 1;
        if (network) {
            findable = findable && category != kAdHocCategory;
        } else {
            // An interferer is findable if its template has a classifier and that classifier's
            // flag is set; an unknown template disables the command.
            const kestor::Classifier* classifier = DeviceTextSources::Current().Classifier(row->AsInterferer().templateId);
            findable = findable && classifier != nullptr && classifier->findable != 0;
        }
        AddCommand(menu, kFindDevice, findable);
    }
    AddCommand(menu, kClassifierSummary);
    if (network && category != kAdHocCategory) {
        QMenu* categories = menu.addMenu(StringTable::Instance().Text(kCategoryMenuText));
        // Categories other than -7 and -6 are ticked as unknown, -3 among them. RunRowCommand maps
        // the same three commands back to -7, -6 and -3.
        const int checked = category == -7 ? kKnownNetwork : category == -6 ? kInNetwork : kUnknownNetwork;
        for (const int command : {kKnownNetwork, kInNetwork, kUnknownNetwork}) {
            // During playback the categories can be seen but not changed.
            QAction* action = AddCommand(*categories, command, !playback);
            action->setCheckable(true);
            action->setChecked(command == checked);
        }
    }
    menu.addSeparator();
    AddCommand(menu, kExportData);
    // The key is copied before the menu opens, because exec runs an event loop in which the row
    // pointer can go stale.
    const DeviceRowKey clicked{row->record->uniqueId(), row->transmitterIndex};
    const QPointer<CDevicesView> self(this);
    const QAction* chosen = menu.exec(at);
    if (chosen == nullptr || self.isNull())
        return;
    const int command = chosen->data().toInt();
    // The export covers the whole list, so it does not matter whether the clicked row is still
    // there.
    if (command == kExportData) {
        ExportList();
        return;
    }
    // Records merged while the menu was open may have moved or removed the row.
    const DeviceRow* selected = SelectedRow();
    // The group test comes first, since the key is read through the row's record. The key includes
    // the transmitter index, so another transmitter of the same device does not pass for the
    // clicked one.
    if (selected != nullptr && !DeviceRowList::IsGroup(*selected)
        && DeviceRowKey{selected->record->uniqueId(), selected->transmitterIndex} == clicked)
        RunRowCommand(command, *selected);
}

void CDevicesView::RunRowCommand(int command, const DeviceRow& row)
{
    switch (command) {
    case kFindDevice: FindDevice(row); break;
    case kClassifierSummary: OpenSummary(row); break;
    case kInNetwork: SetNetworkCategory(row, -6); break;
    case kKnownNetwork: SetNetworkCategory(row, -7); break;
    case kUnknownNetwork: SetNetworkCategory(row, -3); break;
    default: break;
    }
}

void CDevicesView::OpenSummary(const DeviceRow& row)
{
    // The record's concrete type follows from the row's kind, so the kind decides which accessor
    // may be called.
    const ClassifiedDevice device =
        row.kind == DeviceKind::Interferer ? ClassifiedDevice(row.AsInterferer()) : ClassifiedDevice(row.AsBss());
    CClassifierSummaryDialog summary(device, row.transmitterIndex, nullptr);
    summary.exec();
}

// Puts the second name first: "Lab" and "Printer" give "Lab -- Printer", and an empty second name
// gives "Printer" alone.
QString CDevicesView::GetFinderName(const DeviceRow& row)
{
    const QString& second = row.texts[devicecolumn::kSecondName];
    const QString name = second.isEmpty() ? row.texts[devicecolumn::kName]
                                          : second + QStringLiteral(" -- ") + row.texts[devicecolumn::kName];
    return UIUtilities::NormalizeSpaces(name);
}

void CDevicesView::FindDevice(const DeviceRow& row)
{
    // The record outlives the finder's start even if a merge replaces the row meanwhile.
    const std::shared_ptr<NetworkDevice> record = row.record;
    // The remaining values are copied out of the row as well, so that nothing reads the row after
    // the view switch.
    const QString name = GetFinderName(row);
    const DeviceKind kind = row.kind;
    const int transmitter = row.transmitterIndex;
    if (auto* host = dynamic_cast<FrameHost*>(window()))
        host->ActivateView(kFinderViewCommand);
    // The instance is asked for after the finder view is activated; if there is still none,
    // nothing is searched. The kind is converted by number, so both enumerations must use the same
    // values.
    if (CDevFinderView* finder = CDevFinderView::GetInstance())
        finder->FindDevice(this, name, static_cast<kestor::DeviceType>(static_cast<int>(kind)), record.get(), transmitter);
}

void CDevicesView::SetNetworkCategory(const DeviceRow& row, int category)
{
    // The menu's condition is tested again here, and the kind test is also what makes the casts to
    // Bss below valid.
    if (row.kind != DeviceKind::Bss || row.record->category == kAdHocCategory)
        return;
    // Holding the record keeps it alive through ApplyNetworkCategory, whose merge can replace the
    // row that the reference points to.
    const std::shared_ptr<NetworkDevice> record = row.record;
    // The choice goes to the network settings first, then to this list, then to the device pane if
    // one is installed.
    CNetworkFilterSettings::GetInstance(BLocalSettings::GetInstance()).SetNetworkCategory(*record, category);
    ApplyNetworkCategory(static_cast<const Bss&>(*record), category);
    if (DevicePanePort* pane = DevicePanePort::Installed())
        pane->ChangeDeviceCategory(static_cast<const Bss&>(*record), category);
}

void CDevicesView::ApplyNetworkCategory(const Bss& record, int category)
{
    // A merge still under way is finished first, so that the category is applied to the merged
    // list.
    CompleteMerge();
    ChangeListInBatch([&] {
        m_list->ApplyNetworkCategory(record.uniqueId(), category, DeviceTextSources::Current().CategoryName(category));
    });
}

void CDevicesView::ExportList()
{
    // Tested again because the list can change while the menu that led here is open.
    if (m_list->IsPlaceholderShown() || m_list->Count() == 0)
        return;
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile();
    if (!file)
        return;
    // Headers and cells are both built from this one list of ids, which keeps each header over its
    // own column.
    const std::vector<int> columns = DisplayedColumns();
    QStringList headers;
    for (const int id : columns)
        headers.append(StringTable::Instance().Text(devicescolumns::kColumns[static_cast<std::size_t>(id)].headerString));
    file->WriteString(views::DevicesExportText(*m_list, m_title->text(), columns, headers));
    // Ownership of the temporary file passes on here, so it must not be used afterwards.
    UIUtilities::SaveCapturedDisplay(std::move(file), CDevicesView::kHelpTopic);
}
