#pragma once
// The calculator's window: product list, frequency and run length, the results, menus and the
// maker block.
#include "core/Product.h"
#include "core/PrintReport.h"
#include "core/Startup.h"
#include "ui/WindowHooks.h"
#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QToolButton;

namespace halvick {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(DataLocations locations, WindowHooks hooks, QWidget* parent = nullptr);

    // Reads the pointer file and the data file and fills the list; shows the message and
    // returns false when they cannot be read.
    bool startUp();

    const Catalogue& catalogue() const { return catalogue_; }
    // What Print Results would print now.
    PrintInputs printInputs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSettings(QWidget* central);
    void buildResults(QWidget* central);
    void buildFooter(QWidget* central);
    void buildMenus();

    bool loadCatalogue();
    QString productText() const;
    void updateSummary();
    void calculate();
    void updateFileMenu();
    void printResults();
    void copyLabel(const QLabel* label);
    void updateDataFile();
    void openMakerPage();
    void rejectFrequencyText();

    DataLocations locations_;
    WindowHooks hooks_;
    Catalogue catalogue_;

    QListWidget* lstProducts_ = nullptr;
    QLineEdit* txtFrequency_ = nullptr;
    QLineEdit* txtRunLength_ = nullptr;
    QLabel* lblSummary_ = nullptr;
    QToolButton* cmdCalculate_ = nullptr;
    QLabel* lblAtten100ft_ = nullptr;
    QLabel* lblAtten100m_ = nullptr;
    QLabel* lblTotalAtten_ = nullptr;
    QLabel* lblAvePower_ = nullptr;
    QLabel* lblEfficiency_ = nullptr;
    QLabel* lblDataAge_ = nullptr;
    QLabel* lblHyperlink_ = nullptr;
    QAction* mnuFilePrint_ = nullptr;
};

// The maker's web page that the hyperlink opens.
inline const QString kMakerPage = QStringLiteral("https://example.com/");

} // namespace halvick
