#pragma once
// An XML document: its declaration, its document element, and loading from and saving to streams.
// Documents are always written in UTF-8. The document implements no DTD: loading refuses a
// document that declares one, and any entity reference other than the five predefined ones
// (amp, lt, gt, quot, apos) and character references, as read without its declaration the
// document would hold other values than its writer meant.

#include "platform/vcl/UnicodeString.h"
#include "platform/xmldom/XMLNode.h"

#include <memory>

class TStream;

class IXMLDocument {
public:
    // An empty document: no document element, version "1.0", no encoding.
    IXMLDocument();

    bool Active() const { return m_active; }
    // Deactivating drops the content.
    void SetActive(bool active);

    // Only "UTF-8" (in any letter case) or the empty text; anything else raises EXMLDocError.
    // With an encoding set, the saved declaration names it.
    const UnicodeString& Encoding() const { return m_encoding; }
    void SetEncoding(const UnicodeString& encoding);
    const UnicodeString& Version() const { return m_version; }
    void SetVersion(const UnicodeString& version);

    // Empty when the document has none.
    IXMLNode DocumentElement() const;
    // Creates the document element; EXMLDocError when there is one already or the name is invalid.
    IXMLNode AddChild(const UnicodeString& name);

    // Replaces the content by the document read from the stream's position to its end. The
    // encoding is UTF-16 or UTF-32 by a byte-order mark, else the one the declaration names in
    // any letter case (UTF-8, Windows-1250, Windows-1252, ISO-8859-1, ISO-8859-2, ISO-8859-15 or
    // ASCII, and the usual other names of these: cp1252, latin2, latin-9...), else UTF-8. Text
    // that is not well-formed raises EDOMParseError and leaves the document as it was, as do
    // another declared encoding, bytes that are not text of the encoding (0x81 in Windows-1252,
    // which leaves it undefined), a document type declaration, an entity reference other than the
    // predefined ones in a text or an attribute (in a CDATA section or a comment it is only text),
    // and a character reference to U+0000, to a surrogate or beyond U+10FFFF, which no text can
    // hold; text without any element gives a document without a document element. Text is kept
    // as written, blanks and line ends included.
    void LoadFromStream(TStream* stream);
    // Writes the declaration and the document at the stream's position.
    void SaveToStream(TStream* stream) const;

    // Whether a save puts each element on a line of its own, indented by its depth (the default),
    // or writes the document after its declaration as one line, in the least room.
    bool NodeAutoIndent() const { return m_node_auto_indent; }
    void SetNodeAutoIndent(bool indent) { m_node_auto_indent = indent; }

private:
    std::shared_ptr<xmldom::DocumentData> m_document;
    UnicodeString m_encoding;
    UnicodeString m_version{u"1.0"};
    bool m_active{true};
    bool m_node_auto_indent{true};
};

// A new, empty, active document.
IXMLDocument NewXMLDocument();
