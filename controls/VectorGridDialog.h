#pragma once
// A plug-in dialog that serves the field part of the grid-model interface from a vector of field
// records, with the read-only answers of the rest; the window deriving from it adds the items and
// the values it shows, and what it edits.

#include "controls/VclKvDialog.h"
#include "controls/VectorGridDefaults.h"

#include <vector>

namespace vcl_kv {

class VectorGridDialog : public Dialog, public VectorGridDefaults {
public:
    // One column: the window fills `fields` in its constructor and sorts them, so a record's
    // place in the vector is its field index.
    struct Field {
        Field(int id, UnicodeString name, UnicodeString mask, FieldType type, bool align, bool sortable);

        // Orders by id.
        bool operator<(const Field& other) const { return id < other.id; }

        int id;
        UnicodeString name;
        UnicodeString mask;
        FieldType type;
        bool align;
        bool sortable;
    };

    VectorGridDialog(vcl_kv::PluginBase* base, TForm* owner);

    // Out of range: an empty text, type 0 or false.
    std::uint64_t GetFieldCount() override;
    UnicodeString GetFieldName(std::uint64_t field) override;
    UnicodeString GetFieldMask(std::uint64_t field) override;
    FieldType GetFieldType(std::uint64_t field) override;
    bool AlignField(std::uint64_t field) override;
    bool CanSort(std::uint64_t field) override;

    // The form's own interface query and counting; the count never frees the form, whose
    // lifetime the plug-in decides.
    HRESULT QueryInterface(const GUID& iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    std::vector<Field> fields;

private:
    const Field* field_at(std::uint64_t field) const;

    ULONG m_references{0};
};

}
