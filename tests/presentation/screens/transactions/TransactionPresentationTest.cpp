// How an entry's status and number read, and which entries the desktop list keeps for a search and a tab.

#include "presentation/screens/transactions/TransactionPresentation.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

// One row of the status table. The name is kept apart from the words under test because it becomes
// part of the test's name, where GoogleTest accepts only ASCII letters, digits and underscores, so
// the Arabic text could not serve.
struct StatusCase
{
    const char* name;
    const char* status;
    const char* text;
    Tone tone;
    bool isKnown;
};

class StatusWords : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(StatusWords, readAsTheBadgeSays)
{
    const StatusCase& row = GetParam();
    // The strings are read as UTF-8 since the expected words are Arabic; Latin-1 would turn each
    // letter into two wrong characters.
    const StatusLook look = TransactionPresentation::statusLook(QString::fromUtf8(row.status));
    EXPECT_EQ(look.text, QString::fromUtf8(row.text));
    EXPECT_EQ(look.tone, row.tone);
    EXPECT_EQ(look.isKnown, row.isKnown);
}

// The first three rows are the words that have a translation and a tone of their own. The last
// shows the fallback: "reversed" comes back unchanged as the text, with the normal tone and
// isKnown false.
INSTANTIATE_TEST_SUITE_P(Cases,
                         StatusWords,
                         ::testing::Values(StatusCase {"draft", "draft", "مسودة", Tone::Warning, true},
                                           StatusCase {"posted", "posted", "مرحّل", Tone::Success, true},
                                           StatusCase {"void", "void", "ملغي", Tone::Danger, true},
                                           StatusCase {"other", "reversed", "reversed", Tone::Normal, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Builds an entry whose date differs from the others only by its day in March 2026, so the day
// alone decides the order. The reference is the same in every entry: a search that looked at it
// would return all four rows instead of none.
Transaction
entry(const char* id, std::optional<QString> number, std::optional<QString> description, const char* status, int day)
{
    Transaction row;
    row.id = QString::fromLatin1(id);
    row.transactionNumber = std::move(number);
    row.description = std::move(description);
    row.status = QString::fromLatin1(status);
    row.transactionDate = QDateTime(QDate(2026, 3, day), QTime(9, 0));
    row.reference = QStringLiteral("REF-ONLY");
    return row;
}

// The days run 1, 5, 3, 4, so the order of the book (a, b, c, d) differs from newest first (b, d,
// c, a) and an unsorted result fails. Number and description are each missing in some entries, and
// in the last both are, so the search also meets absent values.
const QList<Transaction> presentedBook {
    entry("aaaaaaaa-1111", QStringLiteral("JE-0001"), QStringLiteral("Rent March"), "posted", 1),
    entry("bbbbbbbb-2222", std::nullopt, QStringLiteral("Office paper"), "draft", 5),
    entry("cccccccc-3333", QStringLiteral("JE-0003"), std::nullopt, "void", 3),
    entry("dddddddd-4444", std::nullopt, std::nullopt, "draft", 4),
};

struct RowsCase
{
    const char* name;
    const char* search;
    TransactionsTab tab;
    QStringList ids;
};

class VisibleRows : public ::testing::TestWithParam<RowsCase>
{
};

TEST_P(VisibleRows, keepTheSearchedEntriesOfTheTabNewestFirst)
{
    const RowsCase& row = GetParam();
    QStringList ids;
    // The first letter is enough to tell the entries apart, as the four ids begin with a, b, c and
    // d. Keep that so when adding an entry.
    for (const Transaction& kept :
         TransactionPresentation::visibleRows(presentedBook, QString::fromUtf8(row.search), row.tab))
        ids.append(kept.id.left(1));
    EXPECT_EQ(ids, row.ids);
}

// An empty search keeps whatever the tab allows. "JE-000" is part of JE-0001 and JE-0003, dated
// the 1st and the 3rd, so c comes before a. "rent" misses "Rent March" by its capital letter
// alone. The text made up for an entry without a number is display only, so searching for its
// prefix finds nothing.
INSTANTIATE_TEST_SUITE_P(Cases,
                         VisibleRows,
                         ::testing::Values(RowsCase {"allByDate", "", TransactionsTab::All, {"b", "d", "c", "a"}},
                                           RowsCase {"drafts", "", TransactionsTab::Drafts, {"b", "d"}},
                                           RowsCase {"postedLeavesVoidOut", "", TransactionsTab::Posted, {"a"}},
                                           RowsCase {"byNumber", "JE-000", TransactionsTab::All, {"c", "a"}},
                                           RowsCase {"byDescription", "paper", TransactionsTab::All, {"b"}},
                                           RowsCase {"caseMatters", "rent", TransactionsTab::All, {}},
                                           RowsCase {"referenceIsNotSearched", "REF-ONLY", TransactionsTab::All, {}},
                                           RowsCase {"shownNumberIsNotSearched", "قيد #", TransactionsTab::All, {}},
                                           RowsCase {"searchWithinDrafts", "Office", TransactionsTab::Drafts, {"b"}}),
                         [](const auto& row) { return std::string(row.param.name); });

// Without a number the text is built from the first eight characters of the id: "bbbbbbbb-2222"
// gives "bbbbbbbb" after the prefix. A stored number is shown as it is, with no prefix.
TEST(DisplayNumber, anEntryWithoutNumberShowsTheStartOfItsId)
{
    EXPECT_EQ(TransactionPresentation::displayNumber(presentedBook[1]), QStringLiteral("قيد #bbbbbbbb"));
    EXPECT_EQ(TransactionPresentation::displayNumber(presentedBook[0]), QStringLiteral("JE-0001"));
}

} // namespace
} // namespace ledrovo::testing
