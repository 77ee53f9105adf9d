#pragma once
// Errors of the XML document.

#include "platform/vcl/SysUtils.h"

// Misuse of a document or node: an invalid name, a second document element, an empty node.
class EXMLDocError : public Exception {
public:
    using Exception::Exception;
};

// Text that is not well-formed XML; the message names the line and column.
class EDOMParseError : public EXMLDocError {
public:
    using EXMLDocError::EXMLDocError;
};
