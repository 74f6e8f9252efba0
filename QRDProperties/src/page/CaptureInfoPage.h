#pragma once
// The page widget: the language library's form 694, filled, inside a frame that keeps the
// library loaded until the form is gone.

#include "language/LanguageLibrary.h"

#include <QWidget>

#include <memory>

namespace qrd {

class CaptureInfoPage : public QWidget {
public:
    // Keeps the library its form comes from.
    CaptureInfoPage(std::unique_ptr<LanguageLibrary> library, QWidget* parent);
    ~CaptureInfoPage() override;
    CaptureInfoPage(const CaptureInfoPage&) = delete;
    CaptureInfoPage& operator=(const CaptureInfoPage&) = delete;

    // Builds and fills the form; false when the library has no page form.
    bool build(const QString& path);

private:
    std::unique_ptr<LanguageLibrary> library_;
    QWidget* form_ = nullptr;
};

}  // namespace qrd
