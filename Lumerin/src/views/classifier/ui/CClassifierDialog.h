#pragma once
// The base of the classifier dialogs: the device's description (name, type, labels, channel
// text) and the dialog's form of the language library over a gradient background.

#include "classifier/ClassifierDescription.h"
#include "ui/forms/FormLoader.h"

#include <QDialog>

class CClassifierDialog : public QDialog {
    Q_OBJECT
public:
    // The help page of the summary and the details.
    static constexpr int kHelpTopic = 45;

    // Keeps the device's description only, never the record.
    CClassifierDialog(const ClassifiedDevice& device, int templateId, QWidget* parent, const DeviceTextSources& sources);

    const ClassifierDescription& Description() const { return m_description; }
    bool IsInterferer() const { return m_description.isInterferer; }
    std::uint32_t TypeKey() const { return m_description.typeKey; }
    int TemplateId() const { return m_templateId; }
    // The loaded form; null when the language library has none.
    QWidget* Form() const { return m_form; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The control of the form, or null.
    template <typename T>
    T* Control(int id) const
    {
        return m_form != nullptr ? FormLoader::Control<T>(*m_form, id) : nullptr;
    }
    void SetControlText(int id, const QString& text) const;

    const ClassifierDescription m_description;

private:
    const int m_templateId;
    QWidget* m_form = nullptr;
};
