#pragma once
// The small form a row lays over its value cell, built from a template of the language library
// and painted in the grid's value colour. The object exists with its row and keeps the state
// the row gives it; the form is built on the cell's first paint (Create), and only then do
// changes of the state reach its controls.
#include "ui/forms/FormLoader.h"

#include <QWidget>

#include <utility>

class CPropGridDlgListener;

class CPropGridDlg : public QWidget {
    Q_OBJECT

public:
    CPropGridDlg(int templateId, CPropGridDlgListener* listener);

    // Builds the form and applies the stored state; false (with a trace line) when the form or
    // one of its controls is missing, and the row then shows its value text.
    bool Create(const QColor& background);
    bool IsCreated() const { return m_created; }
    // The row is going: nothing is reported any more.
    void DetachListener() { m_listener = nullptr; }
    virtual void SetReadOnly(bool readOnly) = 0;

protected:
    // Finds the controls in the form and gives them the stored state; false when one is missing.
    virtual bool OnInitDialog(QWidget& form) = 0;
    // Places the controls for the form's size (only once created).
    virtual void LayOut(const QSize& size) = 0;
    void resizeEvent(QResizeEvent* event) override;

    CPropGridDlgListener* Listener() const { return m_listener; }
    // Stores a piece of the state and, once the form exists, shows it.
    template <typename T, typename Show>
    void Keep(T& field, T value, Show show)
    {
        field = std::move(value);
        if (m_created) {
            show();
        }
    }
    // The form's control of that id and type; null, with a trace line, when missing.
    template <typename T>
    T* Control(QWidget& form, int controlId) const
    {
        T* control = FormLoader::Control<T>(form, controlId);
        if (control == nullptr) {
            TraceMissingControl(controlId);
        }
        return control;
    }

private:
    void TraceMissingControl(int controlId) const;

    int m_templateId;
    CPropGridDlgListener* m_listener;
    QWidget* m_form = nullptr;
    bool m_created = false;
};
