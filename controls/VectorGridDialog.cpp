/*
 * Answers the column questions from the field vector through one bounds-checked lookup, so a bad
 * index gets a neutral answer. Interface queries hand out the grid part of the object and raise a
 * count that is only a number.
 */
#include "controls/VectorGridDialog.h"

#include <utility>

namespace vcl_kv {

VectorGridDialog::Field::Field(int id, UnicodeString name, UnicodeString mask, FieldType type, bool align, bool sortable)
    : id(id), name(std::move(name)), mask(std::move(mask)), type(type), align(align), sortable(sortable)
{
}

VectorGridDialog::VectorGridDialog(vcl_kv::PluginBase* base, TForm* owner) : Dialog(base, owner) {}

// The pointer leads into the vector, so use it at once: growing or sorting `fields` can invalidate
// it or put another record there.
const VectorGridDialog::Field* VectorGridDialog::field_at(std::uint64_t field) const
{
    // Compared in 64 bits before the cast, so a huge index cannot be narrowed into range.
    return field < fields.size() ? &fields[static_cast<std::size_t>(field)] : nullptr;
}

std::uint64_t VectorGridDialog::GetFieldCount() { return fields.size(); }

UnicodeString VectorGridDialog::GetFieldName(std::uint64_t field)
{
    const Field* f = field_at(field);
    return f != nullptr ? f->name : UnicodeString();
}

UnicodeString VectorGridDialog::GetFieldMask(std::uint64_t field)
{
    const Field* f = field_at(field);
    return f != nullptr ? f->mask : UnicodeString();
}

FieldType VectorGridDialog::GetFieldType(std::uint64_t field)
{
    const Field* f = field_at(field);
    return f != nullptr ? f->type : FieldType{};
}

bool VectorGridDialog::AlignField(std::uint64_t field)
{
    const Field* f = field_at(field);
    return f != nullptr && f->align;
}

bool VectorGridDialog::CanSort(std::uint64_t field)
{
    const Field* f = field_at(field);
    return f != nullptr && f->sortable;
}

HRESULT VectorGridDialog::QueryInterface(const GUID& iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // The cast selects the grid base before the address becomes a void pointer; with several
    // bases, `this` may be another address.
    if (iid == IID_VectorGrid || iid == IID_IUnknown) {
        *object = static_cast<VectorGrid*>(this);
        AddRef();
        return 0;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG VectorGridDialog::AddRef() { return ++m_references; }

ULONG VectorGridDialog::Release()
{
    // An extra Release stays at 0 instead of wrapping the unsigned count.
    if (m_references > 0)
        --m_references;
    return m_references;
}

}
