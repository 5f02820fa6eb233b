// A content card keeps its rows off its rounded border and takes the tone it is given.

#include "kit/ContentCard.h"

#include "gui/theme/AppTheme.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>
#include <memory>

namespace ledrovo::testing
{
namespace
{

TEST(ContentCard, keepsItsRowsOffTheBorderAndTakesItsTone)
{
    auto* first = new QLabel(QStringLiteral("إجمالي المدين: 10.00"));
    auto* second = new QLabel(QStringLiteral("إجمالي الدائن: 10.00"));
    // The card is made without a parent, so the unique_ptr has to delete it. The labels go with
    // it, because they sit inside it, as mapTo needs below.
    std::unique_ptr<QFrame> frame(contentCard({first, second}, Tone::Success));
    frame->resize(400, 200);
    // Sizes and positions are settled once the frame is resized and shown. Measured earlier, the
    // labels would still have the default geometry of widgets that no layout has placed.
    frame->show();

    const QRect firstArea(first->mapTo(frame.get(), QPoint(0, 0)), first->size());
    const QRect secondArea(second->mapTo(frame.get(), QPoint(0, 0)), second->size());
    EXPECT_GE(firstArea.left(), ThemeData::Spacing::large);
    EXPECT_GE(firstArea.top(), ThemeData::Spacing::medium);
    EXPECT_LE(firstArea.right(), frame->width() - ThemeData::Spacing::large);
    EXPECT_GE(secondArea.top() - firstArea.bottom(), ThemeData::Spacing::small);
    EXPECT_EQ(frame->property("tone").toString(), QStringLiteral("success"));
    EXPECT_TRUE(frame->property("card").toBool());
}

} // namespace
} // namespace ledrovo::testing
