#pragma once
// Print settings kept in a configuration file: device, margins, copies, page range, orientation
// and the fonts of titles, normal text and headers.

#include "common/KV_config.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPrinter.h"

#include <memory>

enum DEVICE_type { DEV_PRINTER = 0, DEV_PDF = 1 };

class KV_print_config : public KV_config {
public:
    // Sets the defaults, then (once made through make_object) loads the file.
    explicit KV_print_config(const UnicodeString& fileName);
    ~KV_print_config() override;

    DEVICE_type Device() const { return m_device; }
    void SetDevice(DEVICE_type device) { m_device = device; }
    int MarginLeft() const { return m_margin_left; }
    void SetMarginLeft(int margin) { m_margin_left = margin; }
    int MarginTop() const { return m_margin_top; }
    void SetMarginTop(int margin) { m_margin_top = margin; }
    int MarginRight() const { return m_margin_right; }
    void SetMarginRight(int margin) { m_margin_right = margin; }
    int MarginBottom() const { return m_margin_bottom; }
    void SetMarginBottom(int margin) { m_margin_bottom = margin; }
    int CopyCount() const { return m_copy_count; }
    void SetCopyCount(int count) { m_copy_count = count; }
    int FirstPageNumber() const { return m_first_page_number; }
    void SetFirstPageNumber(int number) { m_first_page_number = number; }
    int PageFrom() const { return m_page_from; }
    void SetPageFrom(int page) { m_page_from = page; }
    int PageTo() const { return m_page_to; }
    void SetPageTo(int page) { m_page_to = page; }
    TPrinterOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TPrinterOrientation orientation) { m_orientation = orientation; }
    // The owned fonts; setting one copies the given font into it.
    TFont* FontTitle() const { return m_fonts[0].get(); }
    void SetFontTitle(TFont* font) { set_font(0, font); }
    TFont* FontNormal() const { return m_fonts[1].get(); }
    void SetFontNormal(TFont* font) { set_font(1, font); }
    TFont* FontHeader() const { return m_fonts[2].get(); }
    void SetFontHeader(TFont* font) { set_font(2, font); }
    // Copies `font` into FontTitle (0), FontNormal (1) or FontHeader (2); other indexes and a null
    // font do nothing.
    void set_font(int index, TFont* font);

    // Reads as the base does, then turns fonts of the window-text colour black.
    void read_config(Xml_Tree_Node* root) override;
    const TPropList* PublishedProps() const override;

protected:
    // Copies every property, fonts included, into another KV_print_config; any other destination
    // is the base's (EConvertError).
    void AssignTo(TPersistent& destination) const override;

private:
    DEVICE_type m_device{DEV_PRINTER};
    int m_margin_left{6};
    int m_margin_top{6};
    int m_margin_right{6};
    int m_margin_bottom{6};
    int m_copy_count{1};
    int m_first_page_number{1};
    int m_page_from{1};
    int m_page_to{9999};
    TPrinterOrientation m_orientation{poPortrait};
    std::unique_ptr<TFont> m_fonts[3];
};
