/*
 * Asks the user for a distance, its unit and a location model, and keeps the answers in members
 * once the dialog is accepted. The constructor fills the form's controls and connects the buttons;
 * accept reads the controls back. Nothing is stored until the distance has been read as a number
 * above 0.
 */
#include "map/ui/CDlgScale.h"

#include "map/MapStringIds.h"
#include "map/MapTexts.h"
#include "map/ui/MapDialogForm.h"
#include "support/StringTable.h"
#include "ui/forms/FormLoader.h"
#include "ui/help/DialogHelp.h"
#include "ui/ShellPrompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CDlgScale::CDlgScale(bool feet, QWidget* parent) : QDialog(parent)
{
    m_form = LoadMapDialogForm(*this, kTemplate);
    if (m_form == nullptr)
        return;
    m_edit = FormLoader::Control<QLineEdit>(*m_form, kDistanceEdit);
    m_models = FormLoader::Control<QComboBox>(*m_form, kModelList);
    m_feetRadio = FormLoader::Control<QRadioButton>(*m_form, kFeetRadio);
    if (auto* metres = FormLoader::Control<QRadioButton>(*m_form, kMetresRadio))
        metres->setChecked(!feet);
    if (m_feetRadio != nullptr)
        m_feetRadio->setChecked(feet);
    if (m_models != nullptr) {
        // The items follow the order of the string ids, so the list index is the model's number:
        // model 2 shows string 844. Sorting the list would break m_modelIndex.
        for (int model = 0; model < kModelCount; ++model)
            m_models->addItem(StringTable::Instance().Text(maptext::kFirstModel + model));
        m_models->setCurrentIndex(0);
    }
    if (auto* ok = FormLoader::Control<QPushButton>(*m_form, kOkButton))
        connect(ok, &QPushButton::clicked, this, &CDlgScale::accept);
    if (auto* cancel = FormLoader::Control<QPushButton>(*m_form, FormLoader::kCancelButtonId))
        connect(cancel, &QPushButton::clicked, this, &CDlgScale::reject);
    dialoghelp::Attach(*this, maptext::kHelpTopic);
    if (m_edit != nullptr)
        m_edit->setFocus();
}

void CDlgScale::accept()
{
    const std::optional<float> distance = maptexts::DistanceFromText(m_edit != nullptr ? m_edit->text() : QString());
    if (!distance) {
        if (m_edit != nullptr) {
            // Focus and selection are set so that, after the warning, typing replaces the refused
            // text.
            m_edit->setFocus();
            m_edit->selectAll();
        }
        ShellPrompts::AskString(maptext::kDistanceNeeded, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        // Returning without QDialog::accept keeps the dialog open for another try.
        return;
    }
    m_distance = *distance;
    m_feet = m_feetRadio != nullptr && m_feetRadio->isChecked();
    m_modelIndex = m_models != nullptr ? m_models->currentIndex() : 0;
    m_modelName = m_models != nullptr ? m_models->currentText() : QString();
    // Comes last, so the members already hold the answers when the dialog finishes and its
    // accepted signal goes out.
    QDialog::accept();
}
