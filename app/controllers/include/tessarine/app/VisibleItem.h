#pragma once

namespace tessarine {

// One row of the verse list that the view reports as at least partly inside
// its viewport. Edges are fractions of the viewport height measured from its
// top edge: 0 at the top, 1 at the bottom, negative above the top.
struct VisibleItem
{
    int index = 0;              // row index in the controller's verses
    double leadingEdge = 0.0;   // where the row's top edge stands
    double trailingEdge = 0.0;  // where the row's bottom edge stands

    bool operator==(const VisibleItem &) const = default;
};

} // namespace tessarine
