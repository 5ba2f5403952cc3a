#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include "core/Ladder.h"
#include "core/ValuesFile.h"
#include "platform/values/PricesKeeper.h"

class ChartView;
class FramedLineEdit;
class GradientBar;
class GradientButton;
class IndicatorShape;
class LabelRow;
class LinkLabel;
class PriceCell;
class QLabel;
class SignalCaption;
class TfmAbout;
class TfmHelp;

namespace vantrel {
class ArrowList;
struct CalculateResult;
struct Refusal;
}  // namespace vantrel

// The main window: the ladder of ten price cells, the entry field, the
// chart, the signal indicator and the share labels, and the map from each
// user event to what it runs. The rules live in the core; every handler here
// runs through the shared error guard and only moves texts between the core
// and the controls.
//
// The controls are public, as the window's fields, so that tests drive and
// read the real window.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The prices are loaded from `keeper` as the window is made and saved to
    // it as the window goes.
    explicit TForm1(vantrel::PricesKeeper keeper, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows that Help and About show, each given by its function when
    // first asked for: most runs never open either, and the start need not
    // build them.
    void setInformationWindows(std::function<TfmAbout*()> about, std::function<TfmHelp*()> help);

    // The ten prices behind the cells, index 0 the newest.
    const vantrel::Prices& Prices() const { return ladder_.prices(); }
    // The arrow list of the chart's series.
    vantrel::ArrowList& Series1();
    const vantrel::ArrowList& Series1() const;

    // Event handlers.
    void FormCreate(QObject* sender);
    void FormDestroy(QObject* sender);
    void JvNavPanelButton1Click(QObject* sender);            // About
    void JvNavPanelButton2Click(QObject* sender);            // Help
    void JvNavPanelButton3Click(QObject* sender);            // Add
    void JvNavPanelButton4Click(QObject* sender);            // Calculate
    void JvNavPanelButton5Click(QObject* sender);            // Clear
    void Label1Click(QObject* sender);                       // footer link
    void JvDotNetEdit1KeyPress(QObject* sender, char& key);  // entry field's filter

    // The ladder.
    void AddEntry();
    void ReadCells();
    void ShowValues();
    void ClearAll();
    void DrawHistory();

    // The values file. Where the prices cannot be kept, the user is told:
    // in the error box at start and at the close box, on standard error when
    // the run ends otherwise. SaveValues saves a given set of prices once:
    // called again with the same prices, it neither saves nor tells again.
    void LoadValues();
    void SaveValues();
    // Whether the prices were lost at the end of the run: the last save
    // failed, and standard error was told.
    bool pricesLost() const { return pricesLost_; }

    // A request from outside to end the run (a process signal): whatever box
    // is up goes as if put away, no box asks again, and every event loop
    // returns. The caller of the main loop then saves once more (SaveValues).
    void endRun();

    // The signal on screen.
    void HideSignal();
    void ShowBuy();
    void ShowNoTrade();
    void ShowSell();

    QObject* XPManifest = nullptr;
    GradientBar* JvNavPanelHeader1 = nullptr;
    LinkLabel* Label1 = nullptr;
    GradientButton* JvNavPanelButton2 = nullptr;
    GradientButton* JvNavPanelButton1 = nullptr;
    GradientButton* JvNavPanelButton4 = nullptr;
    GradientButton* JvNavPanelButton3 = nullptr;
    GradientButton* JvNavPanelButton5 = nullptr;
    FramedLineEdit* JvDotNetEdit1 = nullptr;
    PriceCell* StaticText1 = nullptr;
    PriceCell* StaticText2 = nullptr;
    PriceCell* StaticText3 = nullptr;
    PriceCell* StaticText4 = nullptr;
    PriceCell* StaticText5 = nullptr;
    PriceCell* StaticText6 = nullptr;
    PriceCell* StaticText7 = nullptr;
    PriceCell* StaticText8 = nullptr;
    PriceCell* StaticText9 = nullptr;
    PriceCell* StaticText10 = nullptr;
    ChartView* Chart1 = nullptr;
    IndicatorShape* Shape1 = nullptr;
    SignalCaption* Label2 = nullptr;
    SignalCaption* Label3 = nullptr;
    IndicatorShape* Shape2 = nullptr;
    SignalCaption* Label4 = nullptr;
    IndicatorShape* Shape3 = nullptr;
    LabelRow* Panel1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;

    // The cell that shows Prices()[index].
    PriceCell* cell(int index) const { return cells_[std::size_t(index)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    PriceCell* makeCell(int index);
    void centreOnScreen();
    void showCellTexts();
    void showResult(const vantrel::CalculateResult& result);
    // Saves at the close box until the save succeeds, the user lets the
    // prices go, or puts the box away ("not now"); whether the window may
    // then close.
    bool saveAtCloseBox();
    // What a paste into the entry field puts there, if anything: one line
    // goes in cleaned; a column of prices is added at once, or refused whole.
    std::optional<QString> pasteEntry(const QString& pasted);
    // Tells why a text is no price: the bell, a tip under the field, the
    // screen reader.
    void refuse(const vantrel::Refusal& refusal);

    vantrel::PricesKeeper keeper_;
    // The record saved, let go at the close box, or told lost at the end, so
    // that the window's destruction does not save it a second time.
    std::optional<vantrel::ValuesRecord> settled_;
    bool pricesLost_ = false;
    bool ending_ = false;
    vantrel::Ladder ladder_;
    std::array<PriceCell*, vantrel::kLadderSize> cells_{};
    std::function<TfmAbout*()> fmAbout_;
    std::function<TfmHelp*()> fmHelp_;
};
