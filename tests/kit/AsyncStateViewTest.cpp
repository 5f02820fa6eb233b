/*
 * Checks that the view turns an AsyncValue into one of four states: loading, failed, empty or
 * content. show() gets the value along with the caller's word on whether it is empty, and returns
 * whether the content is to be filled. The content widget stays the same throughout, so text typed
 * into it outlives the other states.
 */
#include "kit/AsyncStateView.h"

#include "platform/sql/SqlError.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

struct StateCase
{
    const char* name;
    AsyncValue<QStringList> value;
    // Decides the empty case: with such a widget an empty value shows it, without one the content
    // is shown and filled with no rows.
    bool hasEmptyWidget;
    AsyncStateView::State expected;
    bool isFilled;
};

AsyncValue<QStringList> failed()
{
    // Code 13 is SQLite's "full" result, which the view must turn into a sentence about disk
    // space.
    return AsyncValue<QStringList>::error(
        std::make_exception_ptr(sql::SqlException(QStringLiteral("database or disk is full"), 13)));
}

class AsyncStateViewStates : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(AsyncStateViewStates, showsTheValuesStateAndKeepsTheContentsInput)
{
    const StateCase& row = GetParam();
    auto* content = new QLineEdit;
    content->setText(QStringLiteral("typed"));
    AsyncStateView view(QStringLiteral("rows"), content, row.hasEmptyWidget ? new QLabel : nullptr);
    view.setErrorPrefix(QStringLiteral("خطأ: "));
    // hasData() comes first, since a loading or failed value has no list to read.
    const bool isEmpty = row.value.hasData() && row.value.value().isEmpty();

    EXPECT_EQ(view.show(row.value, isEmpty), row.isFilled);
    EXPECT_EQ(view.state(), row.expected);
    if (row.expected == AsyncStateView::State::Failed) {
        // The user's sentence for the failure, never SQLite's words.
        EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("rowsErrorLabel"))->text(),
                  QStringLiteral("خطأ: لا توجد مساحة كافية على القرص لحفظ البيانات"));
    }
    // Compared in both directions: the content must be in front in its own state and in no other.
    EXPECT_EQ(view.currentWidget() == content, row.expected == AsyncStateView::State::Content);

    // Brings the content back after whichever state the row led to, and its text must be
    // untouched.
    view.showContent();
    EXPECT_EQ(content->text(), QStringLiteral("typed"));
}

INSTANTIATE_TEST_SUITE_P(
    Values,
    AsyncStateViewStates,
    ::testing::Values(
        StateCase {"loading", AsyncValue<QStringList>::loading(), true, AsyncStateView::State::Loading, false},
        StateCase {"failed", failed(), true, AsyncStateView::State::Failed, false},
        StateCase {"empty", AsyncValue<QStringList>::data({}), true, AsyncStateView::State::Empty, false},
        StateCase {"emptyWithoutAnEmptyWidget",
                   AsyncValue<QStringList>::data({}),
                   false,
                   AsyncStateView::State::Content,
                   true},
        StateCase {
            "rows", AsyncValue<QStringList>::data({QStringLiteral("a")}), true, AsyncStateView::State::Content, true}),
    [](const ::testing::TestParamInfo<StateCase>& row) { return std::string(row.param.name); });

TEST(AsyncStateViewTest, theErrorTextIsPrefixedWithErrorByDefault)
{
    // The name given here begins the names of the view and of its parts: "warehouse" gives
    // warehouseStateView and warehouseErrorLabel.
    AsyncStateView view(QStringLiteral("warehouse"), new QLabel);
    view.showError(QStringLiteral("المستودع غير موجود"));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("warehouseErrorLabel"))->text(),
              QStringLiteral("خطأ: المستودع غير موجود"));
    EXPECT_EQ(view.objectName(), QStringLiteral("warehouseStateView"));
}

} // namespace
} // namespace ledrovo
