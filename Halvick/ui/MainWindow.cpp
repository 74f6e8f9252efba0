/*
 * Builds the calculator window and links its inputs, results, menus and the data behind them. The
 * constructor only creates widgets; startUp must follow to fill the product list. Edits and
 * selections refresh the summary at once, whereas the result labels change only when calculate
 * accepts all the inputs. Printing and copying read the texts back from the labels, so they use
 * what is on screen. Message boxes, the print and update dialogs and the opening of web pages go
 * through hooks_, which lets the caller replace them.
 */
#include "ui/MainWindow.h"
#include "core/Computation.h"
#include "core/InputFilter.h"
#include "core/NumberText.h"
#include "core/ResultTexts.h"
#include "ui/CoaxPicture.h"
#include "ui/Fonts.h"
#include "ui/NumberBoxFilter.h"
#include "ui/ReportPrinter.h"
#include <QClipboard>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

namespace halvick {

namespace {

// 9360 x 6360 twips at 96 dots per inch.
constexpr QSize kWindowSize(624, 424);
const QColor kBlue(0, 0, 255);

using fonts::kArial;
using fonts::kTahoma;
constexpr double kBaseSize = 8.25;
constexpr double kHeadingSize = 9.75;

// Creates a label at a fixed position; the parent widget owns it, so callers need not delete it.
// The object name identifies the widget to code that looks it up by name.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
              const QFont& font = windowFont(kTahoma, kBaseSize))
{
    auto* item = new QLabel(text, parent);
    item->setObjectName(QString::fromLatin1(name));
    item->setGeometry(geometry);
    item->setFont(font);
    return item;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Works on a copy of the widget's palette so that its other colours stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QFrame* line(QWidget* parent, const QRect& geometry)
{
    auto* item = new QFrame(parent);
    item->setFrameShape(QFrame::HLine);
    item->setFrameShadow(QFrame::Sunken);
    item->setGeometry(geometry);
    return item;
}

} // namespace

// The font substitutions come first, before the window asks for a font. The menus are built before
// the labels they copy from, which works because their actions look the labels up only when
// triggered.
MainWindow::MainWindow(DataLocations locations, WindowHooks hooks, QWidget* parent)
    : QMainWindow(parent), locations_(std::move(locations)), hooks_(std::move(hooks))
{
    installFontSubstitutions();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Attenuation & Power Handling Calculator"));
    setWindowIcon(coaxPicture(64));
    // Listing the flags one by one leaves out the maximize button, which would have no use in a
    // window of fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(windowFont(kTahoma, kBaseSize));
    setFixedSize(kWindowSize);

    buildMenus();
    auto* central = new QWidget(this);
    setCentralWidget(central);
    buildSettings(central);
    buildResults(central);
    buildFooter(central);

    // There may be no primary screen, and then the position is left to the system. Subtracting
    // half the window's size puts its middle, not its corner, at the centre of the usable area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Positions in here are relative to the group box, not to the window. The signals are connected at
// the end, once the list, both boxes and the summary label exist, because updateSummary uses all
// of them.
void MainWindow::buildSettings(QWidget* central)
{
    auto* frame = new QGroupBox(QStringLiteral("Settings"), central);
    frame->setObjectName(QStringLiteral("fraSettings"));
    frame->setGeometry(6, 4, 366, 306);
    frame->setFont(windowFont(kTahoma, kHeadingSize, true));
    const QFont base = windowFont(kTahoma, kBaseSize);

    label(frame, "lblProducts", QStringLiteral("Product"), {10, 20, 193, 16});
    lstProducts_ = new QListWidget(frame);
    lstProducts_->setObjectName(QStringLiteral("lstProducts"));
    // At 96 dots per inch a pixel is 15 twips, so 2895 / 15 = 193 and 3960 / 15 = 264.
    lstProducts_->setGeometry(10, 36, 193, 264);  // 2895 x 3960 twips
    lstProducts_->setFont(base);
    lstProducts_->setSelectionMode(QAbstractItemView::SingleSelection);

    constexpr int column = 213;
    constexpr int columnWidth = 145;
    label(frame, "lblFrequency", QStringLiteral("Frequency (MHz):"), {column, 36, columnWidth, 16});
    txtFrequency_ = new QLineEdit(QStringLiteral("0"), frame);
    txtFrequency_->setObjectName(QStringLiteral("txtFrequency"));
    txtFrequency_->setGeometry(column, 53, columnWidth, 22);
    txtFrequency_->setFont(base);
    label(frame, "lblRunLength", QStringLiteral("Run Length (feet):"), {column, 82, columnWidth, 16});
    txtRunLength_ = new QLineEdit(QStringLiteral("100"), frame);
    txtRunLength_->setObjectName(QStringLiteral("txtRunLength"));
    txtRunLength_->setGeometry(column, 99, columnWidth, 22);
    txtRunLength_->setFont(base);

    // This text is a placeholder; the first successful loadCatalogue replaces it through
    // updateSummary.
    lblSummary_ = label(frame, "lblSummary", QStringLiteral("<summary of calculation>"), {column, 130, columnWidth, 106},
                        windowFont(kArial, kHeadingSize, true));
    lblSummary_->setWordWrap(true);
    lblSummary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSummary_->setFrameShape(QFrame::Box);
    lblSummary_->setMargin(3);
    // Without this the label would not paint its background, and the black set below would not
    // show.
    lblSummary_->setAutoFillBackground(true);
    QPalette summaryColours = lblSummary_->palette();
    summaryColours.setColor(QPalette::Window, Qt::black);
    summaryColours.setColor(QPalette::WindowText, Qt::yellow);
    lblSummary_->setPalette(summaryColours);

    cmdCalculate_ = new QToolButton(frame);
    cmdCalculate_->setObjectName(QStringLiteral("cmdCalculate"));
    cmdCalculate_->setText(QStringLiteral("Calculate"));
    cmdCalculate_->setFont(windowFont(kTahoma, kHeadingSize, true));
    cmdCalculate_->setIcon(coaxPicture(32));
    cmdCalculate_->setIconSize(QSize(32, 32));
    cmdCalculate_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdCalculate_->setGeometry(column, 242, columnWidth, 58);
    // Clicking Calculate leaves the focus where it is, so a box's check does not run first.
    cmdCalculate_->setFocusPolicy(Qt::TabFocus);

    // The frequency box gets a test for its text and a handler for a rejected one; the run-length
    // box gets neither. calculate checks both values in any case.
    new NumberBoxFilter(txtFrequency_, [](const QString& text) { return frequencyTextValid(text); },
                        [this] { rejectFrequencyText(); });
    new NumberBoxFilter(txtRunLength_, nullptr, nullptr);

    connect(txtFrequency_, &QLineEdit::textChanged, this, &MainWindow::updateSummary);
    connect(txtRunLength_, &QLineEdit::textChanged, this, &MainWindow::updateSummary);
    connect(lstProducts_, &QListWidget::itemSelectionChanged, this, &MainWindow::updateSummary);
    // A click on the product already selected changes no selection, so this signal covers that
    // case.
    connect(lstProducts_, &QListWidget::itemClicked, this, &MainWindow::updateSummary);
    connect(cmdCalculate_, &QToolButton::clicked, this, &MainWindow::calculate);
}

// Stacks five pairs of caption and value below the heading and stores each value label in its
// member, through which the other methods reach it.
void MainWindow::buildResults(QWidget* central)
{
    constexpr int left = 380;
    constexpr int width = 238;
    QLabel* heading = label(central, "lblResults", QStringLiteral("Results"), {left, 4, width, 36},
                            windowFont(kTahoma, 20.25, true));
    heading->setAlignment(Qt::AlignCenter);
    setTextColour(heading, kBlue);
    line(central, {left, 42, width, 3});

    struct Row {
        const char* captionName;
        const char* caption;
        const char* valueName;
        QLabel** value;
    };
    // Each row carries the address of a member pointer, so the loop can assign the member as it
    // creates the label.
    const Row rows[] = {
        {"lblAtten100ftCaption", "Attenuation (db/100 ft)", "lblAtten100ft", &lblAtten100ft_},
        {"lblAtten100mCaption", "Attenuation (db/100 m)", "lblAtten100m", &lblAtten100m_},
        {"lblTotalAttenCaption", "Total Attenuation (dB)", "lblTotalAtten", &lblTotalAtten_},
        {"lblAvePowerCaption", "Average Power (kW)", "lblAvePower", &lblAvePower_},
        {"lblEfficiencyCaption", "Efficiency (%)", "lblEfficiency", &lblEfficiency_},
    };
    int top = 50;
    for (const Row& row : rows) {
        QLabel* caption = label(central, row.captionName, QString::fromLatin1(row.caption), {left, top, width, 20},
                                windowFont(kTahoma, 12, true));
        caption->setAlignment(Qt::AlignCenter);
        // Value labels start empty, and printEnabled relies on that to keep printing off until a
        // calculation has filled them.
        QLabel* value = label(central, row.valueName, QString(), {left, top + 20, width, 26},
                              windowFont(kTahoma, 14.25, true));
        value->setAlignment(Qt::AlignCenter);
        setTextColour(value, kBlue);
        *row.value = value;
        // A caption of 20 pixels, a value of 26 and a gap of 6 make 52, so the captions start at
        // 50, 102, 154, 206 and 258.
        top += 52;
    }
}

void MainWindow::buildFooter(QWidget* central)
{
    // Also a placeholder, replaced with the date from the data file once a catalogue has loaded.
    lblDataAge_ = label(central, "lblDataAge", QStringLiteral("Data file creation date"), {10, 314, 604, 18});
    line(central, {6, 336, 612, 3});

    auto* picture = new QLabel(central);
    picture->setObjectName(QStringLiteral("imgMaker"));
    picture->setPixmap(coaxPicture(48));
    picture->setGeometry(12, 344, 48, 48);

    label(central, "lblMakerName", QStringLiteral("Norrell Technologies"), {70, 344, 250, 16},
          windowFont(kTahoma, kBaseSize, true));
    label(central, "lblMakerLine1", QStringLiteral("Coaxial cable attenuation and"), {70, 360, 250, 16});
    label(central, "lblMakerLine2", QStringLiteral("power handling, BRK HLVK"), {70, 376, 250, 16});

    QLabel* visit = label(central, "lblVisit", QStringLiteral("Visit us online for product news:"), {330, 344, 286, 16});
    visit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont linkFont = windowFont(kTahoma, 14.25, true);
    linkFont.setUnderline(true);
    lblHyperlink_ = label(central, "lblHyperlink", QStringLiteral("example.com"), {330, 362, 286, 28}, linkFont);
    lblHyperlink_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblHyperlink_->setCursor(Qt::PointingHandCursor);
    lblHyperlink_->setToolTip(kMakerPage);
    setTextColour(lblHyperlink_, kBlue);
    // A QLabel with plain text has no clicked signal, so its mouse events are routed through
    // eventFilter.
    lblHyperlink_->installEventFilter(this);
}

void MainWindow::buildMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFilePrint_ = mnuFile->addAction(QStringLiteral("&Print Results"), this, &MainWindow::printResults);
    mnuFilePrint_->setObjectName(QStringLiteral("mnuFilePrint"));
    mnuFile->addSeparator();
    QAction* exit = mnuFile->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    // The print command is enabled or disabled as the menu opens, so the code that changes the
    // inputs or results need not keep it up to date.
    connect(mnuFile, &QMenu::aboutToShow, this, &MainWindow::updateFileMenu);

    QMenu* mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    struct Copy {
        const char* name;
        const char* text;
        // A pointer to member names which label to copy without needing the label to exist yet.
        QLabel* MainWindow::*label;
    };
    const Copy copies[] = {
        {"mnuEditCopyAtten100ft", "Copy Attenuation (dB/100 ft)", &MainWindow::lblAtten100ft_},
        {"mnuEditCopyAtten100m", "Copy Attenuation (dB/100 m)", &MainWindow::lblAtten100m_},
        {"mnuEditCopyTotalRunAtten", "Copy Total Run Attenuation (dB)", &MainWindow::lblTotalAtten_},
        {"mnuEditCopyAvePower", "Copy Average Power", &MainWindow::lblAvePower_},
        {"mnuEditCopyEffiency", "Copy Efficiency", &MainWindow::lblEfficiency_},
    };
    for (const Copy& copy : copies) {
        QAction* action = mnuEdit->addAction(QString::fromLatin1(copy.text));
        action->setObjectName(QString::fromLatin1(copy.name));
        // The labels are made after the menus; look them up when the command runs.
        connect(action, &QAction::triggered, this, [this, member = copy.label] { copyLabel(this->*member); });
    }

    QMenu* mnuTools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    QAction* update = mnuTools->addAction(QStringLiteral("&Update Data File"), this, &MainWindow::updateDataFile);
    update->setObjectName(QStringLiteral("mnuUpdate"));
}

// On false the reason has already been shown, and main ends the program without showing the
// window.
bool MainWindow::startUp()
{
    return loadCatalogue();
}

// Serves both the first load and a reload after an update. Everything is read into a local first,
// so a failure returns before the window's own data is touched.
bool MainWindow::loadCatalogue()
{
    StartupData data = loadStartupData(locations_);
    if (!data.ok()) {
        hooks_.message(this, data.error);
        return false;
    }
    catalogue_ = std::move(data.catalogue);
    lblDataAge_->setText(dataAgeText(data.date));
    {
        // Clearing a list with a selected product would emit a selection change and run
        // updateSummary in the middle of the refill. The blocker ends with this scope, before the
        // single update below.
        const QSignalBlocker quiet(lstProducts_);
        lstProducts_->clear();
        for (const Product& product : catalogue_)
            lstProducts_->addItem(product.name);
    }
    // Needed because the signals were blocked: the refilled list has no selection, so the summary
    // goes back to "a product".
    updateSummary();
    return true;
}

// An empty text means that nothing is selected. It cannot be mistaken for a product, since
// loadDataFile refuses empty names.
QString MainWindow::productText() const
{
    const QList<QListWidgetItem*> selected = lstProducts_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void MainWindow::updateSummary()
{
    // Runs on every edit, so half-typed text must not raise a message: an empty box or "1.2.3"
    // counts as 0 here, whereas calculate reports it.
    lblSummary_->setText(buildSummary(productText(), readNumber(txtFrequency_->text()).value_or(0),
                                      readNumber(txtRunLength_->text()).value_or(0), QLocale::system()));
}

// Checks product, frequency and run length in that order and stops at the first fault with one
// message. The result labels are written only after all the checks, so a refused input leaves the
// previous results in place.
void MainWindow::calculate()
{
    const QString product = productText();
    if (product.isEmpty()) {
        hooks_.message(this, QStringLiteral("Please choose a product."));
        return;
    }
    const std::optional<double> frequency = readNumber(txtFrequency_->text());
    // readNumber gives none for an empty or malformed text, which gets the same message as zero.
    // The test for a value has to stand before the dereference.
    if (!frequency || *frequency <= 0) {
        hooks_.message(this, QStringLiteral("Please enter a frequency exceeding zero."));
        return;
    }
    const std::optional<double> runLength = readNumber(txtRunLength_->text());
    if (!runLength || *runLength <= 0) {
        hooks_.message(this, QStringLiteral("Please enter a run length exceeding zero."));
        return;
    }
    // The list shows only names, so the coefficients are looked up by name; if a name occurs
    // twice, the first product in file order is used.
    const auto found = std::find_if(catalogue_.begin(), catalogue_.end(),
                                    [&](const Product& p) { return p.name == product; });
    if (found == catalogue_.end())
        return;
    const ResultTexts texts = resultTexts(compute(*found, *frequency, *runLength), QLocale::system());
    lblTotalAtten_->setText(texts.totalAtten);
    lblAtten100ft_->setText(texts.atten100ft);
    lblAtten100m_->setText(texts.atten100m);
    lblAvePower_->setText(texts.avePower);
    lblEfficiency_->setText(texts.efficiency);
}

// Takes one snapshot of the displayed texts, used both to decide whether printing is allowed and
// to fill the report.
PrintInputs MainWindow::printInputs() const
{
    PrintInputs in;
    in.dateText = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    in.summary = lblSummary_->text();
    in.product = productText();
    in.runLength = txtRunLength_->text();
    in.frequency = txtFrequency_->text();
    // The values are assigned by position, so their order must match the fields of ResultTexts:
    // per 100 ft, per 100 m, total, power, efficiency.
    in.results = {lblAtten100ft_->text(), lblAtten100m_->text(), lblTotalAtten_->text(), lblAvePower_->text(),
                  lblEfficiency_->text()};
    return in;
}

void MainWindow::updateFileMenu()
{
    mnuFilePrint_->setEnabled(printEnabled(printInputs()));
}

// Tests the inputs again because the menu entry's state is refreshed only when the File menu
// opens. The same snapshot is then printed, so the report holds exactly the texts that passed the
// test.
void MainWindow::printResults()
{
    const PrintInputs inputs = printInputs();
    if (!printEnabled(inputs))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Attenuation & Power Handling Calculations"));
    // A cancelled print dialog prints nothing and says nothing.
    if (!hooks_.choosePrinter || !hooks_.choosePrinter(printer, this))
        return;
    // Cancelling returns earlier, so this message appears only when the report itself failed to
    // print.
    if (!printReport(printer, printLines(inputs)))
        hooks_.message(this, QStringLiteral("The results could not be printed: the printer did not accept them."));
}

// Copies the text as displayed, rounded and with the system's decimal separator, not the
// full-precision result.
void MainWindow::copyLabel(const QLabel* label)
{
    QGuiApplication::clipboard()->setText(label->text());
}

// The dialog hook may be empty and reports nothing back, so the catalogue is reloaded whatever
// happened in the dialog. A successful reload also clears the product selection.
void MainWindow::updateDataFile()
{
    if (hooks_.updateDialog)
        hooks_.updateDialog(this);
    // A failed load has shown its message and left the catalogue and the list as they were.
    loadCatalogue();
}

void MainWindow::openMakerPage()
{
    if (!hooks_.openUrl(QUrl(kMakerPage)))
        hooks_.message(this, QStringLiteral("The web page %1 could not be opened.").arg(kMakerPage));
}

// Called by the frequency box's filter when its text fails the test. The focus is set after the
// message, so the user ends up back in the box to correct the entry.
void MainWindow::rejectFrequencyText()
{
    hooks_.message(this, QStringLiteral("Only numbers can be entered for frequency."));
    txtFrequency_->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event type has to be tested before the cast, which is valid only for mouse events.
    // Returning true consumes the click; other events take the normal path through the base class.
    if (watched == lblHyperlink_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openMakerPage();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace halvick
