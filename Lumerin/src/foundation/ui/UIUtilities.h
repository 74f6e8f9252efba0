#pragma once
// What the console's windows share beyond Qt: the theme colours, the blue-to-red ramp of the
// intensity plots, tooltip settings, event pumping, small text helpers, the export-to-file
// flow of the views' text exports, help topics and a few file-system helpers. Everything
// runs on the GUI thread.

#include "ui/ExportFile.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QWidget;
class UiPrompts;

class UIUtilities
{
public:
    static constexpr int kThemeRows = 3;
    static constexpr int kThemeColors = 3;
    static constexpr int kRampEntries = 101;
    // Command of the copy menu that exports the window's data.
    static constexpr int kExportDataCommand = 32854;
    // The registry value that picks a theme row (1 or 2; anything else gives row 0).
    static constexpr char kThemeRowValue[] = "ThemeRow";
    // Tooltip settings of CreateToolTip.
    static constexpr int kToolTipWakeUpMs = 400;
    static constexpr int kToolTipDisplayMs = 20000;
    static constexpr int kToolTipMaxWidth = 300;

    // Made at start-up once a QApplication exists (installs the tooltip delay style);
    // released at exit.
    static UIUtilities* CreateInstance();
    static void ReleaseInstance();

    // --- Colours and painting
    // Re-reads the theme row: the registry value ThemeRow (Linux has no theme setting to
    // read); called at start-up and by the main window on QEvent::ThemeChange.
    static void DetectTheme();
    static int ThemeIndex();
    static QString ThemeName(int row);
    // Colour n (0 base, 1 accent, 2 light) of the current theme row; black outside 0 to 2.
    static QColor GetThemeColor(int n);
    // Per channel (a·w + b·(s − w) + s/2) / s with s = 100 below a weight of 100, else 1000.
    static QColor BlendColors(const QColor& a, const QColor& b, int weight);
    // The window's rectangle as a vertical gradient from the light blend of theme colour 0 to
    // theme colour 0; false when either is missing.
    static bool PaintGradient(QPainter* painter, const QWidget* window);
    // A polygon with odd-even fill, filled with the colour or framed 1 pixel wide.
    static void PaintRegion(QPainter* painter, const QPoint* points, int count, const QColor& color, bool fill);
    // Ramp entry ⌊fraction × 100⌋, held within 0 to 100; a QRgb, as spectrogram rows take it
    // (QColor converts from it).
    static QRgb GetRampColor(float fraction);
    static const std::array<QRgb, kRampEntries>& RampTable();
    // Qt's styles draw dialog backgrounds themselves: nothing to do.
    static bool EnableThemeDialogTexture(QWidget* window);

    // --- Windows and events
    // Tooltips of the window: shown also while it is inactive, for 20 s, plain texts wrapped
    // at 300 pixels. The 400 ms wake-up is the application style's (CreateInstance).
    static void CreateToolTip(QWidget* parent);
    // The text with line breaks so that no line is wider than maxWidth (a single word may be).
    static QString WrapToolTipText(const QString& text, const QFont& font, int maxWidth);
    // Delivers waiting events except user input, inside the caller's long operation.
    static void PumpMessages();
    // Delivers only the waiting paint requests.
    static void PumpPaintMessages();
    // Repaints the child's area of its parent, then sets its text ("text" property); for
    // controls drawn transparently over the parent's background.
    static void SetWindowTextRefresh(QWidget* child, const QString& text);
    // The copy menu at the cursor, or at the global point (where the keyboard asked for it);
    // true when the export command was chosen.
    static bool TrackCopyMenu(QWidget* owner);
    static bool TrackCopyMenu(QWidget* owner, const QPoint& at);

    // Help pages: <program folder>/help/<topic>.html, opened by the opener: the console's own
    // help window (HelpWindow) unless replaced. A missing page or folder gets a message naming
    // it, and false.
    using HelpOpener = std::function<bool(int topic, const QUrl& page)>;
    static bool ShowHelpTopic(int topic);
    static QUrl HelpTopicPage(int topic);
    // Replaces the opener; returns the previous one.
    static HelpOpener SetHelpOpener(HelpOpener opener);

    // --- Text helpers
    static bool EndsWithNoCase(const QString& text, const QString& suffix);
    // "%.*g" with ⌊log10(value)⌋ + 1 + extraDigits significant digits; values that are not
    // positive and finite get six.
    static QString FormatSignificant(double value, int extraDigits);
    static QString FormatPadded(int value, int width);
    static QString NormalizeSpaces(const QString& text);
    static bool IsSmallScreen(QSize screen);
    // Of the primary screen.
    static bool IsSmallScreen();
    // Halves round down; a step of 0 or below returns the value (support/IntegerRounding.h,
    // for code without widgets).
    static std::int64_t RoundToMultiple(std::int64_t value, std::int64_t step);
    // The part before the last "/"; empty when there is none or it is the first character.
    static QString GetFolderOfPath(const QString& path);
    // String 695 with the project's major, minor and patch version; empty without a version.
    static QString GetVersionString();
    // False, after a message of string 700, when the name holds a character of string 455,
    // a "/" or a NUL.
    static bool CheckFileName(const QString& name);
    // 36 lower-case hexadecimal characters with hyphens, no braces.
    static QString CreateGuidString();

    // --- Files
    // An export file "expXXXXXX" (exclusive, owner-only) in the folder, by default the user's
    // temporary folder; kept after the object ends. Null when it cannot be made.
    static std::unique_ptr<ExportFile> CreateTempExportFile(const QString& folder = QString());
    // The save-as flow of an export: asks for the target, remembers its folder in
    // CaptureDisplayFolder, moves the file there, replacing only a file the dialog asked about
    // (a link at the name is replaced, not written through). Returns the saved path; empty when
    // cancelled (the file is deleted) or failed (the failed save's box names the temporary file
    // that still holds the data). F1 and Help in the dialog open helpTopic, the
    // page of the window the export comes from. The saved file follows the user's umask.
    static QString SaveCapturedDisplay(std::unique_ptr<ExportFile> file, int helpTopic);
    // Deletes the file or folder tree: permanently (links are not followed), else to the trash.
    static bool DeleteFolder(const QString& path, bool permanent);
    // What the save-as dialogs of exports and display captures share: the folder they open in
    // (the remembered CaptureDisplayFolder when it exists or can be made; empty otherwise), storing the chosen file's folder when it differs from the remembered one, and
    // the time stamp of proposed names (string 427 in the display time zone; empty when the
    // pattern is unusable).
    static QString InitialCaptureFolder(const std::optional<QString>& remembered);
    // valueName: the console key's value that remembers it (display captures by default).
    static void RememberCaptureFolder(const QString& chosenPath, const std::optional<QString>& remembered,
                                      const char* valueName = nullptr);
    static QString FileNameTimeStamp(std::time_t when);

    // Dialogs the helpers show; tests install their own answers. Returns the previous one.
    static std::unique_ptr<UiPrompts> SetPrompts(std::unique_ptr<UiPrompts> prompts);
    static UiPrompts& Prompts();

    UIUtilities(const UIUtilities&) = delete;
    UIUtilities& operator=(const UIUtilities&) = delete;

private:
    UIUtilities();
    ~UIUtilities();
};
