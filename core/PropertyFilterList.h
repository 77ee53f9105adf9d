#pragma once
// The properties the plug-in shows or uses: under which name, in which set, on which objects of
// an assembly they are looked up and how their values combine.

#include "platform/vcl/UnicodeString.h"

#include <vector>

class TStream;

struct PropertyFilter {
    enum Source { Assembly = 0, MainElement = 1, Element = 2, SelectedGeometry = 3 };
    enum Value { Unique = 0, Sum = 1, All = 2 };

    UnicodeString name;
    UnicodeString propertySetName;  // empty: any set
    UnicodeString propertyName;
    Source source{Assembly};
    Value value{Unique};

    friend bool operator==(const PropertyFilter&, const PropertyFilter&) = default;
};

class PropertyFilterList {
public:
    void Clear() { filters.clear(); }
    // Inserts before `index`; a negative index or one past the end appends.
    void addFilter(const UnicodeString& name, const UnicodeString& propertySetName, const UnicodeString& propertyName,
                   PropertyFilter::Source source, PropertyFilter::Value value, int index);
    // Replaces the filters by those of a property-filter document. Malformed XML raises and keeps
    // the filters; a document with another root leaves the list empty and answers false.
    bool Load(TStream* stream);
    void Save(TStream* stream) const;

    std::vector<PropertyFilter> filters;
};
