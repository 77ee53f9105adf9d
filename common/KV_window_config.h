#pragma once
// Saved window geometry: one item per form name with its position, size, state and a caller's
// text, kept in a collection that a configuration component publishes.

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TCustomForm.h"

#include <cstdint>

class TForm;

class KV_window_config : public TCollectionItem {
public:
    // Marks a coordinate or size that was never recorded.
    static constexpr int kUnset = INT32_MIN;

    explicit KV_window_config(TCollection* owner);

    AnsiString Id() const { return m_id; }
    void SetId(const AnsiString& id) { m_id = id; }
    int Left() const { return m_left; }
    void SetLeft(int left) { m_left = left; }
    int Top() const { return m_top; }
    void SetTop(int top) { m_top = top; }
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int Height() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    TWindowState WindowState() const { return m_window_state; }
    void SetWindowState(TWindowState state) { m_window_state = state; }
    AnsiString Data() const { return m_data; }
    void SetData(const AnsiString& data) { m_data = data; }

    // Applies the saved geometry to the form: a set size (below 1 is not applied), a set position
    // kept at least 100 pixels on the desktop, then the window state. Answers Data.
    AnsiString get(TForm* form);
    // Records the form's geometry (its normal rectangle while minimised or maximised; a minimised
    // form is recorded as normal) and `data`. Nothing changes when the placement cannot be read.
    void set(TForm* form, const AnsiString& data);

    void Assign(const TPersistent& source) override;
    const TPropList* PublishedProps() const override;

private:
    AnsiString m_id;
    int m_left{kUnset};
    int m_top{kUnset};
    int m_width{kUnset};
    int m_height{kUnset};
    TWindowState m_window_state{wsNormal};
    AnsiString m_data;
};

// The geometry of many forms, found by Id (byte for byte; the first match wins), and of the main
// window in item 0.
class KV_windows_config : public TOwnedCollection {
public:
    explicit KV_windows_config(TPersistent* owner);

    KV_window_config* item(int index) const { return static_cast<KV_window_config*>(Items(index)); }

    // Applies the item of that Id and answers its Data; without one, an empty text and the form
    // is left alone.
    AnsiString construct_form(const AnsiString& name, TForm* form);
    // Records the form under the name, appending an item for a new name; an empty name does
    // nothing.
    void destruct_form(const AnsiString& name, TForm* form, const AnsiString& data);
    // The first item of that Id, or null.
    KV_window_config* find_item(const AnsiString& name) const;
    // Deletes the first item of that Id, if any.
    void remove_item(const AnsiString& name);
    // Makes item 0 (appended when the collection is empty) the main window's, named
    // "Okno główne", applies it and answers its Data.
    AnsiString construct_main(TForm* form);
    // Records the form into the main window's item; nothing before construct_main.
    void destruct_main(TForm* form, const AnsiString& data);

private:
    // The main item by its ID, which the collection never reuses, so a deleted item is not met.
    int m_main_id{-1};
};
