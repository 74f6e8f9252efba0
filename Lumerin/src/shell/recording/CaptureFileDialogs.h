#pragma once
// The recording file dialogs: where to record with the stop criterion (form 176 under the file
// dialog's own fields), and which recording to play. Both open in the folder last used for
// recordings (CaptureStreamFolder) and remember the folder chosen.
#include <QFileDialog>
#include <QPointer>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace capturefolder {
// String ids of the recordings' file extension and of their file-type filter.
inline constexpr int kExtension = 258;
inline constexpr int kFilter = 371;

// The remembered folder, made when missing; empty when none is stored or it cannot be made.
QString Initial();
// Stores the folder of the chosen file when it differs from the remembered one.
void Remember(const QString& chosenPath);
// The file name proposed from the current time, with the recordings' extension.
QString ProposedName(int patternId, std::int64_t time);
// The path with the recordings' extension added unless it ends in it already (in any case):
// File > Open Recording lists recordings by that extension, so a name that ends otherwise
// ("Survey 2.4GHz", "Office.2") gets it too. Points at the end of the name become the one
// point before the extension: "Trail." gives "Trail.qrd".
QString WithExtension(const QString& path);
// The recording that carries on the one at path, beside it: "Site.qrd" gives "Site (2).qrd",
// "Site (2).qrd" gives "Site (3).qrd", the first name no file holds.
QString NextBeside(const QString& path);
}  // namespace capturefolder

class CCaptureSaveDlg : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 176;
    static constexpr int kTitle = 528;
    static constexpr int kCriterionLabel = 1243;
    static constexpr int kCriterionCombo = 1149;
    static constexpr int kParameterEdit = 1165;
    static constexpr int kLimitText = 1202;
    static constexpr int kHelpTopic = 46;

    explicit CCaptureSaveDlg(QWidget* parent = nullptr);

    QString GetPathName() const;
    int GetStopCriterion() const { return m_criterion; }
    int GetStopParam() const { return m_parameter; }
    bool HasOptions() const { return m_options != nullptr; }

    // The name and limit checks; the dialog stays open when one fails.
    void accept() override;

private:
    void updateCriterionControls();
    bool readControls();

    QPointer<QWidget> m_options;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_parameterEdit = nullptr;
    QLabel* m_limit = nullptr;
    int m_criterion = 0;
    int m_parameter = 0;
};

class CCaptureOpenDlg : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int kTitle = 470;

    explicit CCaptureOpenDlg(QWidget* parent = nullptr);
    QString GetPathName() const;
    void accept() override;

    // The dialog as the set-up dialog's file picker: the chosen path, empty when cancelled.
    static QString Pick(QWidget* parent);
};
