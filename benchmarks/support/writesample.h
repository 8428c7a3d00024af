#pragma once

#include "core/quotes/quoterec.h"

struct AppState;

/// The quote the write benchmarks save and invoice.
class WriteSample {
public:
    /// A new quote of 25 goods lines at customer 17, priced as the editor prices it.
    static QuoteRec make(AppState &state);
};
