// Gives an installation its id: writes a new installation id into the installation's values (the
// INI file named on the command line, Lumerin.ini beside the program) unless they hold one. The
// program only reads these values, so the id is written where an installation is made: in the
// build's program folder by every build, and in the installed program folder by the install rules.
#include "app/InstallationPrep.h"

#include <QSettings>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s INSTALLATION-INI\n", argv[0]);
        return 2;
    }
    QSettings values(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    values.beginGroup(QString::fromLatin1(InstallationPrep::kInstallationKey));
    if (values.value(QString::fromLatin1(InstallationPrep::kProductInstanceId)).toString().isEmpty()) {
        values.setValue(QString::fromLatin1(InstallationPrep::kProductInstanceId), InstallationPrep::NewInstallationId());
    }
    values.endGroup();
    values.sync();
    if (values.status() != QSettings::NoError) {
        std::fprintf(stderr, "%s: %s cannot be written\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
