/*
 * Sets Modified by comparing the text with the copy save_contents took.
 */
#include "controls/KV_line_edit.h"

void KV_line_edit::exit_colors()
{
    SetModified(Text() != m_saved);
    KV_standard_edit::exit_colors();
}
