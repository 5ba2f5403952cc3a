#include "NumberText.h"
// (being written)
namespace vantrel {
std::string FormatPrice(double) { return {}; }
std::optional<Extended> TryParseNumber(std::string_view) { return std::nullopt; }
Extended ParseNumber(std::string_view) { return 0; }
std::optional<double> TryStoreAsDouble(Extended) { return std::nullopt; }
std::string FormatBuyShare(Extended) { return {}; }
std::string FormatSellShare(Extended) { return {}; }
}
