#include "core/Ladder.h"

#include <algorithm>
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
    cells_[0] = std::move(entry);
    ReadCells();
    return true;
}

void Ladder::ReadCells()
{
    prices_.fill(0.0);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const std::optional<double> stored = TryReadPrice(cells_[i]);
        if (!stored)
            return;
        prices_[i] = *stored;
    }
}

void Ladder::ShowValues()
{
    for (std::size_t i = cells_.size(); i-- > 0;)
        cells_[i] = FormatPrice(prices_[i]);
}

void Ladder::ClearAll()
{
    prices_.fill(0.0);
    for (auto& cell : cells_)
        cell.clear();
}

}  // namespace vantrel
