// SPDX-License-Identifier: MIT
#include "Lifelines.h"

namespace zbornik {

LifelineWarnings lifelineWarnings(const Lifelines &lifelines)
{
    LifelineWarnings warnings;
    int kept = 0;
    // Counts the set bits among the low four: 0b0101 keeps 2 answers.
    for (int i = 0; i < 4; ++i)
        kept += (lifelines.fiftyFifty >> i) & 1;
    // Only a marked correct answer is checked, by testing its bit.
    if (kept > 0 && lifelines.correct >= 0 && !((lifelines.fiftyFifty >> lifelines.correct) & 1))
        warnings.correctRemoved = lifelines.correct;
    if (kept > 0 && kept != 2)
        warnings.leftAfterFiftyFifty = kept;
    if (lifelines.percentages) {
        int sum = 0;
        for (const int p : *lifelines.percentages)
            sum += p;
        if (sum != 100)
            warnings.percentageSum = sum;
    }
    return warnings;
}

} // namespace zbornik
