/*
 * Keeps the cell texts, the parsed prices and the exact loaded prices in step index by index.
 * Entries and clears change all three together, and prices come from texts only through ReadCells.
 */
#include "core/Ladder.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/NumberText.h"

namespace vantrel {

Ladder::Ladder()
{
    cells_.fill(std::string(kInitialCellText));
}

bool Ladder::AddEntry(std::string entry)
{
    if (!TryReadPrice(entry))
        return false;
    std::shift_right(cells_.begin(), cells_.end(), 1);
    std::shift_right(loadedPrices_.begin(), loadedPrices_.end(), 1);
    cells_[0] = std::move(entry);
    // A typed entry has no exact price behind it, so its text alone is parsed.
    loadedPrices_[0].reset();
    ReadCells();
    return true;
}

void Ladder::ReadCells()
{
    prices_.fill(0.0);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const std::optional<double> stored = loadedPrices_[i] ? loadedPrices_[i] : TryReadPrice(cells_[i]);
        if (!stored)
            return;
        prices_[i] = *stored;
    }
}

void Ladder::ShowValues()
{
    for (std::size_t i = cells_.size(); i-- > 0;) {
        cells_[i] = FormatPrice(prices_[i]);
        // A NaN or infinity gets no exact price, so ReadCells parses its text "NAN" or "INF"; that
        // has no mantissa, fails, and ends the parse there.
        loadedPrices_[i] = std::isfinite(prices_[i]) ? std::optional(prices_[i]) : std::nullopt;
    }
}

void Ladder::ClearAll()
{
    prices_.fill(0.0);
    for (auto& cell : cells_)
        cell.clear();
    loadedPrices_.fill(std::nullopt);
}

}  // namespace vantrel
