#pragma once
// The classifier summary dialog that the device displays open for one device: its name, type
// and picture, its average power as text and as a bar, an activity bar from an interferer's duty
// cycle, a network's channel, and a button to the detail dialog.

#include "classifier/ui/CClassifierDetailDialog.h"

#include <QSize>

#include <vector>

class CClassifierSummaryDialog : public CClassifierDialog {
    Q_OBJECT
public:
    static constexpr int kInterfererTemplate = 875;
    static constexpr int kBssTemplate = 876;

    // The template by the device's kind: 875 an interferer, 876 a network.
    CClassifierSummaryDialog(const ClassifiedDevice& device, int transmitterIndex, QWidget* parent,
                             const DeviceTextSources& sources = DeviceTextSources::Current());

    int ActivityLevel() const { return m_activityLevel; }
    float AveragePower() const { return m_averagePower; }
    const std::vector<int>& BitmapIds() const { return m_bitmapIds; }
    CClassifierDetailDialog& Details() { return m_details; }

    // Replaces the pictures and shows the first; the shown picture's size, empty when none.
    QSize SetBitmapList(const std::vector<int>& ids);
    QSize ShowBitmap();
    // The details button: the detail dialog, placed for a desktop of that height, modally.
    void OpenDetails(int desktopHeight);

private:
    void InitControls();
    void InitBars();
    void PlacePicture();

    float m_averagePower = 0.0f;
    int m_activityLevel = 1;
    std::vector<int> m_bitmapIds;
    std::size_t m_bitmapIndex = 0;
    CClassifierDetailDialog m_details;
};
