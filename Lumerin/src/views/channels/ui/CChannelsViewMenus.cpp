// The channels view's two menus, built in code: the list's (export, show the row's channel in
// the devices view) and the header's (add a hidden column, remove the clicked one, reset), the
// commands they run and the export.
#include "channels/ui/CChannelsView.h"

#include "channels/ChannelStringIds.h"
#include "channels/ui/CChannelsHeader.h"
#include "channels/ui/ChannelsTableModel.h"

#include "bbc/BBCManager.h"
#include "ports/ChannelViewsPort.h"
#include "ports/FrameHost.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace {

// One number serves as the string id of the text and as the data that OnCommand later switches on.
QAction* addCommand(QMenu& menu, int command, bool enabled = true)
{
    QAction* action = menu.addAction(StringText(command));
    action->setData(command);
    action->setEnabled(enabled);
    return action;
}

// The view's name for the export's first line: the command text's second item, without its
// mnemonic mark.
QString exportTitle()
{
    // Takes the last item, so "Open\n&Channels" gives "Channels" once the mark is removed.
    QString title = StringText(channeltext::kViewTitle).section(QLatin1Char('\n'), -1);
    return title.remove(QLatin1Char('&'));
}

}  // namespace

std::unique_ptr<QMenu> CChannelsView::BuildHeaderMenu(int clickedIndex)
{
    auto menu = std::make_unique<QMenu>(this);
    QMenu* add = menu->addMenu(StringText(channeltext::kAddColumnMenu));
    const std::vector<int> hidden = channelcolumn::HiddenColumns(IsWifi() ? 0 : 1, m_model->Columns());
    for (const int id : hidden) {
        // The column id indexes the string table directly. The header's string id becomes the
        // action's data, and OnCommand turns it back into a column id.
        const int header = channelcolumn::kStrings[static_cast<std::size_t>(id)].header;
        QAction* action = add->addAction(StringText(header));
        action->setData(header);
    }
    // With every column shown the submenu stays visible but greyed.
    add->setEnabled(!hidden.empty());
    // The channel column cannot be removed, so the command is disabled on it.
    const bool removable = m_header->GetColumnId(clickedIndex) > channelcolumn::kChannel;
    addCommand(*menu, channeltext::kRemoveColumnCommand, removable);
    addCommand(*menu, channeltext::kResetColumnsCommand);
    return menu;
}

std::unique_ptr<QMenu> CChannelsView::BuildListMenu(int row)
{
    const std::int32_t runtimeId = m_table.RowRuntimeId(row);
    const BBCManager* manager = BBCManager::GetInstance();
    // Runtime ids are 32 bits wide here but the manager takes 16, so the range is checked before
    // the cast: 65537 would otherwise become 1 and name another channel. Rows without a channel
    // give 0 and get no menu.
    if (manager == nullptr || runtimeId <= 0 || runtimeId > 0xFFFF ||
        manager->GetChannelByRuntimeId(static_cast<std::uint16_t>(runtimeId)) == nullptr)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    addCommand(*menu, channeltext::kExportCommand);
    // Export is enabled on each row that gets a menu, while showing devices also needs a summary
    // that counts at least one network or interferer.
    addCommand(*menu, channeltext::kShowDevicesCommand, m_table.HasChannel(runtimeId));
    return menu;
}

void CChannelsView::ShowHeaderMenu(int clickedIndex, const QPoint& globalPosition)
{
    const std::unique_ptr<QMenu> menu = BuildHeaderMenu(clickedIndex);
    const QPointer<CChannelsView> self(this);
    // Blocks until the menu closes but keeps handling events, so refreshes go on meanwhile. A
    // dismissed menu returns null.
    const QAction* chosen = menu->exec(globalPosition);
    if (chosen != nullptr && !self.isNull())
        OnCommand(chosen->data().toInt(), clickedIndex, 0);
}

void CChannelsView::ShowListMenu(const QPoint& viewportPosition, const QPoint& globalPosition)
{
    const QModelIndex index = m_list->indexAt(viewportPosition);
    // A click below the rows offers the copy menu instead, whose choice exports the whole table.
    if (!index.isValid()) {
        if (UIUtilities::TrackCopyMenu(this))
            ExportText();
        return;
    }
    const std::unique_ptr<QMenu> menu = BuildListMenu(index.row());
    if (!menu)
        return;
    // Taken before the menu opens: a refresh while it is up may re-sort the rows, and the command
    // must act on the channel that was clicked.
    const std::int32_t runtimeId = m_table.RowRuntimeId(index.row());
    const QPointer<CChannelsView> self(this);
    const QAction* chosen = menu->exec(globalPosition);
    if (chosen != nullptr && !self.isNull())
        OnCommand(chosen->data().toInt(), -1, runtimeId);
}

void CChannelsView::OnCommand(int command, int clickedIndex, std::int32_t runtimeId)
{
    switch (command) {
    case channeltext::kExportCommand: ExportText(); return;
    case channeltext::kRemoveColumnCommand: RemoveColumn(clickedIndex); return;
    case channeltext::kResetColumnsCommand: ResetColumns(); return;
    case channeltext::kShowDevicesCommand: {
        const BBCManager* manager = BBCManager::GetInstance();
        BBCChannelizationID channel;
        // Checked again because this method is public and the channel may have left the manager
        // while the menu was open.
        if (manager == nullptr || runtimeId <= 0 || runtimeId > 0xFFFF ||
            !manager->GetChannelIdByRuntimeId(static_cast<std::uint16_t>(runtimeId), channel))
            return;
        // The devices view is brought up first and filtered second; either step is skipped when
        // its host or port is absent.
        if (auto* host = dynamic_cast<FrameHost*>(window()))
            host->ActivateView(kDevicesViewCommand);
        if (ChannelViewsPort* views = ChannelViewsPort::Installed())
            views->FilterByChannel(channel);
        return;
    }
    default:
        // Other commands are taken as header string ids. One that matches no column beyond the
        // channel column is ignored, and InsertColumnAt refuses a column already shown.
        if (const int id = channelcolumn::IdOfHeaderString(command); id > channelcolumn::kChannel)
            InsertColumnAt(id, clickedIndex);
        return;
    }
}

void CChannelsView::ExportText()
{
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile();
    // Without a temporary file the export ends silently.
    if (!file)
        return;
    QStringList headers;
    // Headers follow the model's column order, the same list that is passed on for the cells, so
    // each header stands above its own values.
    for (const int id : m_model->Columns())
        headers << StringText(channelcolumn::kStrings[static_cast<std::size_t>(id)].header);
    // Writes the rows as last refreshed and sorted; no new data is fetched for the export.
    file->WriteString(m_table.ExportText(exportTitle(), headers, m_model->Columns(), m_model->Sources()));
    // Ownership of the file passes on here, so it must not be used afterwards.
    UIUtilities::SaveCapturedDisplay(std::move(file), CChannelsView::kHelpTopic);
}
