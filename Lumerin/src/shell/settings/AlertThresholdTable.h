#pragma once
// One threshold list of the alert page without a window: its rows with the alert settings'
// values, the cell texts, which cells edit, the cell colours, the check of an edited value and
// the defaults. A threshold of 10000 means "no threshold".
#include "alerts/CAlertSettings.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The page's three lists, each on a tab of its own.
enum class AlertThresholdList {
    Device,    // tab 0, list 1252: the interferers' duty cycle
    Spectrum,  // tab 1, list 1260: channel utilisation and the power ratio
    Channel,   // tab 2, list 1254: the channel alerts
};

struct AlertThresholdRow {
    int kind = 0;  // the row's index in its list
    int labelId = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t maximum = 0;
    std::int32_t minimum = 0;
    bool descending = false;  // the high threshold lies below the low one
};

// Why an edited value was refused: the message's string id and its inserts.
struct AlertThresholdRefusal {
    int messageId = 0;
    QStringList inserts;
};

class AlertThresholdTable {
public:
    static constexpr std::int32_t kNoThreshold = 10000;
    static constexpr int kLabelColumn = 0;
    static constexpr int kHighColumn = 1;
    static constexpr int kLowColumn = 2;
    static constexpr int kColumnCount = 3;
    static constexpr int kRangeMessage = 510;            // %1 minimum, %2 maximum
    static constexpr int kOrderMessage = 511;            // high below low
    static constexpr int kDescendingOrderMessage = 512;  // high above low, where lower is worse

    // Cell colours while the list's alert switch is on (COLORREF 0xF5F5F5, 0xBCBCFC, 0x9FFFFF).
    static constexpr QRgb kReadOnlyColor = 0xFFF5F5F5;
    static constexpr QRgb kHighColor = 0xFFFCBCBC;
    static constexpr QRgb kLowColor = 0xFFFFFF9F;
    static constexpr QRgb kGridColor = 0xFFD8D8D8;

    // The list's rows with the alert settings' default values.
    explicit AlertThresholdTable(AlertThresholdList list);

    AlertThresholdList List() const { return m_list; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const AlertThresholdRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    void Load(const CAlertSettings& settings);
    // Rows without a high threshold write their low one only.
    void Store(CAlertSettings& settings) const;
    // The defaults of the list's tab; not checked.
    void RestoreDefaults();

    // Column 0 the label, 1 and 2 the thresholds ("%d"; empty for 10000 in the channel list).
    QString CellText(int row, int column) const;
    // The read-only cells: the high thresholds the channel list's count rows do not have.
    bool IsReadOnly(int row, int column) const;
    // Whether a click opens an editor on the cell.
    bool IsEditable(int row, int column) const;
    // The cell's background while the switch is on or off; none keeps the view's own.
    std::optional<QColor> Background(int row, int column, bool alertSwitchOn) const;

    // An edited threshold's text read as the console always read whole numbers ("12x" is 12);
    // none for text that is no number ("abc", "") or a number with a fraction ("-30,5",
    // "-30.5"): the cell is refused rather than set to 0 or cut short.
    static std::optional<std::int32_t> ReadValue(const QString& text);
    // The value in column 1 (high) or 2 (low) checked: in the row's range, then in order with
    // the row's other threshold when both are set. None when accepted.
    std::optional<AlertThresholdRefusal> Check(int row, int column, std::int32_t value) const;
    // Reads, checks and stores an edited cell; the refusal when the value was not stored. Cells
    // that do not edit change nothing.
    std::optional<AlertThresholdRefusal> Edit(int row, int column, const QString& text);

private:
    // What a row of a list is: its label, the values it edits and their bounds.
    struct RowKind {
        int labelId;
        std::optional<AlertValue> high;
        AlertValue low;
        std::int32_t minimum;
        std::int32_t maximum;
        bool descending;
    };
    static const std::vector<RowKind>& RowKinds(AlertThresholdList list);
    const RowKind& KindOf(int row) const;
    bool validRow(int row) const { return row >= 0 && row < RowCount(); }

    AlertThresholdList m_list;
    std::vector<AlertThresholdRow> m_rows;
};
