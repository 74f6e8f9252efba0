#pragma once
// Form 797: a strip of five tool buttons (the tool strip control 2055) with the images of
// bitmaps 808 (normal) and 809 (disabled) and tool tips 749 and 808-811. A click on tool i
// reports kFirstTool + i.
#include "ui/propgrid/CPropGridDlg.h"

class CToolCtrl;

class CPropGridDlgTools : public CPropGridDlg {
    Q_OBJECT

public:
    static constexpr int kTemplate = 797;
    static constexpr int kToolStrip = 2055;
    static constexpr int kNormalBitmap = 808;
    static constexpr int kDisabledBitmap = 809;

    explicit CPropGridDlgTools(CPropGridDlgListener* listener);

    void SetReadOnly(bool readOnly) override;

protected:
    bool OnInitDialog(QWidget& form) override;
    void LayOut(const QSize& size) override;

private:
    CToolCtrl* m_strip = nullptr;
    bool m_enabled = true;
};
