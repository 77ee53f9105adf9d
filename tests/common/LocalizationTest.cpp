#include "common/Localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_asked;

const char16_t* answer_empty(const char* key)
{
    g_asked.push_back(key);
    return u"";
}

const char16_t* answer_english(const char* key)
{
    g_asked.push_back(key);
    return std::string(key) == "warning.yes_no" ? u"Yes|No" : u"?";
}

class LocalizationTest : public testing::Test {
protected:
    void SetUp() override { g_asked.clear(); }
    void TearDown() override { SetLocalizationEvent(nullptr); }
};

}

TEST_F(LocalizationTest, WithoutCallbackTheBuiltInPolishTextsApply)
{
    struct Case {
        TextId id;
        const char* key;
        const char16_t* text;
    };
    const Case cases[] = {
        {TXT_COMMON_CLOSE, "common.close", u"Zamknij"},
        {TXT_WARNING_YES_NO, "warning.yes_no", u"Tak|Nie"},
        {TXT_WARNING_ERROR, "warning.error", u"Błąd"},
        {TXT_COMBO_SHOW_MENU, "combo.show_menu", u"Wysuń menu"},
        {TXT_CHECK_DONT_SHOW_AGAIN, "check.dont_show_again", u"Nie pokazuj więcej komunikatu"},
        {TXT_ERROR_OUT_OF_MEMORY, "error.out_of_memory", u"Brak dostępnej pamięci."},
        {TXT_DAY_MO, "day.mo", u"Pn"},
        {TXT_DAY_SU, "day.su", u"N"},
        {TXT_SCHEDULE_QUARTER_YEAR_SHORT, "schedule.quarter_year_short", u"%s kw. %d"},
        {TXT_MONTH_DECEMBER, "month.december", u"Grudzień"},
        {TXT_OPEN_OPEN_IN_DEFAULT_APP, "open.open_in_default_app", u"Otwórz w domyślnym programie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(GetLocalizationKey(c.id), c.key);
        EXPECT_EQ(std::u16string(GetLocalizationText(c.id)), c.text);
    }
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_EDITOR_TOO_HIGH_VALUE)),
              u"Zbyt duża wartość.\n\nMaksymalna wartość to %lf");
}

TEST_F(LocalizationTest, AnInstalledCallbackAnswersEveryTextEvenWithAnEmptyOne)
{
    SetLocalizationEvent(&answer_empty);
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_WARNING_ERROR)), u"");
    EXPECT_EQ(g_asked, std::vector<std::string>{"warning.error"});

    SetLocalizationEvent(&answer_english);
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_WARNING_YES_NO)), u"Yes|No");

    SetLocalizationEvent(nullptr);
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_WARNING_YES_NO)), u"Tak|Nie");
    EXPECT_EQ(g_asked.size(), 2u);
}

TEST_F(LocalizationTest, KeyAndDefaultFormHandsBackTheDefaultItselfWithoutCallback)
{
    const char16_t caption[] = u"Waga";
    EXPECT_EQ(GetLocalizationText("Waga", caption), caption);

    SetLocalizationEvent(&answer_english);
    EXPECT_EQ(std::u16string(GetLocalizationText("column.weight", caption)), u"?");
    EXPECT_EQ(g_asked, std::vector<std::string>{"column.weight"});
}
