#pragma once
// The interference power chart: for each selected channel the strongest power the sensor
// reports on it (a white column from -100 dBm up), a 3-pixel tick at the peak of each category
// there, and on a Wi-Fi sensor a cross on the strongest in-network access point with the -93 dBm
// line; on an RFID sensor a line at the last reader's power across its band's channel group.
// The chart itself holds one series of hidden points for the channel axis; the window draws its
// shapes after each paint, laid out whenever its data or size change. The view makes it through
// MakeWindow (row 32800 of the graph-type table).

#include "charts/InterferencePowerData.h"
#include "charts/InterferencePowerShapes.h"
#include "charts/ui/CChartWndDvCh.h"

#include <memory>
#include <vector>

class CChartWndPvCh : public CChartWndDvCh {
    Q_OBJECT

public:
    // The reader pair beside the scale pair.
    static constexpr int kReaderMarker = 1249;
    static constexpr int kReaderText = 1250;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CChartWndPvCh(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CChartWndPvCh() override;

    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    // --- CGraphWnd.
    void ExportDataText(ExportFile& file) override;
    // The scale pair.
    void ExportAxisText(ExportFile& file) override;
    double GetYMin() const override { return 0.0; }
    double GetYMax() const override { return 100.0; }
    // -100, -50 and 0 dBm.
    QString GetYMinText() const override;
    QString GetYMidText() const override;
    QString GetYMaxText() const override;
    void ApplyYAxisLabels() override;
    void CreateAxisLabels() override;
    void LayoutAxisLabels(QBoxLayout& column) override;

    // --- CGraphWndCfx.
    void InitChart() override;
    void RefreshFromData() override;

    const channelcharts::InterferencePower& Power() const { return m_power; }
    const std::vector<channelcharts::DrawnCategory>& Drawn() const { return m_drawn; }
    const channelcharts::PowerShapes& Shapes() const { return m_shapes; }
    int ReaderCategory() const { return m_readerCategory; }

protected:
    QString GetHoverText(int code, int series, int point) const override;
    chart::ChartHit HitTest(int x, int y) const override;
    void OnAfterPaintHook(QPainter& painter) override;
    // The power ticks and the crosses over the channels, and the RFID readers' line.
    int AfterPaintMarks() const override;
    // The reader pair empties; the shapes go with the positions they stood for.
    void OnPointCountChanging(int count) override;
    void OnChartResized() override;

private:
    // On a sensor other than Wi-Fi, the session's RFID reader category.
    void ReadReaderCategory();
    // The legend of the drawn categories, on Wi-Fi with the -93 dBm line's entry, and the line.
    void ShowLegendAndLine();
    // The reader pair: the reader's colour and name, else the cross and its text when there are
    // in-network access points.
    void ShowReaderPair();
    // The shapes from the data and the chart as it is now.
    void LayoutShapes();
    bool IsWifi() const;

    int m_readerCategory = channelcharts::kNoReaderCategory;
    QString m_readerCategoryName;
    channelcharts::InterferencePower m_power;
    std::vector<channelcharts::DrawnCategory> m_drawn;
    std::vector<chart::Argb> m_drawnColours;
    channelcharts::PowerShapes m_shapes;
};
