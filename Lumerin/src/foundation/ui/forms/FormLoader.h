#pragma once
// Dialog templates of the language library built with QUiLoader. Controls are named "c<id>"
// after their control ids. Forms may name the console's own widget classes once the layer
// that owns a class has registered it (the shell its address edit, the property grid the tool
// strip); an unregistered class is built as the base class the form gives.
#include <QString>
#include <QWidget>

#include <functional>

namespace FormLoader {

// The form of the current language's template, parented to `parent`; null (and a trace line)
// when there is no language, no such form, or it does not build.
QWidget* Load(int templateId, QWidget* parent);
// The same from a given resource path.
QWidget* LoadFile(const QString& path, QWidget* parent);

// Lets forms name `className`; registering a name again replaces its factory. GUI thread.
using WidgetFactory = std::function<QWidget*(QWidget* parent)>;
void RegisterClass(const QString& className, WidgetFactory factory);

template <typename T>
void RegisterClass(const QString& className)
{
    RegisterClass(className, [](QWidget* parent) -> QWidget* { return new T(parent); });
}

// Every form's Cancel button has this control id.
inline constexpr int kCancelButtonId = 2;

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

// The form's control of that id and type; when the form lacks it (no language loaded), a hidden
// stand-in made on the form under the control's name, so the window works without it.
template <typename T>
T* ControlOrStandIn(QWidget& form, int controlId)
{
    if (T* control = Control<T>(form, controlId))
        return control;
    auto* control = new T(&form);
    control->setObjectName(ControlName(controlId));
    control->hide();
    return control;
}

}  // namespace FormLoader
