/*
 * Turns a template id into a resource path of the current language and has QUiLoader build the
 * widget tree from that file. Load needs LanguageLibrary::SetCurrent to have run first, while
 * LoadFile works from a path alone. Each failure is traced and comes back as null, so callers must
 * check the result.
 */
#include "language/FormLoader.h"

#include "language/LanguageLibrary.h"
#include "session/IpAddressEdit.h"
#include "support/Trace.h"

#include <QFile>
#include <QUiLoader>

namespace {
// QUiLoader plus the console's own controls that forms name by class.
class ConsoleUiLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        // QUiLoader knows only its own classes and plugins, so this one is made by hand. The name
        // must be set here too, since FormLoader::Control finds widgets by object name.
        if (className == QLatin1String("IpAddressEdit")) {
            auto* widget = new IpAddressEdit(parent);
            widget->setObjectName(name);
            return widget;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};
}  // namespace

QWidget* FormLoader::Load(int templateId, QWidget* parent)
{
    const LanguageLibrary* language = LanguageLibrary::Current();
    if (language == nullptr) {
        BTraceLog(true, kTraceApplication).Trace("Form %d asked for before a language is loaded.\n", templateId);
        return nullptr;
    }
    return LoadFile(language->FormPath(templateId), parent);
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
    if (form == nullptr) {
        BTraceLog(true, kTraceApplication)
            .Trace("Form %s does not build: %s\n", path.toUtf8().constData(), loader.errorString().toUtf8().constData());
    }
    return form;
}
