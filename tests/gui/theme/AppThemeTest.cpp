#include "gui/theme/AppTheme.h"

#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitWidgets.h"
#include "support/PictureChecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <utility>

using namespace ledrovo;

namespace
{

// Cases run under the light or the dark theme, as their row says; the light one is put back after each.
template <typename Case>
class ThemedCases : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        AppTheme::apply(*qApp, this->GetParam().isDark ? AppTheme::dark() : AppTheme::light(), 1.0);
    }
    void TearDown() override
    {
        qApp->setStyleSheet({});
        AppTheme::apply(*qApp, AppTheme::light(), 1.0);
        qApp->setStyleSheet({});
    }
};

struct ToneCase
{
    const char* name;
    bool isDark;
    Tone tone;
};

class ThemeTones : public ThemedCases<ToneCase>
{
};

// Widgets take a tone's colour from the one style sheet; no screen writes a colour of its own.
TEST_P(ThemeTones, labelsButtonsAndTheMessengerTakeTheTonesColours)
{
    const ThemeData& theme = AppTheme::current();
    const ToneColors colors = theme.tone(GetParam().tone);

    QLabel label(QStringLiteral("نشط"));
    Tones::apply(&label, GetParam().tone);
    label.ensurePolished();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), colors.foreground);

    // A label already styled takes the tone at once.
    QLabel styled(QStringLiteral("نشط"));
    styled.ensurePolished();
    Tones::apply(&styled, GetParam().tone);
    EXPECT_EQ(styled.palette().color(QPalette::WindowText), colors.foreground);

    QPushButton button(QStringLiteral("حذف"));
    Tones::apply(&button, GetParam().tone);
    button.ensurePolished();
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), colors.onForeground);

    QWidget window;
    auto* messenger = new SnackBarMessenger(&window);
    messenger->showMessage(QStringLiteral("تم"), GetParam().tone);
    EXPECT_EQ(messenger->property("tone").toString(), Tones::name(GetParam().tone));
    // A plain message after a coloured one is plain again.
    messenger->showMessage(QStringLiteral("عادي"));
    EXPECT_EQ(messenger->property("tone").toString(), QStringLiteral("normal"));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ThemeTones,
                         ::testing::Values(ToneCase {"lightSuccess", false, Tone::Success},
                                           ToneCase {"lightWarning", false, Tone::Warning},
                                           ToneCase {"lightDanger", false, Tone::Danger},
                                           ToneCase {"darkSuccess", true, Tone::Success},
                                           ToneCase {"darkWarning", true, Tone::Warning},
                                           ToneCase {"darkDanger", true, Tone::Danger}),
                         [](const auto& row) { return std::string(row.param.name); });

// A widget that no rule of the style sheet colours.
struct PlainWidgetCase
{
    const char* name;
    bool isDark;
    std::function<QWidget*(QWidget* parent)> make;
};

class ThemeBodyColour : public ThemedCases<PlainWidgetCase>
{
};

// Such a widget writes in the body colour whether it is enabled or not, with placeholders at half its strength, and
// takes it from the palette it inherits: the style sheet makes it no palette of its own (a rule that gave every
// widget its colour did, on every widget made, and an editable drop-down kept part of it after it went).
TEST_P(ThemeBodyColour, aWidgetNoRuleColoursWritesInTheBodyColourItInherits)
{
    const ThemeData& theme = AppTheme::current();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QWidget* widget = GetParam().make(&window);
    column->addWidget(widget);
    window.show();
    widget->ensurePolished();

    EXPECT_FALSE(widget->testAttribute(Qt::WA_SetPalette)) << "a palette of its own";
    QColor placeholder = theme.onSurface;
    placeholder.setAlpha(128);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QPalette palette = widget->palette();
        EXPECT_EQ(palette.color(group, QPalette::WindowText), theme.onSurface) << int(group);
        EXPECT_EQ(palette.color(group, QPalette::Text), theme.onSurface) << int(group);
        EXPECT_EQ(palette.color(group, QPalette::ButtonText), theme.onSurface) << int(group);
        EXPECT_EQ(palette.color(group, QPalette::PlaceholderText), placeholder) << int(group);
    }
    widget->setEnabled(false);
    EXPECT_EQ(widget->palette().color(QPalette::WindowText), theme.onSurface) << "disabled";
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ThemeBodyColour,
    ::testing::Values(
        PlainWidgetCase {"lightFrame", false, [](QWidget* parent) { return new QFrame(parent); }},
        PlainWidgetCase {"lightLabel", false, [](QWidget* parent) { return new QLabel(QStringLiteral("نص"), parent); }},
        PlainWidgetCase {"darkLabel", true, [](QWidget* parent) { return new QLabel(QStringLiteral("نص"), parent); }},
        PlainWidgetCase {
            "lightCheckBox", false, [](QWidget* parent) { return new QCheckBox(QStringLiteral("نعم"), parent); }},
        PlainWidgetCase {"darkToolButton", true, [](QWidget* parent) { return new QToolButton(parent); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AppThemeTest, everyToneIsTellableFromTheOthersAndFromItsGroundInBothThemes)
{
    for (const ThemeData& theme : {AppTheme::light(), AppTheme::dark()}) {
        const QList<Tone> tones {Tone::Normal, Tone::Success, Tone::Warning, Tone::Danger};
        for (const Tone tone : tones) {
            const ToneColors colors = theme.tone(tone);
            EXPECT_NE(colors.foreground, colors.onForeground) << Tones::name(tone).toStdString();
            EXPECT_NE(colors.container, colors.onContainer) << Tones::name(tone).toStdString();
            for (const Tone other : tones) {
                if (other != tone) {
                    EXPECT_NE(colors.foreground, theme.tone(other).foreground);
                }
            }
        }
    }
}

// A pill: as high as one line of small text, with the radius of half its height, whatever the row does.
TEST(AppThemeTest, aBadgeKeepsItsPillHeightInATallRow)
{
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    QLabel* badge = ledrovo::badge(QStringLiteral("نشط"), Tone::Success);
    layout->addWidget(badge);
    row.resize(300, 120);
    row.show();
    QApplication::processEvents();
    EXPECT_EQ(badge->height(), 22);
    EXPECT_GT(badge->width(), badge->height());
    qApp->setStyleSheet({});
}

// A drop-down opens as a list below its field with every entry of a short list in sight, also when nothing is
// chosen yet (the style's own popup covered the field and cut the fifth account type behind a scroll arrow).
TEST(AppThemeTest, aDropDownListsAShortListWholeBelowItsField)
{
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* comboBox = new QComboBox;
    for (const char* name : {"الأصول", "الخصوم", "حقوق الملكية", "الإيرادات", "المصروفات"})
        comboBox->addItem(QString::fromUtf8(name));
    comboBox->setCurrentIndex(-1);
    column->addWidget(comboBox);
    column->addStretch();
    window.resize(600, 700);
    window.show();
    QApplication::processEvents();

    comboBox->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = comboBox->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    const QRect lastRow = list->visualRect(comboBox->model()->index(4, 0));
    EXPECT_LE(lastRow.bottom(), list->viewport()->height());
    EXPECT_GE(lastRow.height(), 30);
    EXPECT_GE(list->window()->mapToGlobal(QPoint(0, 0)).y(),
              comboBox->mapToGlobal(QPoint(0, comboBox->height())).y() - 1);
    comboBox->hidePopup();
    qApp->setStyleSheet({});
}

// A right-to-left drop-down whose entry has an icon shows the name beside the icon, at the reading side, not
// under the arrow at the far end (where a Latin "Main" showed as "n").
TEST(AppThemeTest, aRightToLeftDropDownShowsTheNameBesideItsIcon)
{
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Inside a dialog's surface, which is drawn through a shadow effect.
    QWidget window;
    auto* surface = new QWidget;
    surface->setGraphicsEffect(new QGraphicsDropShadowEffect(surface));
    (new QVBoxLayout(&window))->addWidget(surface);
    auto* column = new QVBoxLayout(surface);
    auto* comboBox = new QComboBox;
    comboBox->addItem(Icons::icon(IconName::Star), QStringLiteral("Main"));
    column->addWidget(comboBox);
    window.resize(420, 120);
    window.show();
    QApplication::processEvents();

    // The inked columns of the face between its rounded ends, the icon's own columns at the reading end left out.
    const QImage face = window.grab(QRect(comboBox->mapTo(&window, QPoint(0, 0)), comboBox->size())).toImage();
    const QColor ground = face.pixelColor(face.width() / 2, 4);
    QList<int> inked;
    for (int x = 12; x < face.width() - 48; ++x) {
        for (int y = face.height() / 4; y < face.height() * 3 / 4; ++y) {
            const QColor pixel = face.pixelColor(x, y);
            if (std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green())
                    + std::abs(pixel.blue() - ground.blue())
                > 120) {
                inked << x;
                break;
            }
        }
    }
    ASSERT_FALSE(inked.isEmpty());
    // Only the arrow at the far (left) end, then the name in the right half beside the icon.
    const auto pastTheArrow = std::find_if(inked.cbegin(), inked.cend(), [](int x) { return x > 60; });
    ASSERT_NE(pastTheArrow, inked.cend()) << "no name beside the icon";
    EXPECT_GT(*pastTheArrow, face.width() / 2) << "the name starts at x = " << *pastTheArrow;
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    qApp->setStyleSheet({});
}

// The first and last columns of the picture, `margin` in from its sides, that differ from `ground` between the rows
// `top` and `bottom`; -1 for none.
std::pair<int, int> inkedColumns(const QImage& face, const QColor& ground, int top, int bottom, int margin)
{
    int first = -1;
    int last = -1;
    for (int x = margin; x < face.width() - margin; ++x) {
        for (int y = top; y < bottom; ++y) {
            const QColor pixel = face.pixelColor(x, y);
            if (std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green())
                    + std::abs(pixel.blue() - ground.blue())
                > 120) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// A drop-down one types into (a record picker) shows its text whole: the field inside it takes none of the
// drop-down's own border and padding a second time (which pushed the text down until only its lower half showed).
TEST(AppThemeTest, aDropDownOneTypesIntoShowsItsTextWhole)
{
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* comboBox = new QComboBox;
    comboBox->setLineEdit(new QLineEdit);
    comboBox->lineEdit()->setText(QStringLiteral("-- اختر --"));
    column->addWidget(comboBox);
    column->addStretch();
    window.resize(600, 200);
    window.show();
    QApplication::processEvents();

    testsupport::expectDropDownTextsWhole(&window, "a drop-down one types into");
    qApp->setStyleSheet({});
}

struct ReadingSideCase
{
    const char* name;
    Qt::LayoutDirection direction;
    const char* text;
    bool isAtTheRight;
};

void PrintTo(const ReadingSideCase& c, std::ostream* out)
{
    *out << c.name;
}

class MultiLineTexts : public ::testing::TestWithParam<ReadingSideCase>
{
};

// A multi-line text (a product's description, a message to share) lines up on its field's reading side.
TEST_P(MultiLineTexts, lineUpOnTheirFieldsReadingSide)
{
    const ReadingSideCase& row = GetParam();
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QWidget window;
    auto* edit = new QPlainTextEdit(QString::fromUtf8(row.text));
    edit->setLayoutDirection(row.direction);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.resize(500, 160);
    window.show();
    QApplication::processEvents();

    const QImage page = edit->viewport()->grab().toImage();
    const QColor ground = page.pixelColor(page.width() / 2, page.height() - 4);
    const auto [first, last] = inkedColumns(page, ground, 0, edit->fontMetrics().lineSpacing() + 8, 0);
    ASSERT_GE(first, 0) << "no text drawn";
    const int middle = page.width() / 2;
    if (row.isAtTheRight)
        EXPECT_GT(first, middle) << "the text runs from x = " << first << " to " << last;
    else
        EXPECT_LT(last, middle) << "the text runs from x = " << first << " to " << last;
    qApp->setStyleSheet({});
}

INSTANTIATE_TEST_SUITE_P(
    Texts,
    MultiLineTexts,
    ::testing::Values(ReadingSideCase {"arabicInARightToLeftField", Qt::RightToLeft, "وصف عربي للمنتج", true},
                      ReadingSideCase {"mixedInARightToLeftField", Qt::RightToLeft, "العميل: Mohamed Ahmed", true},
                      ReadingSideCase {"latinInALeftToRightField", Qt::LeftToRight, "Sugar 1kg", false}),
    [](const auto& row) { return std::string(row.param.name); });

// A wide right-to-left button keeps its icon and its text together in the middle.
TEST(AppThemeTest, aWideRightToLeftButtonCentresItsIconAndTextTogether)
{
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QPushButton button(Icons::icon(IconName::Check), QStringLiteral("تم الدفع"));
    button.resize(600, 48);
    button.show();
    QApplication::processEvents();
    const QImage face = button.grab().toImage();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    // The border left out; the ground sampled inside the padding, across the middle band.
    const auto [first, last]
        = inkedColumns(face, face.pixelColor(6, face.height() / 2), face.height() / 4, face.height() * 3 / 4, 4);
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2, face.width() / 2, 8) << first << " to " << last;
    EXPECT_LT(last - first, face.width() / 3);

    qApp->setStyleSheet({});
}

} // namespace

// Under the theme every label reads its text as plain text, so text a user typed shows as typed: the markup's
// brackets stay and nothing turns bold. A label made for markup keeps the format it asked for.
struct LabelFormatCase
{
    const char* name;
    std::optional<Qt::TextFormat> asked;
    Qt::TextFormat shown;
};

class LabelFormats : public ::testing::TestWithParam<LabelFormatCase>
{
protected:
    void SetUp() override { AppTheme::apply(*qApp, AppTheme::light(), 1.0); }
    void TearDown() override { qApp->setStyleSheet({}); }
};

TEST_P(LabelFormats, showUserTextAsTyped)
{
    const QString typed = QStringLiteral("<b>html</b> & <i>TAX</i>");
    QWidget window;
    auto* label = new QLabel(typed);
    if (GetParam().asked)
        label->setTextFormat(*GetParam().asked);
    (new QVBoxLayout(&window))->addWidget(label);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(label->textFormat(), GetParam().shown);
    EXPECT_EQ(label->text(), typed);
    // Text given after the label is on screen is read the same way.
    label->setText(typed + QStringLiteral("<br>"));
    EXPECT_EQ(label->textFormat(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         LabelFormats,
                         ::testing::Values(LabelFormatCase {"unspecified", std::nullopt, Qt::PlainText},
                                           LabelFormatCase {"automatic", Qt::AutoText, Qt::PlainText},
                                           LabelFormatCase {"askedForMarkup", Qt::RichText, Qt::RichText}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A tool tip (a table cell's, a button's) is a label too: the name in it shows with its brackets.
TEST(AppThemeTest, aToolTipShowsUserTextAsTyped)
{
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QWidget window;
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    const QString typed = QStringLiteral("<b>html</b>");
    QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), typed, &window);
    QApplication::processEvents();
    auto* tip = window.findChild<QLabel*>(QStringLiteral("qtooltip_label"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), typed);
    QToolTip::hideText();
    qApp->setStyleSheet({});
}
