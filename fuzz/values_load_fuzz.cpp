// The load path on arbitrary file contents: decode at most 80 bytes, show
// them in the cells, draw the history, and read the cells back, which must
// give the loaded prices bit for bit up to the first that is not finite.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/ArrowList.h"
#include "core/Errors.h"
#include "core/Ladder.h"
#include "core/NumberText.h"
#include "core/ValuesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 200)
        return 0;  // a values file is no longer; make fuzz passes -max_len=200
    vantrel::Ladder ladder;
    ladder.setPrices(vantrel::DecodeValues(std::span(data, size)));
    try {
        ladder.ShowValues();
    } catch (const vantrel::FloatingPointError&) {
        return 0;  // a signalling NaN stops the load there
    }
    vantrel::ArrowList arrows;
    vantrel::DrawHistory(ladder.prices(), arrows);
    if (arrows.size() != 9)
        std::abort();
    (void)arrows.MaxY();
    (void)arrows.MinY();
    for (const auto& cell : ladder.cells()) {
        const bool special = cell == "NAN" || cell == "INF" || cell == "-INF";
        if (!special && !cell.empty() && !vantrel::TryParseNumber(cell))
            std::abort();  // every number the cells show must read back
    }
    const vantrel::Prices loaded = ladder.prices();
    ladder.ReadCells();
    for (double price : ladder.prices())
        if (!std::isfinite(price))
            std::abort();
    for (std::size_t i = 0; i < loaded.size() && std::isfinite(loaded[i]); ++i)
        if (std::bit_cast<std::uint64_t>(ladder.prices()[i]) != std::bit_cast<std::uint64_t>(loaded[i]))
            std::abort();
    return 0;
}
