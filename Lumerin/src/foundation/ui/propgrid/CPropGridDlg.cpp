/*
 * Create loads the form as a child, lets the subclass fill its controls in OnInitDialog and only
 * then sets m_created. Until that flag is set, Keep just stores values and resizeEvent leaves the
 * form alone. A failed Create leaves it unset.
 */
#include "ui/propgrid/CPropGridDlg.h"

#include "support/Trace.h"

#include <QResizeEvent>

CPropGridDlg::CPropGridDlg(int templateId, CPropGridDlgListener* listener)
    : m_templateId(templateId), m_listener(listener)
{
}

bool CPropGridDlg::Create(const QColor& background)
{
    if (m_created) {
        return true;
    }
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);
    QWidget* form = FormLoader::Load(m_templateId, this);
    if (form == nullptr) {
        return false;
    }
    if (!OnInitDialog(*form)) {
        delete form;
        return false;
    }
    m_form = form;
    m_form->setGeometry(rect());
    m_created = true;
    // Called directly because a resize that came before m_created was set placed nothing.
    LayOut(size());
    return true;
}

void CPropGridDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_created) {
        m_form->setGeometry(rect());
        LayOut(size());
    }
}

void CPropGridDlg::TraceMissingControl(int controlId) const
{
    BTraceLog(true, kTraceApplication).Trace("Form %d has no control %d.\n", m_templateId, controlId);
}
