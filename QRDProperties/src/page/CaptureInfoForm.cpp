/*
 * Builds widgets from a language library's .ui forms and puts a recording's texts into them.
 * fillForm reads the recording with the library's patterns, then finds each label by the name made
 * from its control id. buildDialog chains the steps for the dialog: load the form, wire its
 * buttons, fill it.
 */
#include "page/CaptureInfoForm.h"

#include "language/LibraryFormats.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QUiLoader>
#include <QWidget>

namespace qrd {

namespace {
constexpr int kUnfinishedRecordingHint = 3063;
}  // namespace

QWidget* loadForm(const LanguageLibrary& library, int templateId, QWidget* parent) {
    QFile file(library.formPath(templateId));
    // formPath() returns a path for any id, so a form the library lacks first shows up here, as a
    // failed open.
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QUiLoader loader;
    return loader.load(&file, parent);
}

QString valueLabelName(int controlId) {
    return QStringLiteral("control_%1").arg(controlId);
}

QString displayText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.remove(QLatin1Char('\r'));
    // Only the last line break goes, so that no blank line follows the final band: "a\r\nb\r\n"
    // becomes "a\nb".
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    return shown;
}

QString problemText(const LanguageLibrary& library, ReadProblem problem) {
    const int id = readProblemString(problem);
    // Id 0 stands for a problem without a text.
    if (id == 0)
        return QString();
    QString text = QString::fromStdString(library.text(id));
    // A recording whose writer was killed reads as damaged here; the console completes it.
    if (problem == ReadProblem::Damaged)
        text += QLatin1Char(' ') + QString::fromStdString(library.text(kUnfinishedRecordingHint));
    return text;
}

void fillForm(QWidget* form, const LanguageLibrary& library, const QString& path) {
    const RecordingInfo texts = readRecordingInfo(path.toStdString(), formatsFrom(library));
    for (const ValueControl& control : kValueControls) {
        // A form need not hold every control; values without a label are skipped.
        if (auto* label = form->findChild<QLabel*>(valueLabelName(control.id))) {
            // A file or zone name is never markup.
            label->setTextFormat(Qt::PlainText);
            label->setText(displayText(texts.*control.text));
        }
    }
    if (auto* label = form->findChild<QLabel*>(QStringLiteral("readProblem"))) {
        label->setText(problemText(library, texts.problem));
        // An empty text hides the label, so a recording that reads well shows no gap or leftover
        // form text.
        label->setVisible(!label->text().isEmpty());
    }
}

QDialog* buildDialog(const LanguageLibrary& library, const QString& path, QWidget* owner) {
    QWidget* form = loadForm(library, kDialogTemplate, owner);
    auto* dialog = qobject_cast<QDialog*>(form);
    if (dialog == nullptr) {
        // The form may have loaded with a root that is not a QDialog. It is already a child of
        // owner by then and would stay there if not deleted; when nothing loaded, deleting null
        // does nothing.
        delete form;
        return nullptr;
    }
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }
    fillForm(dialog, library, path);
    return dialog;
}

}  // namespace qrd
