#pragma once
// The console page: the view kept on a session change, the unknown-AP default, the white plot,
// the date format of every time shown and the pre-record buffer with its interval. Date format
// and plot colours reach the open views at once; the unknown-AP default and the pre-record
// buffer need a session restart.
#include "settings/CSettingsBaseDlg.h"

#include <QStringList>

#include <array>
#include <cstdint>

class IntervalSpinBox;
class QCheckBox;
class QComboBox;
class QRadioButton;

class CSettingsConsole : public CSettingsBaseDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 157;
    static constexpr int kListText = 484;
    static constexpr int kTitle = 483;
    static constexpr int kHelpTopic = 24;
    static constexpr std::size_t kMaxDateChars = 128;

    explicit CSettingsConsole(CSettings& dialog);

    bool Apply() override;
    void Load() override;

    // The date-format patterns in combo order: "%c", then strings 147, 148 and 149.
    static QStringList DatePatterns();
    // Today at 16:00:00 local time, as UTC seconds: the sample every pattern is shown with.
    static std::int64_t SampleTime();

protected:
    void OnInitDialog() override;

private:
    // Two radio buttons holding one value: 0 for the first, 1 for the second. A stored value
    // that is neither shows no button and is kept unless one is clicked.
    struct RadioPair {
        QRadioButton* first = nullptr;
        QRadioButton* second = nullptr;
        int loaded = 0;
        int Read() const;
        void Write(int value);
    };
    void bindPair(RadioPair& pair, int firstId, int secondId, void (CSettingsConsole::*onClick)());
    void onKeepViewClicked();
    void onUnknownApClicked();
    void onWhitePlotClicked();
    void onFifoClicked();
    void onIntervalChanged();
    void enableInterval();

    RadioPair m_keepView;
    RadioPair m_unknownAp;
    RadioPair m_whitePlot;
    QComboBox* m_dateFormat = nullptr;
    QCheckBox* m_fifo = nullptr;
    IntervalSpinBox* m_interval = nullptr;
    QStringList m_patterns;
    bool m_loading = false;
    bool m_dateFormatChanged = false;
    bool m_whitePlotChanged = false;
    bool m_restartNeeded = false;
};
