/*
 * Keeps the rows of one threshold list and decides what may be typed into them. RowKinds is the
 * fixed description of the list; the constructor copies bounds and defaults from it, and Load,
 * Store and RestoreDefaults go back to it through the row's kind to find which settings a row
 * stands for. An edit runs from IsEditable through ReadValue and Check, and reaches the row only
 * if all three agree. Nothing gets to the settings until Store.
 */
#include "settings/AlertThresholdTable.h"

#include "format/TypedNumber.h"
#include "support/StringTable.h"
#include "xml/XmlNumbers.h"

#include <cmath>

namespace {

std::int32_t AlertDefault(AlertValue value)
{
    // Indexes kValueKeys by the enum's number, so the entries there must stand in the order of
    // AlertValue.
    return CAlertSettings::kValueKeys[static_cast<std::size_t>(value)].defaultValue;
}

}  // namespace

const std::vector<AlertThresholdTable::RowKind>& AlertThresholdTable::RowKinds(AlertThresholdList list)
{
    // Fields run label, high, low, minimum, maximum, descending. The vectors are static, so the
    // returned reference stays valid after the call. A row's position here becomes its kind.
    static const std::vector<RowKind> device = {
        {789, AlertValue::InterfererDutyCycleHigh, AlertValue::InterfererDutyCycleLow, 0, 100, false},
    };
    static const std::vector<RowKind> spectrum = {
        {765, AlertValue::TotalChannelUtilizationHigh, AlertValue::TotalChannelUtilizationLow, 0, 100, false},
        {766, AlertValue::InterfererChannelUtilizationHigh, AlertValue::InterfererChannelUtilizationLow, 0, 100, false},
        {777, AlertValue::BssInterfererPowerRatioHigh, AlertValue::BssInterfererPowerRatioLow, 0, 100, true},
    };
    // The count rows have no high threshold; their maximum is "no threshold" itself.
    static const std::vector<RowKind> channel = {
        {784, AlertValue::TotalDutyCycleHigh, AlertValue::TotalDutyCycleLow, 0, 100, false},
        {785, AlertValue::BssMaxPowerHigh, AlertValue::BssMaxPowerLow, -100, 0, true},
        {872, AlertValue::InterfererMaxPowerHigh, AlertValue::InterfererMaxPowerLow, -100, 0, false},
        {786, AlertValue::SnrHigh, AlertValue::SnrLow, 0, 100, true},
        {787, std::nullopt, AlertValue::TrustedApCount, 0, kNoThreshold, false},
        {870, std::nullopt, AlertValue::KnownApCount, 0, kNoThreshold, false},
        {871, std::nullopt, AlertValue::UnknownApCount, 0, kNoThreshold, false},
        {788, std::nullopt, AlertValue::InterfererCount, 0, kNoThreshold, false},
        {874, std::nullopt, AlertValue::AdHocCount, 0, kNoThreshold, false},
    };
    switch (list) {
    case AlertThresholdList::Device:
        return device;
    case AlertThresholdList::Spectrum:
        return spectrum;
    case AlertThresholdList::Channel:
        break;
    }
    return channel;
}

AlertThresholdTable::AlertThresholdTable(AlertThresholdList list) : m_list(list)
{
    const std::vector<RowKind>& rows = RowKinds(list);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowKind& row = rows[i];
        // AlertThresholdRow takes the maximum before the minimum, the reverse of RowKind; with the
        // two swapped, a range of 0 to 100 would refuse any number.
        m_rows.push_back({static_cast<int>(i), row.labelId, row.high ? AlertDefault(*row.high) : kNoThreshold,
                          AlertDefault(row.low), row.maximum, row.minimum, row.descending});
    }
}

const AlertThresholdTable::RowKind& AlertThresholdTable::KindOf(int row) const
{
    // Not checked: callers pass a row's own kind or test validRow first.
    return RowKinds(m_list)[static_cast<std::size_t>(row)];
}

void AlertThresholdTable::Load(const CAlertSettings& settings)
{
    for (AlertThresholdRow& row : m_rows) {
        const RowKind& values = KindOf(row.kind);
        // Values come in as stored, without the range and order checks of an edit.
        row.high = values.high ? settings.GetValue(*values.high) : kNoThreshold;
        row.low = settings.GetValue(values.low);
    }
}

void AlertThresholdTable::Store(CAlertSettings& settings) const
{
    for (const AlertThresholdRow& row : m_rows) {
        const RowKind& values = KindOf(row.kind);
        if (values.high) {
            settings.SetValue(*values.high, row.high);
        }
        settings.SetValue(values.low, row.low);
    }
}

void AlertThresholdTable::RestoreDefaults()
{
    for (AlertThresholdRow& row : m_rows) {
        const RowKind& values = KindOf(row.kind);
        if (values.high) {
            row.high = AlertDefault(*values.high);
        }
        row.low = AlertDefault(values.low);
    }
}

QString AlertThresholdTable::CellText(int row, int column) const
{
    if (!validRow(row)) {
        return {};
    }
    const AlertThresholdRow& cells = Row(row);
    if (column == kLabelColumn) {
        return StringTable::Instance().Text(cells.labelId);
    }
    if (column != kHighColumn && column != kLowColumn) {
        return {};
    }
    const std::int32_t value = column == kHighColumn ? cells.high : cells.low;
    // In the channel list 10000 shows as an empty cell; the other two lists would print it as a
    // number.
    if (value == kNoThreshold && m_list == AlertThresholdList::Channel) {
        return {};
    }
    return QString::number(value);
}

bool AlertThresholdTable::IsReadOnly(int row, int column) const
{
    // False does not mean editable: the label column and rows out of range give false as well.
    return validRow(row) && column == kHighColumn && !KindOf(row).high.has_value();
}

bool AlertThresholdTable::IsEditable(int row, int column) const
{
    return validRow(row) && (column == kHighColumn || column == kLowColumn) && !IsReadOnly(row, column);
}

std::optional<QColor> AlertThresholdTable::Background(int row, int column, bool alertSwitchOn) const
{
    if (!alertSwitchOn || !validRow(row)) {
        return std::nullopt;
    }
    // Tested before the high column, which would otherwise colour the cell as a threshold.
    if (IsReadOnly(row, column)) {
        return QColor::fromRgb(kReadOnlyColor);
    }
    if (column == kHighColumn) {
        return QColor::fromRgb(kHighColor);
    }
    if (column == kLowColumn) {
        return QColor::fromRgb(kLowColor);
    }
    return std::nullopt;
}

std::optional<std::int32_t> AlertThresholdTable::ReadValue(const QString& text)
{
    const std::optional<TypedNumber> typed = ReadTypedNumber(text);
    // A fraction is caught here: -30.5 truncates to -30, which is a different number, so the text
    // is refused, while 12 equals its truncation and goes on to the scan.
    if (!typed || typed->value != std::trunc(typed->value)) {
        return std::nullopt;
    }
    return xmlnumbers::ScanInt32(text);
}

std::optional<AlertThresholdRefusal> AlertThresholdTable::Check(int row, int column, std::int32_t value) const
{
    if (!validRow(row)) {
        return std::nullopt;
    }
    const AlertThresholdRow& cells = Row(row);
    if (value < cells.minimum || value > cells.maximum) {
        return AlertThresholdRefusal{kRangeMessage, {QString::number(cells.minimum), QString::number(cells.maximum)}};
    }
    if (cells.high == kNoThreshold || cells.low == kNoThreshold) {
        return std::nullopt;
    }
    // A descending row alarms on low values: its high threshold lies at or below its low one.
    const bool high = column == kHighColumn;
    // Equal thresholds pass in both directions. In a descending row with low -70, a high of -60
    // fails -60 <= -70 and gives message 512; in an ascending row with low 20, a high of 10 fails
    // 10 >= 20 and gives 511.
    const bool inOrder = cells.descending ? (high ? value <= cells.low : value >= cells.high)
                                          : (high ? value >= cells.low : value <= cells.high);
    if (inOrder) {
        return std::nullopt;
    }
    return AlertThresholdRefusal{cells.descending ? kDescendingOrderMessage : kOrderMessage, {}};
}

std::optional<AlertThresholdRefusal> AlertThresholdTable::Edit(int row, int column, const QString& text)
{
    if (!IsEditable(row, column)) {
        // The same empty result as a stored edit, so it does not tell a caller that the cell
        // changed.
        return std::nullopt;
    }
    const std::optional<std::int32_t> value = ReadValue(text);
    if (!value) {
        const AlertThresholdRow& cells = Row(row);
        // Unreadable text is answered like a number out of range, with the row's bounds as
        // inserts.
        return AlertThresholdRefusal{kRangeMessage, {QString::number(cells.minimum), QString::number(cells.maximum)}};
    }
    if (auto refusal = Check(row, column, *value)) {
        return refusal;
    }
    AlertThresholdRow& cells = m_rows[static_cast<std::size_t>(row)];
    (column == kHighColumn ? cells.high : cells.low) = *value;
    return std::nullopt;
}
