#pragma once
// A plug-in document with its document element, as every reader and writer of the plug-in's XML
// documents begins.

#include "platform/xmldom/XMLDocument.h"
#include "platform/xmldom/XMLNode.h"

class TStream;

namespace xml {

struct RootElement {
    IXMLDocument document;
    IXMLNode node;  // null when the document has no element of the expected name

    explicit operator bool() const { return static_cast<bool>(node); }
};

// Loads the document from `stream` and takes its document element when it is named exactly
// `name`. Malformed XML raises the parser's error.
RootElement read_root(TStream* stream, const UnicodeString& name);
// A new active document, declared UTF-8, with the document element `name`.
RootElement new_root(const UnicodeString& name);

// The attribute `name` of `element`, to be read as a number: read no further than a number's text
// with blanks around it, so that a value of megabytes costs no more to refuse, and the error of
// its conversion quotes only its beginning.
XMLValue number_attribute(const IXMLNode& element, const UnicodeString& name);

}
