/*
 * Builds widget trees from form files, looking up class names in a shared registry before leaving
 * them to QUiLoader. Load turns a template id into a path through the current language, and
 * LoadFile does the building. Classes have to be registered before a form naming them is loaded.
 */
#include "ui/forms/FormLoader.h"

#include "support/Trace.h"
#include "ui/forms/LanguageResources.h"

#include <QFile>
#include <QHash>
#include <QUiLoader>

namespace {

QHash<QString, FormLoader::WidgetFactory>& RegisteredClasses()
{
    // Created on first use, so registration works however early it is called.
    static QHash<QString, FormLoader::WidgetFactory> classes;
    return classes;
}

// QUiLoader plus the console's own controls that forms name by class.
class ConsoleUiLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        const auto registered = RegisteredClasses().constFind(className);
        if (registered != RegisteredClasses().cend()) {
            QWidget* widget = (*registered)(parent);
            // The factory receives only the parent, so the name is set here; Control finds widgets
            // by it.
            widget->setObjectName(name);
            return widget;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

}  // namespace

void FormLoader::RegisterClass(const QString& className, WidgetFactory factory)
{
    RegisteredClasses().insert(className, std::move(factory));
}

QWidget* FormLoader::Load(int templateId, QWidget* parent)
{
    const LanguageResources& language = LanguageResources::Current();
    if (!language.IsLoaded()) {
        BTraceLog(true, kTraceApplication).Trace("Form %d asked for before a language is loaded.\n", templateId);
        return nullptr;
    }
    return LoadFile(language.FormPath(templateId), parent);
}

QWidget* FormLoader::LoadFile(const QString& path, QWidget* parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        BTraceLog(true, kTraceApplication).Trace("Form %s is missing.\n", path.toUtf8().constData());
        return nullptr;
    }
    ConsoleUiLoader loader;
    QWidget* form = loader.load(&file, parent);
    // Traced here because the error text belongs to the loader, which ends with this function.
    if (form == nullptr) {
        BTraceLog(true, kTraceApplication)
            .Trace("Form %s does not build: %s\n", path.toUtf8().constData(), loader.errorString().toUtf8().constData());
    }
    return form;
}
