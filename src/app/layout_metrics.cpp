/*
 * Multiplies the five base layout metrics by the layout scale and truncates each result.
 */
#include "app/layout_metrics.h"

MainLayoutMetrics ComputeMainLayoutMetrics(double layoutScale) {
    auto scaled = [layoutScale](int base) { return static_cast<int>(base * layoutScale); };
    return {scaled(28), scaled(5), scaled(87), scaled(179), scaled(40)};
}
