// What the planner changes in the windows, typed key by key through the session runner against
// the real plug-in on the sample model: each change the project saves asks for a save, and the
// windows show what the changed data says.

#include "tests/end_to_end/SessionFixture.h"

#include <string>

namespace {

using PlanChangesTest = test_support::SessionFixture;

}

// The order of the transports, of a transport's items and of the trucks is saved with the
// project: a move or a header sort that changes it asks for a save; one that leaves it as it was
// does not.
TEST_F(PlanChangesTest, AReorderThatTheProjectSavesAsksForASave)
{
    // A project whose first transport carries two columns, saved, so that nothing is left to ask.
    play("open {model}\n"
         "click \"Transport list\"\n"
         "window \"Transport list\"\n"
         "select tag C-1 C-2\n"
         "cell 1 No.\n"
         "press Assign\n"
         "save {project}\n",
         "plan");
    const std::string list = "click \"Transport list\"\nwindow \"Transport list\"\n";
    const std::string details = list + "cell 1 No.\npress Details\nwindow frm_transport_details\n";
    const struct {
        std::string steps;
        bool changed;
    } cases[] = {
        {list + "cell 2 No.\npress btn_move_up\n", true},
        {list + "cell 1 No.\npress btn_move_down\n", true},
        {list + "cell 1 No.\npress btn_move_up\n", false},
        // The list is in number order: the first click leaves it so, the second turns it round.
        {list + "cell header No.\n", false},
        {list + "cell header No.\ncell header No.\n", true},
        {details + "cell 2 No.\npress btn_move_up\n", true},
        {details + "cell 1 No.\npress btn_move_down\n", true},
        {details + "cell 2 No.\npress btn_move_down\n", false},
        {details + "cell header No.\ncell header No.\n", true},
        {"click \"Truck library\"\nwindow frm_truck_library\ncell header Name\ncell header Name\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        start();
        play("open {project}\n" + c.steps + "print project\nexpect need save: " + (c.changed ? "yes" : "no") + "\n",
             "reorder");
    }
}

// The phase parameter classifies by the chooser's row "Teilsystem". Once that row reads the
// assembly itself, which carries no phase, the values window (open, or opened again) shows every
// assembly uncategorized; back on the main element, the phases come back.
TEST_F(PlanChangesTest, TheValuesWindowClassifiesAgainAfterTheChooserChangesItsProperty)
{
    const std::string chooser = "click Properties\nwindow frm_choose_properties\n";
    play("open {model}\n"
         "click Phase\n"
         "window Phase\n"
         "print window\n"
         "expect row 1 > [ ] | 1 | BEAM; COLUMN | 11\n"
         // Changed while the window is open, it shows the new groups at once.
         + chooser +
         "edit 3 Source Assembly\n"
         "window Phase\n"
         "print window\n"
         "expect row 1 > [ ] | (uncategorized) |  | \n"
         "expect-not row 2 [ ] | 2 | BEAM; DOUBLE TEE | 7\n"
         "close\n"
         // Changed while it is closed, it classifies again when opened.
         + chooser +
         "edit 3 Source \"Main element\"\n"
         "close\n"
         "click Phase\n"
         "window Phase\n"
         "print window\n"
         "expect row 1 > [ ] | 1 | BEAM; COLUMN | 11\n"
         "expect row 5 [ ] | (uncategorized) |  | \n",
         "phases");
}
