/*
 * Checks that the viewer's functions can be called when no host exports them: each wrapper called
 * answers zero. The loaders run first, the function pointers are then shown to be null, and only
 * after that are the wrappers called.
 */
#include "host/ViewerApi.h"

#include <gtest/gtest.h>

namespace {

// Calls a wrapper with zero for every argument and checks that it answers the zero of its type.
template <typename Result, typename... Args>
void expect_zero_answer(Result (*wrapper)(Args...), const char* name)
{
    SCOPED_TRACE(name);
    if constexpr (std::is_void_v<Result>) {
        wrapper(Args{}...);
    } else {
        EXPECT_EQ(wrapper(Args{}...), Result{});
    }
}

}

TEST(UnresolvedApiTest, WrappersAnswerZeroWhenTheHostExportsNothing)
{
    load_viewer_functions();
    load_viewer_plugin_kv_functions();

    int resolved = 0;
// The list takes two macros, one for entries with a signature and one for bare names; both add 1
// for each pointer found.
#define COUNT_RESOLVED(result, name, parameters, arguments) resolved += viewer::p_##name != nullptr;
#define COUNT_RESOLVED_NAME(name) resolved += viewer::p_##name != nullptr;
    VIEWER_API_LIST(COUNT_RESOLVED, COUNT_RESOLVED_NAME)
#undef COUNT_RESOLVED
#undef COUNT_RESOLVED_NAME
    EXPECT_EQ(resolved, 0);
    EXPECT_EQ(viewer::p_get_project_and_coordinate_center, nullptr);
    EXPECT_EQ(viewer::p_add_del_or_change_property, nullptr);

#define CALL_WRAPPER(result, name, parameters, arguments) expect_zero_answer(&viewer::name, #name);
// Bare names expand to nothing here, so the last wrapper is called by hand below.
#define NO_WRAPPER(name)
    VIEWER_API_LIST(CALL_WRAPPER, NO_WRAPPER)
#undef CALL_WRAPPER
#undef NO_WRAPPER
    expect_zero_answer(&viewer::get_project_and_coordinate_center, "get_project_and_coordinate_center");
}
