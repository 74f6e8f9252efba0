#pragma once
// What a test of a text export sets up around the save-as flow: environment variables for the
// test's life (the remembered capture folder and the temporary files stay in the build folder)
// and a save-as dialog answered with one path. Header only, for areas that link the console
// foundation's widgets.

#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace testcommon {

// An environment variable set for the object's life.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The save-as dialog answered with one path; messages keeps what the flow said.
class SaveAnswer : public UiPrompts {
public:
    explicit SaveAnswer(QString path) : m_path(std::move(path)) {}
    std::optional<QString> AskSaveFileName(const SaveFileRequest&) override { return m_path; }
    void ShowMessage(const QString& text) override { messages.append(text); }
    QStringList messages;

private:
    QString m_path;
};

// Chooses the copy menu's export command as soon as the menu shows.
inline void ChooseExportFromMenu()
{
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == UIUtilities::kExportDataCommand)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

}  // namespace testcommon
