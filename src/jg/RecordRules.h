// The record rules of the exchange file, one line at a time (JwwGaibuRead.cpp), as the file
// reading (FileReading.cpp) feeds them.
#pragma once

#include <string_view>

#include "Tokenizer.h"

class TJGdata;

// One line into the store, split into `t` (a buffer to reuse from line to line) and matched
// against the records.
void ReadRecord(TJGdata& jg, std::u16string_view line, TLineTokens& t);

// A line of four numbers, already read: what ReadRecord does with a line of four tokens that no
// record takes.
void StoreFourNumbers(TJGdata& jg, const double (&v)[4]);
