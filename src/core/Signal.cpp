/*
 * Gives each Signal.h function a fixed result: an empty caption, colour 0, zeroed averages and
 * signal, and price 0.
 */
#include "Signal.h"
// (being written)
namespace vantrel {
std::string_view SignalCaption(SignalKind) { return {}; }
PackedColour SignalColour(SignalKind) { return 0; }
Averages ComputeAverages(const Prices&) { return {}; }
Signal ComputeSignal(const Averages&) { return {}; }
double PredictedPrice(double, double, double, double) { return 0; }
}
