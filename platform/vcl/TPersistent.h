#pragma once
// An object whose state can be copied from another of its kind, and which may publish properties
// for the component streams (TypInfo.h).

#include "platform/vcl/TObject.h"

class TPropList;

class TPersistent : public TObject {
public:
    // Copies `source`'s state. The base hands the work to source.AssignTo(*this), which raises
    // EConvertError unless the source's class knows this destination.
    virtual void Assign(const TPersistent& source);
    // The published properties of the object's class, the inherited ones first; null for none.
    virtual const TPropList* PublishedProps() const { return nullptr; }

protected:
    // Copies this object's state into `destination`; the base raises EConvertError
    // ("Cannot assign a X to a Y").
    virtual void AssignTo(TPersistent& destination) const;
};
