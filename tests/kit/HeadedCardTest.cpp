// A headed card reads from the leading side: icon, bold heading, and the heading's end widget on the trailing
// side, with the divider between the heading and the rows.

#include "kit/HeadedCard.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>

namespace ledrovo::testing
{
namespace
{

class HeadedCardTest : public ::testing::TestWithParam<Qt::LayoutDirection>
{
};

TEST_P(HeadedCardTest, putsTheHeadingOnTheLeadingSideAndItsEndOnTheTrailingSide)
{
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    // Set before the card is built, so that the widgets are created under the direction being
    // tested. The direction belongs to the whole application, which is why the old one is put back
    // at the end.
    QGuiApplication::setLayoutDirection(GetParam());
    auto* heading = new QLabel(QStringLiteral("بنود الفاتورة"));
    auto* add = new QPushButton(QStringLiteral("إضافة بند"));
    auto* body = new QLabel(QStringLiteral("#1"));
    // The frame is the ancestor of the heading, the button and the body, as mapTo below requires,
    // so deleting it through the pointer deletes them too.
    std::unique_ptr<QFrame> frame(headedCard(IconName::ReceiptLong, heading, {body}, add));
    frame->resize(600, 200);
    frame->show();

    const int headingX = heading->mapTo(frame.get(), QPoint(0, 0)).x();
    const int addX = add->mapTo(frame.get(), QPoint(0, 0)).x();
    const int headingBottom = heading->mapTo(frame.get(), QPoint(0, heading->height())).y();
    // x grows to the right in both directions, so the trailing side means the smaller x in
    // right-to-left and the larger one in left-to-right.
    if (GetParam() == Qt::RightToLeft)
        EXPECT_LT(addX, headingX);
    else
        EXPECT_GT(addX, headingX);
    EXPECT_GT(body->mapTo(frame.get(), QPoint(0, 0)).y(), headingBottom);
    EXPECT_EQ(heading->property("textStyle").toString(), QStringLiteral("titleMedium"));
    QGuiApplication::setLayoutDirection(before);
}

INSTANTIATE_TEST_SUITE_P(Directions,
                         HeadedCardTest,
                         ::testing::Values(Qt::RightToLeft, Qt::LeftToRight),
                         [](const auto& row) {
                             // Test names may hold letters and digits but no blanks or hyphens,
                             // hence the camel case.
                             return std::string(row.param == Qt::RightToLeft ? "rightToLeft" : "leftToRight");
                         });

} // namespace
} // namespace ledrovo::testing
