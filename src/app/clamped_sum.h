// Sums of whole-number progress (gold, experience) held inside the int range, the range
// the saved progress reads back: a damaged save may hold huge numbers, and a reward on
// top of them must stop at the end of the range instead of overflowing.
#pragma once

#include <climits>

// a + b, clamped to [INT_MIN, INT_MAX].
inline int addClamped(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}
