#include "recording/CaptureFileDialogs.h"

#include "format/SystemErrorText.h"
#include "recording/RecordingFileProbe.h"
#include "recording/RecordingTexts.h"
#include "settings/BLocalSettings.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"
#include "ui/help/DialogHelp.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace {

constexpr int kProposedName = 530;
// The refusal of a recording whose files cannot be created, by the advice its reason calls for.
constexpr int kCannotCreateChooseShorterName = 3071;
constexpr int kCannotCreateChooseExistingFolder = 3079;
constexpr int kCannotCreateChooseAnotherFolder = 3080;
constexpr int kCannotCreateChooseAnotherName = 3098;
constexpr int kCriterionTexts[] = {212, 257, 299};
constexpr int kMaxParameterDigits = 999999;

int CannotCreateTextFor(int error)
{
    switch (error) {
    case ENAMETOOLONG: return kCannotCreateChooseShorterName;
    case ENOENT:
    case ENOTDIR: return kCannotCreateChooseExistingFolder;
    // The name holds something that is no file to write (a pipe, a device, a folder) or a file a
    // recording must not take: the folder is not the problem.
    case ENXIO:
    case EISDIR:
    case EINVAL:
    case ETXTBSY:
    case EEXIST: return kCannotCreateChooseAnotherName;
    default: return kCannotCreateChooseAnotherFolder;
    }
}

std::optional<QString> RememberedFolder()
{
    return BConsoleRegEntry_CU().GetString(regvalue::kCaptureStreamFolder);
}

// What both dialogs share: the recording filter and extension, a Qt dialog that can hold
// controls of our own, and the remembered folder.
void Prepare(QFileDialog& dialog, int titleId)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(StringText(titleId));
    dialog.setNameFilter(StringText(capturefolder::kFilter));
    dialog.setDefaultSuffix(StringText(capturefolder::kExtension));
    dialog.setSizeGripEnabled(true);
    const QString folder = capturefolder::Initial();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
}

}  // namespace

QString capturefolder::Initial()
{
    return UIUtilities::InitialCaptureFolder(RememberedFolder());
}

void capturefolder::Remember(const QString& chosenPath)
{
    UIUtilities::RememberCaptureFolder(chosenPath, RememberedFolder(), regvalue::kCaptureStreamFolder);
}

QString capturefolder::ProposedName(int patternId, std::int64_t time)
{
    return recording::TimeStampText(patternId, time) + QLatin1Char('.') + StringText(kExtension);
}

QString capturefolder::WithExtension(const QString& path)
{
    const QString extension = QLatin1Char('.') + StringText(kExtension);
    // Points typed at the end of the name ("Trail.") stand for the one before the extension.
    // A name of points alone keeps them.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    qsizetype end = path.size();
    while (end > nameStart && path[end - 1] == u'.')
        --end;
    const QString base = end > nameStart ? path.left(end) : path;
    if (base.isEmpty() || base.endsWith(extension, Qt::CaseInsensitive))
        return base;
    return base + extension;
}

QString capturefolder::NextBeside(const QString& path)
{
    const QString extension = QLatin1Char('.') + StringText(kExtension);
    QString base = path.endsWith(extension, Qt::CaseInsensitive) ? path.chopped(extension.size()) : path;
    int number = 2;
    static const QRegularExpression numbered(QStringLiteral(" \\((\\d{1,6})\\)$"));
    if (const QRegularExpressionMatch match = numbered.match(base); match.hasMatch()) {
        number = match.captured(1).toInt() + 1;
        base.chop(match.capturedLength());
    }
    for (;; ++number) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(number) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// --- Save

CCaptureSaveDlg::CCaptureSaveDlg(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    Prepare(*this, kTitle);
    selectFile(capturefolder::ProposedName(kProposedName, static_cast<std::int64_t>(std::time(nullptr))));
    dialoghelp::Attach(*this, kHelpTopic);

    const BLocalSettings& settings = BLocalSettings::GetInstance();
    m_criterion = std::clamp(settings.GetStopCriteria(), recording::kNoStopCriterion, recording::kStopAtMegabytes);
    m_parameter = settings.GetStopParam();

    m_options = FormLoader::Load(kTemplate, this);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (m_options == nullptr || grid == nullptr)
        return;
    m_combo = FormLoader::Control<QComboBox>(*m_options, kCriterionCombo);
    m_parameterEdit = FormLoader::Control<QLineEdit>(*m_options, kParameterEdit);
    m_limit = FormLoader::Control<QLabel>(*m_options, kLimitText);
    if (m_combo == nullptr || m_parameterEdit == nullptr || m_limit == nullptr) {
        delete m_options;
        return;
    }
    // Below the file-type row, lined up with the dialog's own labels and fields: the label in
    // their label column, the rest in the field column.
    const int row = grid->rowCount();
    if (auto* label = FormLoader::Control<QLabel>(*m_options, kCriterionLabel))
        grid->addWidget(label, row, 0);
    grid->addWidget(m_options, row, 1, 1, grid->columnCount() - 1);
    for (const int text : kCriterionTexts)
        m_combo->addItem(StringText(text));
    m_combo->setCurrentIndex(m_criterion);
    m_parameterEdit->setValidator(new QIntValidator(0, kMaxParameterDigits, m_parameterEdit));
    m_parameterEdit->setText(QString::number(m_parameter));
    connect(m_combo, &QComboBox::currentIndexChanged, this, &CCaptureSaveDlg::updateCriterionControls);
    updateCriterionControls();
}

QString CCaptureSaveDlg::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : capturefolder::WithExtension(files.front());
}

void CCaptureSaveDlg::updateCriterionControls()
{
    m_criterion = m_combo->currentIndex();
    const bool withParameter = m_criterion != recording::kNoStopCriterion;
    m_parameterEdit->setEnabled(withParameter);
    m_limit->setEnabled(withParameter);
    m_limit->setText(recording::StopLimitText(m_criterion));
    if (!withParameter) {
        m_parameter = recording::kNoCriterionParameter;
        m_parameterEdit->setText(QString::number(m_parameter));
    }
}

bool CCaptureSaveDlg::readControls()
{
    if (m_options == nullptr)
        return true;
    bool number = false;
    const int parameter = m_parameterEdit->text().toInt(&number);
    if (!number)
        return false;
    m_criterion = m_combo->currentIndex();
    m_parameter = parameter;
    return true;
}

void CCaptureSaveDlg::accept()
{
    if (!readControls())
        return;
    const QStringList files = selectedFiles();
    const QString chosen = files.isEmpty() ? QString() : files.front();
    // A folder typed or picked as the name is gone into, as the dialog's Open button says,
    // never recorded beside as "<folder>.qrd" (the selection may already carry the extension,
    // so the typed text is looked at too).
    auto* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameEdit ? nameEdit->text().trimmed() : QString();
    for (const QString& candidate : {chosen, typed.isEmpty() ? QString() : QDir(directory()).filePath(typed)}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) {
            setDirectory(candidate);
            if (nameEdit)
                nameEdit->clear();
            return;
        }
    }
    const QString path = capturefolder::WithExtension(chosen);
    if (path.isEmpty() || !UIUtilities::CheckFileName(QFileInfo(path).fileName()))
        return;
    // Found out now rather than once the recording runs: a name too long for the data files
    // beside the recording, a folder that takes no new files.
    if (const std::optional<int> error = recording::CreationError(path)) {
        ShellPrompts::Request request;
        request.stringId = CannotCreateTextFor(*error);
        request.text = StringTable::Instance().Format(request.stringId, path, SystemErrorText(*error));
        request.buttons = ShellPrompts::Buttons::Ok;
        request.icon = ShellPrompts::Icon::Warning;
        ShellPrompts::Installed().Ask(request);
        return;
    }
    // The name as it will be written, so that the dialog asks before replacing that file (the
    // dialog leaves its name field alone while the field has the focus, as it has on Return).
    if (path != chosen) {
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(path).fileName());
    }
    if (const std::optional<recording::StopLimitProblem> problem =
            recording::CheckStopParameter(m_criterion, m_parameter)) {
        ShellPrompts::Request request;
        request.stringId = problem->stringId;
        request.text = problem->message;
        request.buttons = ShellPrompts::Buttons::OkCancel;
        request.icon = ShellPrompts::Icon::Warning;
        if (ShellPrompts::Installed().Ask(request) != ShellPrompts::Answer::Ok)
            return;
        m_parameter = problem->limit;
        m_parameterEdit->setText(QString::number(m_parameter));
    }
    capturefolder::Remember(path);
    QFileDialog::accept();
}

// --- Open

CCaptureOpenDlg::CCaptureOpenDlg(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    Prepare(*this, kTitle);
}

QString CCaptureOpenDlg::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

void CCaptureOpenDlg::accept()
{
    const QString path = GetPathName();
    // The file must exist: a typed name of none keeps the dialog open.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    capturefolder::Remember(path);
    QFileDialog::accept();
}

QString CCaptureOpenDlg::Pick(QWidget* parent)
{
    CCaptureOpenDlg dialog(parent);
    return dialog.exec() == QDialog::Accepted ? dialog.GetPathName() : QString();
}
