// recordinfo: the recording information dialog for a file, e.g. from a file manager's
// "Open With", or its texts on standard output.
#include <QRDProperties/CaptureInfo.h>

#include <QApplication>
#include <QByteArray>
#include <QChar>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoLanguage = 3;

void printUsage(std::FILE* out) {
    std::fputs("usage: recordinfo [--text] FILE...\n"
               "Shows the recording information of the first FILE.\n"
               "  --text  print its fields as \"caption: value\" lines and exit with the reader's status\n",
               out);
}

void printNoLanguage() {
    std::fputs("recordinfo: no language library (libLumerin<language>.so) beside libQRDProperties.so\n", stderr);
}

// A text from a recording (or a file's name) as printed on a terminal: every control character,
// an escape sequence's start among them, becomes "?", so that the file cannot retitle, clear or
// otherwise drive the user's terminal.
QByteArray printable(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return shown.toUtf8();
}

// Paths stay as the system gives them: bytes, whatever the locale.
QString pathArgument(const char* argument) {
    return QFile::decodeName(argument);
}

// One line naming the file and why its header cannot be shown; nothing when it can.
void reportProblem(const char* path, const CaptureInfoText& text) {
    if (!text.problem.isEmpty())
        std::fprintf(stderr, "recordinfo: %s: %s\n", printable(pathArgument(path)).constData(),
                     printable(text.problem).constData());
}

}  // namespace

int main(int argc, char** argv) {
    bool textOnly = false;
    std::vector<const char*> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        if (!optionsEnded && std::strcmp(argv[i], "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && std::strcmp(argv[i], "--text") == 0) {
            textOnly = true;
        } else if (!optionsEnded && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)) {
            printUsage(stdout);
            return 0;
        } else if (!optionsEnded && argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "recordinfo: unknown option %s\n", argv[i]);
            printUsage(stderr);
            return kExitUsage;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        printUsage(stderr);
        return kExitUsage;
    }

    if (textOnly) {
        QCoreApplication application(argc, argv);
        CaptureInfoText text;
        if (!describeCaptureFile(pathArgument(files.front()), &text)) {
            printNoLanguage();
            return kExitNoLanguage;
        }
        reportProblem(files.front(), text);
        for (qsizetype i = 0; i < text.captions.size() && i < text.values.size(); ++i) {
            const QString line = text.values[i].isEmpty() ? text.captions[i] + QLatin1Char(':')
                                                          : text.captions[i] + QStringLiteral(": ") + text.values[i];
            std::printf("%s\n", printable(line).constData());
        }
        return text.status;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("recordinfo"));
    CaptureInfoText text;
    if (describeCaptureFile(pathArgument(files.front()), &text))
        reportProblem(files.front(), text);
    if (showCaptureInfoDialog(pathArgument(files.front()), nullptr) < 0) {
        printNoLanguage();
        return kExitNoLanguage;
    }
    return 0;
}
