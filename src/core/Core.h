#pragma once

// The Vantrel engine, standard C++ only.
//
// A trader enters the prices of the last ten periods into a Ladder (Ladder.h),
// one text at a time; the ladder parses its texts into Prices under the number
// rules of NumberText.h, and the entry field lets through only characters
// that keep a number (EntryFilter.h). DrawHistory turns the prices into the
// chart's ArrowList (ArrowList.h). Calculate (Signal.h) compares the average
// fall with the average rise, gives the sell and buy shares, the SignalKind
// and the predicted next price, all formed in the 80-bit Extended format of
// Extended.h and raising the errors of Errors.h where a double cannot hold a
// result. The prices survive between runs in an 80-byte record beside the
// executable (ValuesFile.h).

#include "ArrowList.h"
#include "EntryFilter.h"
#include "Errors.h"
#include "Extended.h"
#include "Ladder.h"
#include "NumberText.h"
#include "Signal.h"
#include "ValuesFile.h"
#include "VerticalGradient.h"
