#pragma once

// The ladder of the last ten prices: the ten cell texts the user sees and the
// ten doubles behind them. Index 0 is the newest price (the rightmost cell),
// index 9 the oldest. The texts are the working copy of the data: ReadCells
// derives the prices from them, and only ShowValues goes the other way. A
// cell that ShowValues wrote keeps the exact price behind its text, which
// shows at most four decimals: reading the text back would change a loaded
// price at every restart.

#include <array>
#include <optional>
#include <string>

namespace vantrel {

// Not a setting: the design's window has ten cells (fmMain.cpp), its Help
// text speaks of ten periods (fmHelp.cpp) and the stored file holds ten
// prices (ValuesFile.h); each asserts the ten it assumes. The engine's
// arithmetic and the chart follow this constant.
inline constexpr int kLadderSize = 10;

using Prices = std::array<double, kLadderSize>;
using CellTexts = std::array<std::string, kLadderSize>;

// The text of every cell before anything has been entered or loaded.
inline constexpr std::string_view kInitialCellText = "0";

class Ladder {
public:
    Ladder();

    const CellTexts& cells() const { return cells_; }
    const Prices& prices() const { return prices_; }

    // Shifts every text, with the exact price a load left behind it, one cell
    // towards the oldest end (the oldest is lost), puts the entry unchanged
    // into the newest cell, then ReadCells.
    // An entry that is no price (empty, outside the number grammar, beyond the
    // double range) changes nothing and gives false: it would end the parse at
    // the newest cell and so zero every price.
    bool AddEntry(std::string entry);

    // Zeroes all prices, then reads the cells newest first: a cell the load
    // wrote as its exact price, any other by parsing its text. The first text
    // that fails (grammar or double range) ends the parse, so it and every
    // older cell count as zero.
    void ReadCells();

    // Writes the prices into the cells, oldest first, in the display format,
    // each finite price kept exactly behind its text. A NaN or an infinity is
    // kept by its text alone, which ends the next parse at its cell. A
    // signalling NaN raises FloatingPointError there: the older cells keep
    // their new texts, that cell and the newer ones their previous texts.
    void ShowValues();

    // Zeroes all prices and empties all cells.
    void ClearAll();

    // The prices as a stored file brought them; the cells are not touched.
    void setPrices(const Prices& prices) { prices_ = prices; }

private:
    CellTexts cells_;
    // Beside each cell: the exact price the load showed there, until a typed
    // entry or Clear takes its place.
    std::array<std::optional<double>, kLadderSize> loadedPrices_{};
    Prices prices_{};
};

}  // namespace vantrel
