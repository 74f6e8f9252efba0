#pragma once
// The spectrum view of template 129 until the graph windows arrive: titled, single-instance
// accessor (the view made last), and a spectrum-view port that saves and opens nothing.
#include "ports/BSpectrumViewPort.h"
#include "views/PlaceholderView.h"

class CSpectrumView : public PlaceholderView, public BSpectrumViewPort, public SingleInstance<CSpectrumView> {
    Q_OBJECT
public:
    explicit CSpectrumView(QWidget* parent = nullptr) : PlaceholderView(129, parent) {}

    QString SaveToTempFile() override { return {}; }
    void OpenViewFile(const QString& path, bool sensorTypeChanged) override;
    void LoadDefaultView() override {}
};
