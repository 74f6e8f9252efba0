#pragma once
// The classifier detail dialog: the device's properties as a two-column list, an interferer's
// classifier labels, and an export of both as comma-separated text from the list's menu.

#include "classifier/DetailRows.h"
#include "classifier/ui/CClassifierDialog.h"

#include <QPoint>

class QTreeWidget;

class CClassifierDetailDialog : public CClassifierDialog {
    Q_OBJECT
public:
    static constexpr int kLabelsTemplate = 166;
    static constexpr int kPlainTemplate = 186;

    CClassifierDetailDialog(const ClassifiedDevice& device, int transmitterIndex, QWidget* parent,
                            const DeviceTextSources& sources = DeviceTextSources::Current());

    // Added to the dialog's position each time it is shown; set before exec.
    void SetPlacementOffset(const QPoint& offset) { m_placementOffset = offset; }
    QPoint PlacementOffset() const { return m_placementOffset; }
    // Where the dialog would open without the offset (known once it was shown).
    QPoint TemplatePosition() const { return m_templatePosition; }

    const std::vector<PropertyRow>& Rows() const { return m_rows; }
    // The export's text (what the list's menu saves).
    QString ExportText() const;
    // The list's menu: the copy menu, then the export's save-as flow.
    void ExportFromMenu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList();

    std::vector<PropertyRow> m_rows;
    QPoint m_placementOffset;
    QPoint m_templatePosition;
    bool m_placed = false;
};
