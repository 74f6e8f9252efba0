#pragma once
// The dialog shown modally while the session takes the readings at a spot: the bar and the
// per cent text follow the progress; the end closes it, accepted unless the reading failed.
// Enter does nothing; Cancel and Escape cancel.

#include "map/MapTexts.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class CDlgProgress : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 842;
    static constexpr int kProgressBar = 2065;
    static constexpr int kPercentText = 2066;

    explicit CDlgProgress(QWidget* parent = nullptr);

    // A progress message on the GUI thread: a percentage, or ReadingProgress::kDone with the
    // reading's status (non-zero: failed).
    void OnProgress(int percentOrDone, int status);
    bool Failed() const { return m_progress.Failed(); }
    int Position() const;
    QString PercentText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_form = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_percent = nullptr;
    ReadingProgress m_progress;
};
