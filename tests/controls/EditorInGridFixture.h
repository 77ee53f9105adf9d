#pragma once

#include "controls/KV_editors_grid.h"
#include "controls/KV_line_edit.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "tests/controls/DefaultGridFonts.h"

// An editing grid on a borderless form, its second column edited by the editor under test and its
// third by a line edit, for the tests of one editor as a grid's cell editor. The deriving fixture
// makes its editor, hands it to the grid with edit_column() and then calls show().
class EditorInGridFixture : public test_support::WindowTest {
protected:
    static constexpr int kEditorCol = 1;
    static constexpr int kLineCol = 2;

    explicit EditorInGridFixture(int rows)
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 220);
        m_grid = new KV_editors_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(10, 10, 280, 200);
        m_grid->SetColCount(3);
        m_grid->SetRowCount(rows);
        m_grid->SetColWidths(kEditorCol, 100);
        m_grid->SetColWidths(kLineCol, 100);
        TGridOptions options = m_grid->Options();
        options << goEditing;
        m_grid->SetOptions(options);
    }

    // Makes the editor of the second column a child of the form; the third column gets its line edit.
    void edit_column(TWinControl* editor)
    {
        editor->SetParent(&m_form);
        m_grid->setColEditors(kEditorCol, editor);
        auto* line = new KV_line_edit(&m_form);
        line->SetParent(&m_form);
        m_grid->setColEditors(kLineCol, line);
    }

    void show()
    {
        m_form.Show();
        m_grid->SetFocus();
    }

    void press(WORD key, WORD modifier = 0)
    {
        user_input::key(key, modifier);
        process_messages();
    }

    TGridCoord current() const { return {m_grid->Col(), m_grid->Row()}; }

    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    KV_editors_grid* m_grid{nullptr};
};
