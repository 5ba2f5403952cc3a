#pragma once

// The Vantrel engine, standard C++ only: every rule of the program that can
// be stated without a window.
//
// Prices: a Ladder (Ladder.h) holds the ten cell texts and the ten doubles
// behind them, index 0 the newest. AddEntry shifts a new text in, ReadCells
// parses the texts into Prices, ShowValues writes Prices back as texts and
// keeps each loaded price exactly behind its cell, ClearAll empties both.
// Texts follow NumberText.h: FormatPrice ("#.####"), ParseNumber, and the two
// share patterns. The entry field lets through only characters that keep a
// number (EntryFilter.h); a paste is cleaned, and a pasted column of prices
// read, by PastedEntry.h; PriceMarks.h says what a comma and a grouping of
// thousands mean, TextBlanks.h which characters are blanks and line ends;
// Refusal.h says in plain words why a text is no price.
//
// One Calculate (Calculate.h) comes in two halves, between which the main
// window lets waiting events run. BeginCalculate parses the cells, redraws
// the history and forms the averages over the nine consecutive pairs
// (ComputeAverages); FinishCalculate gives FallRiseRatio, SellShare, BuyShare
// and the SignalKind (ComputeSignal) with the two share texts, and appends
// the prediction arrow: PredictedPrice moves the newest price by
// (50 - SellShare) percent of the arrow list's MaxY - MinY. Everything is
// formed in the 80-bit Extended type (the library in src/numeric) and rounded
// to double only at fixed points (Rounding.h); a result a double cannot hold
// raises FloatingPointError (Errors.h). Each entry point that does so holds
// an ExtendedPrecisionScope, whatever x87 control word its caller has.
//
// The chart: DrawHistory turns Prices into the nine arrows of an ArrowList
// (ArrowList.h), the prediction arrow is appended in the signal's colour;
// ChartGeometry.h turns the list into pixels, VerticalGradient.h the
// buttons' and footer's gradients into rows.
//
// Between runs the prices live in an 80-byte record (ValuesFile.h: its byte
// layout) beside the executable, or in the user's own data folder where the
// executable's folder cannot hold it or the copy is installed for every user
// (ValuesPlace.h: the file's path beside the executable, the choice, and the
// data folder from the environment). ValuesTrust.h says which folders,
// links and files may be used, ValuesSaving.h how a save goes, what it
// carries over and which leftovers of cut-short saves are cleared,
// FolderTakeBack.h when another account's folder in the data folder's place
// goes aside, and ValuesLoss.h what the user is told where the prices cannot
// be kept.

#include "core/ArrowList.h"
#include "core/Calculate.h"
#include "core/ChartGeometry.h"
#include "core/EntryFilter.h"
#include "core/Errors.h"
#include "core/FolderTakeBack.h"
#include "core/Ladder.h"
#include "core/NumberText.h"
#include "core/PastedEntry.h"
#include "core/PriceMarks.h"
#include "core/Refusal.h"
#include "core/Rounding.h"
#include "core/TextBlanks.h"
#include "core/ValuesFile.h"
#include "core/ValuesLoss.h"
#include "core/ValuesPlace.h"
#include "core/ValuesSaving.h"
#include "core/ValuesTrust.h"
#include "core/VerticalGradient.h"
