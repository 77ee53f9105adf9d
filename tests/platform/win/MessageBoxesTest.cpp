// A message box nobody answers takes the default button its flags name.

#include "platform/win/Desktop.h"
#include "platform/win/MessageBoxes.h"

#include <gtest/gtest.h>

#include <string>

// Button sets of two and three buttons with each default they have, and icon bits beside them: the
// second and third defaults give answers the first does not. This program exports no user, so
// the box itself answers.
TEST(MessageBoxesTest, AnUnansweredBoxTakesTheDefaultButtonItWasGiven)
{
    struct Case {
        UINT flags;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONQUESTION, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONWARNING, IDIGNORE},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_YESNO, IDYES},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OK | MB_ICONERROR, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags));
        EXPECT_EQ(win::default_message_box_answer(c.flags), c.answer);
        EXPECT_EQ(MessageBoxW(nullptr, u"Go on?", u"Brenso Plugin", c.flags), c.answer);
        EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Brenso Plugin", c.flags), c.answer);
    }
}
