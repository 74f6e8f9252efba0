#pragma once
// The active-devices chart: how many devices the sensor reports now on the selected channels,
// per category, as one pie with a slice per category that has devices, labelled with its
// count and coloured like its legend entry. It reads the same buffers as devices vs channel
// and pulls them the same way, but counts each device once, whatever the number of its
// selected channels. The view makes it through MakeWindow (row 32795 of the graph-type table).

#include "charts/ActiveDevicesData.h"
#include "charts/DeviceBuffers.h"
#include "charts/ui/CChannelChartWnd.h"

#include <memory>
#include <vector>

class CChartWndDevices : public CChannelChartWnd {
    Q_OBJECT

public:
    static constexpr int kTopMargin = 20;
    static constexpr int kLeftMargin = 4;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CChartWndDevices(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CChartWndDevices() override;

    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    // --- CGraphWnd.
    int ApplySettingChange(unsigned id, int value) override;
    GraphControlPanel* CreateControlPanel() override;
    void ExportDataText(ExportFile& file) override;
    void UpdateStatusTexts() override {}
    void ApplyXAxisRange() override {}
    void OpenBuffers() override;
    void CloseBuffers() override;

    // --- CGraphWndCfx.
    void InitChart() override;
    void RefreshFromData() override;

    const std::vector<channelcharts::PieSlice>& Slices() const { return m_slices; }

protected:
    bool BuffersOpen() const override { return m_buffers.IsOpen(); }
    void PullData() override;
    QString GetHoverText(int code, int series, int point) const override;
    // The pie has no channel groups along an axis.
    const CChannelSetSettings* ChannelSet() const override { return nullptr; }
    void OnChartResized() override {}

private:
    // One slice of 0: the pie draws no disc.
    void ShowEmptyPie();

    channelcharts::DeviceBuffers m_buffers;
    std::vector<channelcharts::PieSlice> m_slices;
};
