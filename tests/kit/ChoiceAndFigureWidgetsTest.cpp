// The kind cards, tinted figure boxes and the texts inside a line edit's border: what they draw and where the
// typed text may go.

#include "gui/theme/AppTheme.h"
#include "kit/FieldAffixes.h"
#include "kit/TintedBox.h"
#include "kit/TypeCard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

// Draws the widget into an image without showing it, since grab() also renders a hidden widget.
// The size is at least 200 by 120, which leaves room for the fixed points the tests sample.
QImage picture(QWidget& widget)
{
    widget.resize(widget.sizeHint().expandedTo(QSize(200, 120)));
    return widget.grab().toImage();
}

// The colour of the border's middle on the leading edge, where nothing else is drawn.
QColor borderColour(const QImage& image)
{
    return image.pixelColor(1, image.height() / 2);
}

TEST(TypeCard, drawsItsColourOnlyWhileSelectedAndReportsClicks)
{
    // A strongly coloured theme entry, so that its hue can be told from the plain ground of an
    // unselected card.
    const QColor purple = AppTheme::current().tertiary;
    TypeCard card(IconName::Build, QStringLiteral("خدمة"), QStringLiteral("خدمة أو عمل مقدم"), purple);
    QSignalSpy clicks(&card, &TypeCard::clicked);

    const QImage unselected = picture(card);
    EXPECT_NE(borderColour(unselected), purple);
    // Sampled at half the width and close to the top, to read the ground and not the texts.
    const QColor ground = unselected.pixelColor(unselected.width() / 2, 6);
    // Saturation runs from 0 to 255, so below 20 is nearly grey.
    EXPECT_LT(ground.hsvSaturation(), 20) << "an unselected card has no tinted ground";

    card.setSelected(true);
    const QImage selected = picture(card);
    // Compared as 8-bit rgb(), because a colour read back from an image has lost the finer
    // precision a QColor can hold.
    EXPECT_EQ(borderColour(selected).rgb(), purple.rgb());
    const QColor tint = selected.pixelColor(selected.width() / 2, 6);
    // The hue must stay while the lightness rises: together they tell a tint of this colour from
    // another colour or from plain white.
    EXPECT_NEAR(tint.hsvHue(), purple.hsvHue(), 10);
    EXPECT_GT(tint.lightness(), purple.lightness() + 60) << "a light tint, not the full colour";

    card.show();
    // The card is already selected here, so a card that toggled itself on a click would fail the
    // last check.
    QTest::mouseClick(&card, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(card.isSelected()) << "the page decides the choice, not the click";
}

struct CardKeyCase
{
    const char* name;
    // Qt::Key_unknown marks a row that presses no key and only types its text.
    Qt::Key key;
    QString text;
    // The card clicked ("" for none) when the middle one of "first", "middle", "last" has the focus.
    QString clicked;
};

class TypeCardKeys : public ::testing::TestWithParam<CardKeyCase>
{
};

// In a right-to-left row ("first" at the right), Space chooses the focused card and an arrow the card standing
// on its side (down and up: the next and the previous in reading order); text typed while a card has the focus
// chooses nothing.
TEST_P(TypeCardKeys, chooseOnlyBySpaceOrArrow)
{
    QWidget row;
    row.setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QHBoxLayout(&row);
    QStringList clicks;
    QList<TypeCard*> cards;
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("middle"), QStringLiteral("last")}) {
        auto* card = new TypeCard(IconName::Build, name, QStringLiteral("-"), AppTheme::current().primary);
        // The name is copied into the lambda because the loop's list is gone by the time a key is
        // pressed; clicks outlives the cards' use and is held by reference.
        QObject::connect(card, &TypeCard::clicked, card, [&clicks, name] { clicks << name; });
        layout->addWidget(card);
        cards << card;
    }
    row.resize(600, 140);
    row.show();
    // A widget gets the keyboard focus only in the active window; without this, setFocus would
    // merely be remembered for later.
    QApplication::setActiveWindow(&row);
    cards[1]->setFocus();
    if (GetParam().key != Qt::Key_unknown)
        QTest::keyClick(cards[1], GetParam().key, Qt::NoModifier);
    // Key by key, as a keyboard types (QTest's keyClicks sends Latin letters only).
    for (const QChar character : GetParam().text)
        QTest::sendKeyEvent(QTest::Click, cards[1], Qt::Key_unknown, QString(character), Qt::NoModifier);
    // The whole list is compared, so a key that chose two cards, or the same card twice, fails as
    // well.
    EXPECT_EQ(clicks, GetParam().clicked.isEmpty() ? QStringList() : QStringList {GetParam().clicked});
}

// With "first" at the right, the right arrow reaches "first" and the left arrow "last", the
// reverse of a left-to-right row. Return is listed with no click, as only Space chooses the
// focused card.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TypeCardKeys,
    ::testing::Values(CardKeyCase {"space", Qt::Key_Space, {}, QStringLiteral("middle")},
                      CardKeyCase {"rightArrowToTheFirst", Qt::Key_Right, {}, QStringLiteral("first")},
                      CardKeyCase {"leftArrowToTheLast", Qt::Key_Left, {}, QStringLiteral("last")},
                      CardKeyCase {"downArrowToTheNext", Qt::Key_Down, {}, QStringLiteral("last")},
                      CardKeyCase {"upArrowToThePrevious", Qt::Key_Up, {}, QStringLiteral("first")},
                      CardKeyCase {"lettersAndDigits", Qt::Key_unknown, QStringLiteral("Consulting2"), {}},
                      CardKeyCase {"arabicLetters", Qt::Key_unknown, QStringLiteral("استشارة"), {}},
                      CardKeyCase {"enter", Qt::Key_Return, {}, {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(TintedBox, paintsALightGroundOfItsColour)
{
    const QColor orange = AppTheme::current().warning.foreground;
    TintedBox box(orange, 0.2);
    box.addWidget(new QLabel(QStringLiteral("المخزون منخفض!")));
    box.resize(200, 60);
    // Four pixels from the top, above the label's text, so the sample is the ground itself.
    const QColor ground = box.grab().toImage().pixelColor(100, 4);
    EXPECT_NEAR(ground.hsvHue(), orange.hsvHue(), 10);
    EXPECT_GT(ground.lightness(), orange.lightness() + 40) << "a light tint, not the full colour";
}

// An empty prefix or suffix means there is none: its side must then keep no margin.
struct AffixCase
{
    const char* name;
    Qt::LayoutDirection direction;
    const char* prefix;
    const char* suffix;
};

class FieldAffixesMargins : public ::testing::TestWithParam<AffixCase>
{
};

TEST_P(FieldAffixesMargins, keepTheTypedTextClearOfThePrefixAndTheSuffix)
{
    QLineEdit edit;
    // The prefix label is found below by a name that starts with this one: priceLineEdit gives
    // priceLineEditPrefixLabel.
    edit.setObjectName(QStringLiteral("priceLineEdit"));
    edit.setLayoutDirection(GetParam().direction);
    auto* affixes = new FieldAffixes(&edit);
    affixes->setPrefix(QString::fromUtf8(GetParam().prefix));
    affixes->setSuffix(QString::fromUtf8(GetParam().suffix));
    const QMargins margins = edit.textMargins();
    // Text margins are given by physical side and do not swap with the direction, so the leading
    // side is left in a left-to-right edit and right in a right-to-left one. In the row with both,
    // "SDG" must widen the right margin and "%" the left.
    const int before = GetParam().direction == Qt::LeftToRight ? margins.left() : margins.right();
    const int after = GetParam().direction == Qt::LeftToRight ? margins.right() : margins.left();
    // Holds both ways: a text needs room, and no text must leave no gap.
    EXPECT_EQ(before > 0, !QString::fromUtf8(GetParam().prefix).isEmpty());
    EXPECT_EQ(after > 0, !QString::fromUtf8(GetParam().suffix).isEmpty());
    auto* prefixLabel = edit.findChild<QLabel*>(QStringLiteral("priceLineEditPrefixLabel"));
    // Fatal, because the next line reads through the pointer. The label exists even when the
    // prefix is empty, and is then hidden.
    ASSERT_NE(prefixLabel, nullptr);
    // isHidden and not isVisible: the edit is never shown, so isVisible would be false in each
    // row.
    EXPECT_EQ(prefixLabel->isHidden(), QString::fromUtf8(GetParam().prefix).isEmpty());
    EXPECT_EQ(edit.text(), QString()) << "the affixes are never part of the text";
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         FieldAffixesMargins,
                         ::testing::Values(AffixCase {"currencyLeftToRight", Qt::LeftToRight, "SDG", ""},
                                           AffixCase {"percentLeftToRight", Qt::LeftToRight, "", "%"},
                                           AffixCase {"bothRightToLeft", Qt::RightToLeft, "SDG", "%"},
                                           AffixCase {"noneAtAll", Qt::LeftToRight, "", ""}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
