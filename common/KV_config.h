#pragma once
// A configuration component: its published properties are read from an XML text file when it is
// created and written back when it is freed (free_object). The XML mirrors the component stream:
// one Object element, a Property per value (dotted names for sub-properties, Type the value
// type's number), Items and Item for collections.
//
// A missing file leaves the defaults. A file that does not parse, or whose root is no Object, is
// kept beside as "<name>.bad" when the first save replaces it. Saving writes a sibling temporary file
// and renames it over the old one, so a failed save keeps the old file.

#include "platform/vcl/TComponent.h"
#include "platform/vcl/UnicodeString.h"

class KvBuff;
class TReader;
class TWriter;
class Xml_Tree_Node;

class KV_config : public TComponent {
public:
    explicit KV_config(const UnicodeString& fileName);

    // Loads from the stored file.
    void AfterConstruction() override;
    // Saves to the stored file.
    void BeforeDestruction() override;

    // A non-empty name replaces the stored one. Nothing happens without a file; otherwise the file
    // is read and AfterLoadConfig runs, also when the file did not parse.
    void load_config(const UnicodeString& fileName);
    // The same from the XML text in the buffer; a null buffer does nothing.
    void load_config(KvBuff* buffer);
    // A non-empty name replaces the stored one; without a stored name nothing happens. The saved
    // flag tells whether the whole file was written.
    void save_config(const UnicodeString& fileName);
    // The XML text into the buffer, replacing its contents; a null buffer does nothing.
    void save_config(KvBuff* buffer);

    // Sets the published properties from the tree of the Object element `root`. Values that do
    // not fit are skipped; a damaged tree ends the read quietly, keeping what was applied.
    virtual void read_config(Xml_Tree_Node* root);
    // Writes the component as XML to the XML writer's open sink, starting at level `indent`.
    virtual void write_config(int indent);
    // Runs after every load of an existing file; the base does nothing.
    virtual void AfterLoadConfig() {}

    // Build the component stream from the tree (during read_config).
    void convert_object(Xml_Tree_Node* node);
    void convert_property(Xml_Tree_Node* node);
    // Marks every reader error handled, so that the reader skips what it cannot apply.
    void reader_error(TReader* reader, const UnicodeString& message, bool& handled);

    const UnicodeString& file_name() const { return m_file_name; }
    // True after construction and after a save that wrote every byte; false after a failed one.
    bool saved() const { return m_saved; }

private:
    // Writes `name` (unless null) and the node's value by its Type; nothing at all for a value
    // that cannot be written (an unknown or binary type, a number that does not parse, a name or
    // identifier over 255 bytes).
    void convert_value(Xml_Tree_Node* node, const char* name);
    // Reads the tree that `parse` fills; false when the text did not parse or its root is no
    // Object element.
    template <class Parse>
    bool load_tree(Parse parse);

    TWriter* m_writer{nullptr};
    UnicodeString m_file_name;
    bool m_saved{true};
    // The stored file did not parse or holds no Object; it is kept as "<name>.bad" before it is
    // replaced.
    bool m_damaged{false};
};
