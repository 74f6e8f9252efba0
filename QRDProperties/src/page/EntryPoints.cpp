// The library's entry points: the console's way in, and the viewer's.
#include <QRDProperties/CaptureInfo.h>

#include "info/RecordingInfo.h"
#include "language/LibraryFormats.h"
#include "page/CaptureInfoForm.h"
#include "page/CaptureInfoPage.h"

#include <QDialog>

#include <memory>

namespace {

// Captions of the text form, stable for scripts whatever the UI language.
QString textCaption(int controlId) {
    switch (controlId) {
    case 1225: return QStringLiteral("File");
    case 1221: return QStringLiteral("Recording start");
    case 1222: return QStringLiteral("Recording end");
    case 1223: return QStringLiteral("Duration");
    case 1228: return QStringLiteral("Time zone");
    case 1224: return QStringLiteral("File size");
    case 1226: return QStringLiteral("Capture format");
    case 1227: return QStringLiteral("Recorded with version");
    case 1057: return QStringLiteral("Sensor");
    case 1199: return QStringLiteral("Monitored bands");
    // An id without a caption shows as its number, so a control added to the table still gets an
    // entry.
    default: return QString::number(controlId);
    }
}

}  // namespace

QWidget* createCaptureInfoPage(const QString& path, QWidget* parent) {
    auto library = qrd::LanguageLibrary::load();
    if (!library)
        return nullptr;
    // The page takes over the library, because its form needs the resources for as long as it
    // lives. Until release() the unique_ptr owns the page, so a failed build destroys it and takes
    // it off its parent again.
    auto page = std::make_unique<qrd::CaptureInfoPage>(std::move(library), parent);
    if (!page->build(path))
        return nullptr;
    return page.release();
}

int showCaptureInfoDialog(const QString& path, QWidget* owner) {
    const auto library = qrd::LanguageLibrary::load();
    if (!library)
        return -1;
    // Declared after the library, so the dialog goes first.
    const std::unique_ptr<QDialog> dialog(qrd::buildDialog(*library, path, owner));
    if (!dialog)
        return -1;
    // exec() returns 0 for rejected and 1 for accepted, which keeps -1 distinct as the sign that
    // no dialog could be built.
    return dialog->exec();
}

// False means a null text or no language library, and *text is then left untouched. A recording
// that cannot be read still returns true, with the reason in status and problem.
bool describeCaptureFile(const QString& path, CaptureInfoText* text) {
    if (text == nullptr)
        return false;
    const auto library = qrd::LanguageLibrary::load();
    if (!library)
        return false;
    const qrd::RecordingInfo texts = qrd::readRecordingInfo(path.toStdString(), qrd::formatsFrom(*library));
    *text = CaptureInfoText{};
    text->status = texts.status;
    text->problem = qrd::problemText(*library, texts.problem);
    // Captions and values are appended in pairs, so the same index in both lists belongs to one
    // control, in the table's order.
    for (const qrd::ValueControl& control : qrd::kValueControls) {
        text->captions << textCaption(control.id);
        const QString value = qrd::displayText(texts.*control.text);
        // The bands (1199) are the value with one line per entry; joining them turns "a\nb" into
        // "a; b" and keeps the value on a single line.
        text->values << (control.id == 1199 ? value.split(QLatin1Char('\n')).join(QStringLiteral("; ")) : value);
    }
    return true;
}
