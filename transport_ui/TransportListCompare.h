#pragma once
// The orders the transport list window sorts by: each a strict less-than on one key of a
// transport. Texts go in logical order (case ignored, digit runs by value).

class Transport;

struct TransportListCompare {
    static bool CompareNumber(const Transport* a, const Transport* b);
    static bool CompareTruckName(const Transport* a, const Transport* b);
    static bool ComparePhase(const Transport* a, const Transport* b);
    static bool CompareInfo(const Transport* a, const Transport* b);
    static bool CompareDate(const Transport* a, const Transport* b);
    static bool CompareLoad(const Transport* a, const Transport* b);
    // By what the truck can still take: its maximum load less the load, negative when overloaded.
    static bool CompareLeft(const Transport* a, const Transport* b);
    static bool CompareCount(const Transport* a, const Transport* b);

    static bool IsSelected(const Transport& transport);
};
