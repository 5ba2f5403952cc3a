#include "windows/fmMain.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/EntryFilter.h"
#include "core/PastedEntry.h"
#include "core/Refusal.h"
#include "core/ValuesFile.h"
#include "platform/AddressOpener.h"
#include "platform/WindowPlacement.h"
#include "widgets/AccessibleFactory.h"
#include "widgets/ChartView.h"
#include "widgets/FlatPainting.h"
#include "widgets/Fonts.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientBar.h"
#include "widgets/GradientButton.h"
#include "widgets/IndicatorShape.h"
#include "widgets/LabelRow.h"
#include "widgets/LinkLabel.h"
#include "widgets/PriceCell.h"
#include "widgets/SignalCaption.h"
#include "windows/DesignPalette.h"
#include "windows/ErrorGuard.h"
#include "windows/Links.h"
#include "windows/MainWindowTexts.h"
#include "windows/fmAbout.h"
#include "windows/fmHelp.h"

namespace {

using namespace vantrel::main_window;

const QString kNotAPrice = QStringLiteral("Not a price");
const QString kPricesCleared = QStringLiteral("Prices cleared");

QString FromCore(const std::string& text)
{
    return QString::fromStdString(text);
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void SetWhiteBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Every label shows its text as it stands, never as markup.
QLabel* MakeLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    return label;
}

IndicatorShape* MakeShape(vantrel::SignalKind kind, QWidget* parent)
{
    auto* shape = new IndicatorShape(vantrel::FromPackedColour(vantrel::SignalColour(kind)), parent);
    shape->hide();
    return shape;
}

SignalCaption* MakeSignalCaption(vantrel::SignalKind kind, QWidget* parent)
{
    auto* caption = new SignalCaption(FromCore(std::string(vantrel::SignalCaption(kind))), CellFont(), parent);
    caption->hide();
    return caption;
}

// One of the labels of the share line, which lays them out.
QLabel* MakeShareLabel(QStringView text, const QColor& colour, LabelRow* row)
{
    QLabel* label = MakeLabel(text.toString(), ShareFont(), row);
    SetTextColour(label, colour);
    SetWhiteBackground(label);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Names a control after its field and puts it in its place: a place 0 wide
// is as wide as the control's text; a control without one is laid out by
// its row.
template <class Control>
Control* Placed(Control* control, const char* name, QRect place = {})
{
    control->setObjectName(QString::fromLatin1(name));
    if (!place.isNull()) {
        if (place.width() == 0)
            place.setWidth(control->sizeHint().width());
        control->setGeometry(place);
    }
    return control;
}

// What a screen reader says of the cell that shows Prices()[index].
QString CellDescription(int index)
{
    if (index == 0)
        return QStringLiteral("Newest price");
    return index == 1 ? QStringLiteral("Price 1 period back") : QStringLiteral("Price %1 periods back").arg(index);
}

// Gives a control that has no accessible interface of ours its accessible
// name once a screen reader listens: set at start, the name would make the
// control's interface there and then, and load Qt's accessibility plug-ins,
// for nobody. Owned by the control.
class NameForScreenReaders : public QObject, public QAccessible::ActivationObserver {
public:
    NameForScreenReaders(QWidget* control, const QString& name) : QObject(control), name_(name)
    {
        if (QAccessible::isActive())
            control->setAccessibleName(name_);
        else
            QAccessible::installActivationObserver(this);
    }
    ~NameForScreenReaders() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            static_cast<QWidget*>(parent())->setAccessibleName(name_);
    }

private:
    QString name_;
};

// Screen readers see the main window as a frame whose controls come in the
// order they are read on screen, top to bottom and left to right: the cells
// oldest first, the entry row, the signal, the chart, the bottom row. The
// indicator shapes are left out; the caption over them says the signal.
class AccessibleMainWindow : public QAccessibleWidget {
public:
    explicit AccessibleMainWindow(TForm1* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return int(readingOrder().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QWidget*> controls = readingOrder();
        if (index < 0 || index >= int(controls.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(controls[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        const std::vector<QWidget*> controls = readingOrder();
        const auto found = std::find(controls.begin(), controls.end(), child->object());
        return found == controls.end() ? -1 : int(found - controls.begin());
    }

private:
    std::vector<QWidget*> readingOrder() const
    {
        const auto* form = static_cast<const TForm1*>(widget());
        std::vector<QWidget*> controls;
        for (int index = vantrel::kLadderSize - 1; index >= 0; --index)
            controls.push_back(form->cell(index));
        controls.insert(controls.end(),
                        {form->JvDotNetEdit1, form->JvNavPanelButton3, form->JvNavPanelButton5, form->Label2,
                         form->Label3, form->Label4, form->Chart1, form->JvNavPanelButton4, form->Panel1,
                         form->JvNavPanelButton1, form->JvNavPanelButton2, form->JvNavPanelHeader1});
        // Asked while the window is still making its controls.
        controls.erase(std::remove(controls.begin(), controls.end(), nullptr), controls.end());
        return controls;
    }
};

// One line in the session's log, with the system's reason that the box
// leaves out, for whoever looks after the computer.
void TellLossInTheLog(const vantrel::ValuesLoss& loss, vantrel::LossMoment moment)
{
    std::fprintf(stderr, "vantrel: %s\n", vantrel::ValuesLossLogLine(loss, moment).c_str());
}

}  // namespace

TForm1::TForm1(vantrel::PricesKeeper keeper, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      keeper_(std::move(keeper))
{
    InstallAccessibleInterface<TForm1, AccessibleMainWindow>();
    setWindowTitle(kCaption.toString());
    setFixedSize(kClientWidth, kClientHeight);
    setFont(vantrel::PixelFont(vantrel::kTahoma, 11));
    setPalette(vantrel::DesignPalette());
    setAutoFillBackground(true);

    createControls();
    centreOnScreen();
    vantrel::KeepFixedSize(*this);

    FormCreate(this);
}

TForm1::~TForm1()
{
    // The window disappears before its prices are written.
    hide();
    FormDestroy(this);
}

void TForm1::createControls()
{
    XPManifest = new QObject(this);
    XPManifest->setObjectName(QStringLiteral("XPManifest"));

    // Every control of the window, once, named after its field and put in
    // its place. Creation order is stacking order: a later control lies over
    // an earlier one. The drawn controls come first, in the order they
    // overlap (the captions over the indicators, Shape1 over Shape2 over
    // Shape3), and the field-like controls after them, above all of them. A
    // place 0 wide is as wide as the control's text; a control without a
    // place stands in the share line, which lays it out.
    using SignalKind = vantrel::SignalKind;
    Shape3 = Placed(MakeShape(SignalKind::Sell, this), "Shape3", {568, 33, 139, 25});
    Shape2 = Placed(MakeShape(SignalKind::NoTrade, this), "Shape2", {568, 33, 138, 25});
    JvNavPanelButton2 = Placed(new GradientButton(kHelpButton.text.toString(), this), "JvNavPanelButton2",
                               kHelpButton.place);
    JvNavPanelButton1 = new GradientButton(kAboutButton.text.toString(), this);
    JvNavPanelButton1->hide();
    Placed(JvNavPanelButton1, "JvNavPanelButton1", kAboutButton.place);
    JvNavPanelButton4 = Placed(new GradientButton(kCalculateButton.text.toString(), this), "JvNavPanelButton4",
                               kCalculateButton.place);
    JvNavPanelButton3 = Placed(new GradientButton(kAddButton.text.toString(), this), "JvNavPanelButton3",
                               kAddButton.place);
    JvNavPanelButton5 = Placed(new GradientButton(kClearButton.text.toString(), this), "JvNavPanelButton5",
                               kClearButton.place);
    Shape1 = Placed(MakeShape(SignalKind::Buy, this), "Shape1", {568, 33, 139, 25});
    Label2 = Placed(MakeSignalCaption(SignalKind::Buy, this), "Label2", {568, 36, 139, 20});
    Label3 = Placed(MakeSignalCaption(SignalKind::NoTrade, this), "Label3", {568, 36, 139, 20});
    Label4 = Placed(MakeSignalCaption(SignalKind::Sell, this), "Label4", {568, 36, 139, 20});
    JvNavPanelHeader1 = Placed(new GradientBar(this), "JvNavPanelHeader1", kFooterBar);
    Label1 = new LinkLabel(kFooterLink.text.toString(), FooterFont(), JvNavPanelHeader1);
    Label1->setDescription(QStringLiteral("Opens the Vantrel web site"));
    Placed(Label1, "Label1", kFooterLink.place);
    JvDotNetEdit1 = new FramedLineEdit(this);
    JvDotNetEdit1->setFont(vantrel::PixelFont(vantrel::kTahoma, 11));
    new NameForScreenReaders(JvDotNetEdit1, QStringLiteral("Price"));
    JvDotNetEdit1->setMaxLength(vantrel::kEntryMaxLength);
    Placed(JvDotNetEdit1, "JvDotNetEdit1", {8, 37, 70, 21});
    // The design's window has ten cells, StaticText1 to StaticText10, oldest
    // on the left: the newest cell is the rightmost.
    static_assert(vantrel::kLadderSize == 10, "the design's window has ten cells (see kLadderSize)");
    StaticText1 = Placed(makeCell(0), "StaticText1", CellPlace(0));
    StaticText2 = Placed(makeCell(1), "StaticText2", CellPlace(1));
    StaticText3 = Placed(makeCell(2), "StaticText3", CellPlace(2));
    StaticText4 = Placed(makeCell(3), "StaticText4", CellPlace(3));
    StaticText5 = Placed(makeCell(4), "StaticText5", CellPlace(4));
    StaticText6 = Placed(makeCell(5), "StaticText6", CellPlace(5));
    StaticText7 = Placed(makeCell(6), "StaticText7", CellPlace(6));
    StaticText8 = Placed(makeCell(7), "StaticText8", CellPlace(7));
    StaticText9 = Placed(makeCell(8), "StaticText9", CellPlace(8));
    StaticText10 = Placed(makeCell(9), "StaticText10", CellPlace(9));
    Chart1 = Placed(new ChartView(this), "Chart1", {8, 64, 699, 409});
    Panel1 = new LabelRow(this);
    SetWhiteBackground(Panel1);
    Placed(Panel1, "Panel1", kShareLine);
    // The share line's labels, made in the order they stand from left to right.
    Label8 = Placed(MakeShareLabel(kShareLead, Qt::black, Panel1), "Label8");
    Label5 = Placed(MakeShareLabel(kInitialBuyShare, kBuyShareColour, Panel1), "Label5");
    Label6 = Placed(MakeShareLabel(kShareSeparator, Qt::black, Panel1), "Label6");
    Label7 = Placed(MakeShareLabel(kInitialSellShare, kSellShareColour, Panel1), "Label7");
    showCellTexts();
    Panel1->arrange();

    JvDotNetEdit1->setCharacterFilter([this](const QString&, QChar typed) -> std::optional<QChar> {
        // The key handler takes 8-bit characters; anything beyond them can
        // never be a digit or a separator, so it is withheld like a letter.
        if (typed.unicode() > 0xFF)
            return std::nullopt;
        char key = static_cast<char>(typed.unicode());
        JvDotNetEdit1KeyPress(JvDotNetEdit1, key);
        if (key == vantrel::kDroppedKey)
            return std::nullopt;
        return QChar(char16_t(static_cast<unsigned char>(key)));
    });
    JvDotNetEdit1->setPasteFilter([this](const QString& pasted) {
        // Fails closed: a paste that could not be judged goes nowhere.
        return vantrel::RunGuarded(this, std::optional<QString>(), [this, &pasted] { return pasteEntry(pasted); });
    });
    // Enter adds the entry once the field has handled the key itself.
    connect(JvDotNetEdit1, &FramedLineEdit::enterPressed, this,
            [this] { vantrel::RunGuarded(this, [this] { AddEntry(); }); });
    connect(Label1, &LinkLabel::clicked, this, [this] { Label1Click(Label1); });
    connect(JvNavPanelButton1, &QAbstractButton::clicked, this, [this] { JvNavPanelButton1Click(JvNavPanelButton1); });
    connect(JvNavPanelButton2, &QAbstractButton::clicked, this, [this] { JvNavPanelButton2Click(JvNavPanelButton2); });
    connect(JvNavPanelButton3, &QAbstractButton::clicked, this, [this] { JvNavPanelButton3Click(JvNavPanelButton3); });
    connect(JvNavPanelButton4, &QAbstractButton::clicked, this, [this] { JvNavPanelButton4Click(JvNavPanelButton4); });
    connect(JvNavPanelButton5, &QAbstractButton::clicked, this, [this] { JvNavPanelButton5Click(JvNavPanelButton5); });

    // The entry field is the only control that takes the keyboard focus.
    JvDotNetEdit1->setFocus();
}

PriceCell* TForm1::makeCell(int index)
{
    auto* cell = new PriceCell(this);
    cell->setFont(CellFont());
    cell->setDescription(CellDescription(index));
    cells_[std::size_t(index)] = cell;
    return cell;
}

void TForm1::setInformationWindows(std::function<TfmAbout*()> about, std::function<TfmHelp*()> help)
{
    fmAbout_ = std::move(about);
    fmHelp_ = std::move(help);
}

vantrel::ArrowList& TForm1::Series1()
{
    return Chart1->series();
}

const vantrel::ArrowList& TForm1::Series1() const
{
    return Chart1->series();
}

void TForm1::centreOnScreen()
{
    // Centred on what the desktop's panels leave free, so that the title bar
    // and the buttons at the bottom are not hidden under a panel.
    if (const QScreen* screen = this->screen())
        vantrel::PlaceWindow(*this, screen->availableGeometry(), screen->availableGeometry());
}

// --- Event handlers --------------------------------------------------------

void TForm1::FormCreate(QObject*)
{
    // Number texts always use "." as the decimal separator: the core never
    // consults the desktop's regional settings, so nothing needs setting.
    vantrel::RunGuarded(this, [this] { LoadValues(); });
}

void TForm1::FormDestroy(QObject*)
{
    vantrel::RunGuarded(this, [this] { SaveValues(); });
}

void TForm1::JvNavPanelButton1Click(QObject*)
{
    vantrel::RunGuarded(this, [this] {
        if (TfmAbout* about = fmAbout_ ? fmAbout_() : nullptr)
            about->ShowModal();
    });
}

void TForm1::JvNavPanelButton2Click(QObject*)
{
    vantrel::RunGuarded(this, [this] {
        if (TfmHelp* help = fmHelp_ ? fmHelp_() : nullptr)
            help->ShowModal();
    });
}

void TForm1::JvNavPanelButton3Click(QObject*)
{
    vantrel::RunGuarded(this, [this] { AddEntry(); });
}

void TForm1::JvNavPanelButton4Click(QObject*)
{
    vantrel::RunGuarded(this, [this] {
        const vantrel::Averages averages = vantrel::BeginCalculate(ladder_, Series1());
        // Input that is already waiting runs here, inside the calculation,
        // and the redrawn history reaches the screen before the result does.
        QCoreApplication::processEvents();
        vantrel::FinishCalculate(averages, ladder_, Series1(),
                                 [this](const vantrel::CalculateResult& result) { showResult(result); });
    });
}

void TForm1::JvNavPanelButton5Click(QObject*)
{
    vantrel::RunGuarded(this, [this] {
        ClearAll();
        JvDotNetEdit1->tellScreenReaders(kPricesCleared);
    });
}

void TForm1::Label1Click(QObject*)
{
    vantrel::RunGuarded(this, [] { vantrel::OpenAddress(QUrl(QString::fromLatin1(vantrel::links::kProductSite))); });
}

void TForm1::JvDotNetEdit1KeyPress(QObject*, char& key)
{
    // Only decides, and fails closed: a key that could not be judged is
    // dropped, never let through unfiltered. A key replaces the selection, so
    // it is judged without it: after a refused Add the whole text is
    // selected, and the next key must replace whatever it held.
    const char typed = key;
    key = vantrel::RunGuarded(this, vantrel::kDroppedKey, [this, typed] {
        return vantrel::FilterEntryKey(JvDotNetEdit1->textAroundSelection().toStdString(), typed);
    });
}

// --- The ladder ------------------------------------------------------------

void TForm1::AddEntry()
{
    const std::string entry = JvDotNetEdit1->text().toStdString();
    if (!ladder_.AddEntry(entry)) {
        // Nothing changes, and the text stays in the field, selected, so
        // that the corrected price pasted or typed next takes its place.
        JvDotNetEdit1->selectAll();
        refuse({vantrel::WhyNotAPrice(entry).value_or(vantrel::PriceRefusal::LetterOrSign), 0});
        return;
    }
    JvDotNetEdit1->clear();
    showCellTexts();
    DrawHistory();
    JvDotNetEdit1->tellScreenReaders(FromCore(entry));
}

std::optional<QString> TForm1::pasteEntry(const QString& pasted)
{
    // Refused before its copy in UTF-8 is made.
    if (vantrel::PasteTooLong(std::size_t(pasted.size()))) {
        refuse({vantrel::PriceRefusal::TooLong, 0});
        return std::nullopt;
    }
    const vantrel::PastedEntry entry = vantrel::ReadPaste(pasted.toStdString());
    switch (entry.kind) {
    case vantrel::PastedEntry::Kind::Text: return FromCore(entry.text);
    case vantrel::PastedEntry::Kind::Refused: refuse(entry.refusal); break;
    case vantrel::PastedEntry::Kind::Column:
        // Each line as if it had been pasted and added; the field keeps its text.
        for (const std::string& price : entry.prices)
            ladder_.AddEntry(price);
        showCellTexts();
        DrawHistory();
        JvDotNetEdit1->tellScreenReaders(QStringLiteral("%1 prices added, the newest %2")
                                             .arg(entry.prices.size())
                                             .arg(FromCore(entry.prices.back())));
        break;
    }
    return std::nullopt;
}

void TForm1::refuse(const vantrel::Refusal& refusal)
{
    const QString message = kNotAPrice + QStringLiteral(": ") + FromCore(vantrel::RefusalText(refusal));
    // The bell where the desktop has one; the tip and the screen reader everywhere.
    QApplication::beep();
    JvDotNetEdit1->showTip(message);
    JvDotNetEdit1->tellScreenReaders(message);
}

void TForm1::ReadCells()
{
    ladder_.ReadCells();
}

void TForm1::ShowValues()
{
    // The ladder may stop half way (a value it cannot show); the cells it
    // wrote before that show their new texts all the same.
    struct ShowCellsOnExit {
        TForm1* form;
        ~ShowCellsOnExit() { form->showCellTexts(); }
    } showCells{this};
    ladder_.ShowValues();
}

void TForm1::ClearAll()
{
    ladder_.ClearAll();
    showCellTexts();
}

void TForm1::DrawHistory()
{
    vantrel::DrawHistory(Prices(), Series1());
}

void TForm1::showCellTexts()
{
    for (int index = 0; index < vantrel::kLadderSize; ++index)
        cells_[std::size_t(index)]->setText(FromCore(ladder_.cells()[std::size_t(index)]));
}

// --- The values file -------------------------------------------------------

void TForm1::LoadValues()
{
    // A run whose prices cannot be kept says so as soon as the window is on
    // screen, before anything is typed.
    if (vantrel::IsLoss(keeper_.lossAtStart()))
        QTimer::singleShot(0, this, [this] {
            TellLossInTheLog(keeper_.lossAtStart(), vantrel::LossMoment::AtStart);
            vantrel::ReportError(this, vantrel::ValuesLossText(keeper_.lossAtStart(), vantrel::LossMoment::AtStart));
        });
    // A folder that a run as root left in the user's place went aside at
    // start: the user hears where, the launcher's log too.
    if (const std::string& notice = keeper_.noticeAtStart(); !notice.empty()) {
        std::fprintf(stderr, "vantrel: %s\n", notice.c_str());
        QTimer::singleShot(0, this, [this] { vantrel::ReportError(this, keeper_.noticeAtStart()); });
    }
    if (!keeper_.hasFile())
        return;
    vantrel::Prices loaded = Prices();
    if (keeper_.load(loaded))
        ladder_.setPrices(loaded);
    ShowValues();
    DrawHistory();
}

void TForm1::SaveValues()
{
    const vantrel::ValuesRecord record = vantrel::EncodeValues(Prices());
    if (settled_ && *settled_ == record)
        return;
    const vantrel::ValuesLoss loss = keeper_.save(Prices());
    settled_ = record;
    pricesLost_ = vantrel::IsLoss(loss);
    // No window is left to hold a box: a signal, a lost display.
    if (pricesLost_)
        TellLossInTheLog(loss, vantrel::LossMoment::AtEnd);
}

void TForm1::endRun()
{
    ending_ = true;
    // Every event loop, the boxes' nested ones too, returns; one asked to
    // run from now on returns at once.
    QCoreApplication::exit(0);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The user's own close box saves while the window still stands, so that
    // a failed save is told over it and the user can try again; other ends
    // save as the window goes.
    if (event->spontaneous() && !vantrel::RunGuarded(this, true, [this] { return saveAtCloseBox(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TForm1::saveAtCloseBox()
{
    // Once the run is ending, the save after the event loop is the last
    // word: no box may hold the end up.
    while (!ending_) {
        const vantrel::ValuesLoss loss = keeper_.save(Prices());
        // Saved, or let go by the user: the window's destruction leaves
        // these prices alone.
        if (!vantrel::IsLoss(loss)) {
            settled_ = vantrel::EncodeValues(Prices());
            return true;
        }
        switch (vantrel::AskAfterFailedSave(this, vantrel::ValuesLossText(loss, vantrel::LossMoment::AtEnd),
                                            vantrel::MayTryAgain(loss))) {
        // The log tells a loss once it is final: a save that works on the
        // next try, or after "not now", lost nothing.
        case vantrel::SaveFailureChoice::CloseWithoutSaving:
            TellLossInTheLog(loss, vantrel::LossMoment::AtEnd);
            settled_ = vantrel::EncodeValues(Prices());
            return true;
        case vantrel::SaveFailureChoice::TryAgain: break;
        // Put away by Escape, its close box or Cancel: not now. The window
        // stays and the next close asks again; saving again at once, on a
        // disk still full, would only bring the box straight back.
        case vantrel::SaveFailureChoice::Dismissed: return ending_;
        }
    }
    return true;
}

// --- The signal ------------------------------------------------------------

void TForm1::HideSignal()
{
    for (QWidget* widget :
         {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(Shape2), static_cast<QWidget*>(Shape3),
          static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        widget->hide();
}

void TForm1::showResult(const vantrel::CalculateResult& result)
{
    // The shares first: a screen reader announces the caption as it appears,
    // with the share line as its description.
    Label5->setText(FromCore(result.buyShareText));
    Label7->setText(FromCore(result.sellShareText));
    Panel1->arrange();
    HideSignal();
    for (QLabel* caption : {Label2, Label3, Label4})
        caption->setAccessibleDescription(Panel1->text());
    switch (result.signal.kind) {
    case vantrel::SignalKind::Buy: ShowBuy(); break;
    case vantrel::SignalKind::NoTrade: ShowNoTrade(); break;
    case vantrel::SignalKind::Sell: ShowSell(); break;
    }
}

void TForm1::ShowBuy()
{
    Label2->show();
    Shape1->show();
}

void TForm1::ShowNoTrade()
{
    Label3->show();
    Shape2->show();
}

void TForm1::ShowSell()
{
    Label4->show();
    Shape3->show();
}
