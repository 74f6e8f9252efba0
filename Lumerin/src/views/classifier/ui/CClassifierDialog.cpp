/*
 * Builds the common part of the classifier dialogs: it describes the device, loads the form of the
 * given template into a layout without margins and paints a gradient behind it. Derived
 * constructors run afterwards and fill the form's controls by id through Control and
 * SetControlText. When no form loads, those lookups give null and the text calls do nothing.
 */
#include "classifier/ui/CClassifierDialog.h"

#include "classifier/ui/CProgressCtrlMultiColor.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CQvGroupBox.h"
#include "ui/forms/FormLoader.h"
#include "ui/help/DialogHelp.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kOkButton = 1;

// The forms name the console's own controls.
void RegisterFormClasses()
{
    FormLoader::RegisterClass(QStringLiteral("CQvGroupBox"),
                              [](QWidget* parent) -> QWidget* { return new CQvGroupBox(QString(), parent); });
    FormLoader::RegisterClass<CProgressCtrlMultiColor>(QStringLiteral("CProgressCtrlMultiColor"));
}

}  // namespace

CClassifierDialog::CClassifierDialog(const ClassifiedDevice& device, int templateId, QWidget* parent,
                                     const DeviceTextSources& sources)
    : QDialog(parent),
      m_description(classifier::Describe(device, sources)),
      m_templateId(templateId)
{
    // The loader has to know these class names before it meets them in a form, so this precedes
    // Load.
    RegisterFormClasses();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = FormLoader::Load(templateId, this);
    // Without a form the title, the OK connection and the help are all skipped; the dialog still
    // exists.
    if (m_form == nullptr)
        return;
    layout->addWidget(m_form);
    setWindowTitle(m_form->windowTitle());
    // The statics show the gradient through.
    m_form->setAutoFillBackground(false);
    for (QLabel* label : m_form->findChildren<QLabel*>())
        label->setAutoFillBackground(false);
    if (auto* ok = Control<QPushButton>(kOkButton))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    dialoghelp::Attach(*this, kHelpTopic);
}

void CClassifierDialog::SetControlText(int id, const QString& text) const
{
    if (auto* label = Control<QLabel>(id)) {
        // A QLabel guesses the format by default, so a device name containing something like <b>
        // would otherwise be rendered as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
}

void CClassifierDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIUtilities::PaintGradient(&painter, this);
}
