#pragma once
// What a recording that stopped holds (form 185): its file, start and end in the console's
// date format, duration and size, over the theme's gradient.
#include <QDialog>
#include <QString>

#include <cstdint>

class CaptureInfo;

class CRecordInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 185;
    static constexpr int kStart = 1221;
    static constexpr int kEnd = 1222;
    static constexpr int kDuration = 1223;
    static constexpr int kSize = 1224;
    static constexpr int kFile = 1225;
    // F1: the page on recording (the form has no Help button).
    static constexpr int kHelpTopic = 46;

    // recordingFile: the recording's path (the information's own pointers are gone by now).
    CRecordInfoDlg(const CaptureInfo& info, const QString& recordingFile, QWidget* parent = nullptr);

    bool HasForm() const { return m_form != nullptr; }
    // A control's text; empty when missing.
    QString Text(int controlId) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_form = nullptr;
};
