#pragma once
// Dialog templates of the language library built with QUiLoader. Controls are named "c<id>"
// after their control ids.
#include <QString>
#include <QWidget>

namespace FormLoader {

// The form of the current language's template, parented to `parent`; null (and a trace line)
// when there is no language, no such form, or it does not build.
QWidget* Load(int templateId, QWidget* parent);
// The same from a given resource path.
QWidget* LoadFile(const QString& path, QWidget* parent);

inline QString ControlName(int controlId)
{
    return QStringLiteral("c%1").arg(controlId);
}

// The form's control of that id and type; null when missing.
template <typename T>
T* Control(const QWidget& form, int controlId)
{
    return form.findChild<T*>(ControlName(controlId));
}

}  // namespace FormLoader
