#include "page/CaptureInfoPage.h"

#include "page/CaptureInfoForm.h"

#include <QVBoxLayout>

namespace qrd {

CaptureInfoPage::CaptureInfoPage(std::unique_ptr<LanguageLibrary> library, QWidget* parent)
    : QWidget(parent), library_(std::move(library)) {}

CaptureInfoPage::~CaptureInfoPage() {
    // The form's widgets go before the library that held their resources is unloaded.
    delete form_;
}

bool CaptureInfoPage::build(const QString& path) {
    form_ = loadForm(*library_, kPageTemplate, this);
    if (form_ == nullptr)
        return false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form_);
    setWindowTitle(form_->windowTitle());
    fillForm(form_, *library_, path);
    return true;
}

}  // namespace qrd
