/*
 * Turns a set of theme colours and a text scale into the look of a whole Qt application: a proxy
 * style, a palette, a default font and one application-wide style sheet. apply() stores the theme
 * and the scale before anything else, because completeStyleSheet() reads them back from that
 * shared state instead of taking them as arguments. The sheet is kept as text parts with %NAME%
 * placeholders; joinedParts() picks the parts and filledIn() puts the values in. A start with the
 * first-frame sheet sets just the marked parts and writes no drop-down image, so
 * completeStyleSheet() has to follow before the other rules take effect.
 */
#include "gui/theme/AppTheme.h"

#include "gui/theme/StyleCaches.h"
#include "gui/ui/AppFonts.h"
#include "gui/ui/Icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextOption>
#include <QWidget>

#include <array>

namespace ledrovo
{

namespace AppTheme
{

namespace
{

// Greys that both themes draw on in opposite directions. The scroll bar shows it: the light thumb
// goes from grey400 to the darker grey500 under the pointer, the dark one from grey700 to the
// lighter grey600, so in both the thumb stands out more from its background. A change of one grey
// can therefore move both themes.
const QColor grey300(0xE0, 0xE0, 0xE0);
const QColor grey400(0xBD, 0xBD, 0xBD);
const QColor grey500(0x9E, 0x9E, 0x9E);
const QColor grey600(0x75, 0x75, 0x75);
const QColor grey700(0x61, 0x61, 0x61);

// Holds the theme last given to apply(). It hands out a reference that can be written to, which is
// how apply() replaces the value; outside callers get the const view through current().
ThemeData& currentTheme()
{
    // Built on the first call and starting as light(), so current() has usable colours even before
    // apply() has run.
    static ThemeData theme = light();
    return theme;
}

// The text scale last given to apply(), where 1.0 leaves the sizes as they are. It is kept beside
// the theme so that completeStyleSheet() can rebuild the sheet at the same text size later.
double& currentTextScale()
{
    static double scale = 1.0;
    return scale;
}

// Writes a colour the way a style sheet reads it, with its transparency, which QColor::name()
// would drop. The opacity multiplies the alpha the colour already has instead of replacing it: an
// opaque #1e88e5 at 0.08 becomes "rgba(30, 136, 229, 0.080)", while a colour that carries its own
// alpha is passed with the default 1.0 and keeps it.
QString rgba(const QColor& color, double opacity = 1.0)
{
    // QString::number writes a point as the decimal mark whatever the user's locale; a comma there
    // would read as one more argument of rgba().
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF() * opacity, 'f', 3));
}

// Tooltips of toolbar buttons appear after the pointer rests for 500 ms.
class AppStyle : public QProxyStyle
{
public:
    // The object name apply() gives to the style it installs, and the one it compares with the
    // application's current style before it installs another.
    static constexpr const char* marker = "ledrovoAppStyle";

    using QProxyStyle::polish;

    // Every label shows its text as plain text, tool tips included: a name, a code or a note a user typed is drawn
    // as typed, never read as markup ("<b>…</b>" would show in bold and lose its brackets). A label made for markup
    // says so with setTextFormat(Qt::RichText) and keeps it.
    void polish(QWidget* widget) override
    {
        // The base style does its own polishing first, so the text format and the alignment set
        // below are the last word.
        QProxyStyle::polish(widget);
        auto* label = qobject_cast<QLabel*>(widget);
        // AutoText is the format a QLabel starts with, so it stands for "nobody chose". A label
        // whose format was set to anything else before polishing is left alone; one set to
        // AutoText on purpose cannot be told from an untouched one and becomes plain as well.
        if (label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
        // QTextEdit does not derive from QPlainTextEdit, so rich text fields do not pass this cast
        // and keep the alignment they have.
        if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
            alignToReadingSide(*edit);
    }

    // A multi-line text lines up on the reading side of its field: the toolkit's plain text edit keeps every line
    // at the left whatever the direction, an Arabic note among them. Each line still reads in its own direction.
    static void alignToReadingSide(QPlainTextEdit& edit)
    {
        // This is a copy of the document's option. Changing the copy and setting it back keeps its
        // other settings, such as the wrap mode and the tab stops, as they were.
        QTextOption option = edit.document()->defaultTextOption();
        // The direction is read at the moment of polishing. A field whose direction is changed
        // afterwards keeps its old side until it is polished again.
        const Qt::Alignment side = edit.layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        // Setting the option makes the document lay itself out again, and a widget can be polished
        // many times, for instance when the application's style sheet is replaced. Leaving early
        // spares that work when the side is already right.
        if (option.alignment() == side)
            return;
        option.setAlignment(side);
        edit.document()->setDefaultTextOption(option);
    }

    int
    styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        // The widget is not looked at, so the delay holds for whatever tool tip asks this style
        // for it, not for toolbar buttons alone. The other hints go on to the base style.
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    // A table header's sections are drawn from a store of their own (see StyleCaches.h).
    void drawControl(ControlElement element,
                     const QStyleOption* option,
                     QPainter* painter,
                     const QWidget* widget) const override
    {
        // The cast gives null when the option is null or of another kind. The element has to be
        // tested too, because Qt passes a header option for a header's label as well as for its
        // section, and the label must go on to the base style.
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (element != CE_HeaderSection || header == nullptr || painter == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // Names QProxyStyle::drawControl outright: a plain drawControl() call would come back into
        // this override and go round without end. The option and the painter are parameters, not
        // captures, so the code that calls this decides which section is drawn and onto what.
        const auto drawSection = [this, widget](const QStyleOption& section, QPainter& on) {
            QProxyStyle::drawControl(CE_HeaderSection, &section, &on, widget);
        };
        drawKeptHeaderSection(*header, *painter, drawSection);
    }

    // Text that the style sheet places at the "left" (a drop-down's chosen entry) goes to the reading side of the
    // painter's direction. A widget drawn through a graphics effect (a dialog's shadow) is painted with a painter
    // that runs left to right whatever the widget's direction, which put a right-to-left drop-down's name at the
    // far end under its arrow: there the widget's own direction is taken.
    void drawItemText(QPainter* painter,
                      const QRect& rect,
                      int flags,
                      const QPalette& palette,
                      bool isEnabled,
                      const QString& text,
                      QPalette::ColorRole textRole) const override
    {
        // True when left or right is asked for without AlignAbsolute, which is when the two sides
        // depend on a direction. AlignLeft with AlignVCenter counts; AlignHCenter alone does not,
        // nor does AlignLeft with AlignAbsolute.
        const bool isRelative = (flags & Qt::AlignAbsolute) == 0 && (flags & (Qt::AlignLeft | Qt::AlignRight)) != 0;
        const Qt::LayoutDirection direction = paintedDirection(painter);
        // When the two directions agree the painter swaps left and right itself. When they differ
        // the swap is done here: for a right-to-left widget AlignLeft turns into AlignRight, and
        // visualAlignment() adds AlignAbsolute so that the painter does not turn the result a
        // second time.
        if (isRelative && direction != painter->layoutDirection())
            flags = QStyle::visualAlignment(direction, Qt::Alignment(flags));
        QProxyStyle::drawItemText(painter, rect, flags, palette, isEnabled, text, textRole);
    }

private:
    // The direction of the widget being painted, where the painter tells it; else the painter's own.
    static Qt::LayoutDirection paintedDirection(QPainter* painter)
    {
        // The painter must not be null here; drawItemText() passes its own on without a test.
        QPaintDevice* device = painter->device();
        // A painter can also work on a pixmap, an image or a printer, so the device type is tested
        // before the cast. On those devices there is no widget to ask and the painter's own
        // direction is used.
        if (device && device->devType() == QInternal::Widget)
            return static_cast<QWidget*>(device)->layoutDirection();
        return painter->layoutDirection();
    }
};

// The drop-down mark of a choice box. A style sheet can draw it only from an image file, so the icon set's chevron
// is written once per colour into a folder that lives as long as the program. Empty without a folder.
QString comboArrowFile(const QColor& color)
{
    static QTemporaryDir folder;
    // Without a folder the empty name passes through comboArrowImage() and ends as a false result
    // of completeStyleSheet().
    if (!folder.isValid())
        return {};
    // mid(1) takes the "#" off the colour's name, so #616161 gives "chevron-down-616161.png". The
    // name leaves out the alpha: two colours that differ in nothing but transparency share one
    // file, and the first one drawn stays.
    return folder.filePath(QStringLiteral("chevron-down-%1.png").arg(color.name().mid(1)));
}

// The mark follows the colour of secondary text, which is #616161 in light() and #bdbdbd in
// dark(). Switching between these two themes therefore makes at most two files.
QColor comboArrowColor(const ThemeData& theme)
{
    return theme.onSurfaceVariant;
}

// Writes the mark at comboArrowFile(color) unless it is there; the path, or empty when it could not be written.
QString comboArrowImage(const QColor& color)
{
    const QString path = comboArrowFile(color);
    // A file that is already there is used as it is, so going back to an earlier theme costs no
    // drawing. An edit to the drawing below shows up in the next run, which has a new folder.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // Drawn at 32 by 32 pixels, twice the 16 by 16 the style sheet shows it at, which leaves
    // detail for screens with a higher pixel density. A new pixmap's content is undefined, so it
    // is made transparent before anything is painted.
    QPixmap chevron(32, 32);
    chevron.fill(Qt::transparent);
    QPainter painter(&chevron);
    // Turns the drawing a quarter clockwise about its centre. The steps apply to a point from the
    // last to the first: a tip at (24, 16) moves to (8, 0), turns to (0, 8) and lands at (16, 24),
    // so a chevron pointing right now points down.
    painter.translate(16, 16);
    painter.rotate(90);
    painter.translate(-16, -16);
    // Drawn left to right, whatever the program's direction: turned down it points the same way either side.
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    // This changes the direction of the whole application, not just of this painter. It is put
    // back straight after the one paint call, and nothing that can return early belongs between
    // the two.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    Icons::icon(IconName::ChevronForward, IconStyle::Outlined, color).paint(&painter, QRect(0, 0, 32, 32));
    QGuiApplication::setLayoutDirection(direction);
    // The painter has to let go of the pixmap before it is saved, so that all the drawing has
    // reached it.
    painter.end();
    // A failed write gives an empty path, so that the style sheet does not name a file that was
    // not saved.
    return chevron.save(path, "PNG") ? path : QString();
}

} // namespace

// Sets every colour from scratch, and is also the base that dark() starts from: a value changed
// here reaches the dark theme too unless dark() sets that field itself.
ThemeData light()
{
    ThemeData theme;
    theme.isDark = false;
    theme.primary = QColor(0x1E, 0x88, 0xE5);
    theme.secondary = QColor(0x26, 0xA6, 0x9A);
    theme.tertiary = QColor(0x8E, 0x24, 0xAA);
    theme.error = QColor(0xE5, 0x39, 0x35);
    theme.onPrimary = Qt::white;
    theme.onSecondary = Qt::black;
    theme.onError = Qt::white;
    theme.surface = Qt::white;
    theme.onSurface = QColor(0x42, 0x42, 0x42);
    theme.background = Qt::white;
    theme.onBackground = Qt::black;
    // The three container shades step away from the white surface in order, Lowest being nearest
    // to it and Highest furthest. dark() runs the other way, with Highest as the lightest of the
    // three.
    theme.surfaceContainerLowest = QColor(0xFA, 0xFB, 0xFC);
    theme.surfaceContainerLow = QColor(0xF4, 0xF6, 0xF9);
    theme.surfaceContainerHighest = QColor(0xE9, 0xEE, 0xF4);
    theme.primaryContainer = QColor(0xD3, 0xE6, 0xFA);
    theme.onPrimaryContainer = QColor(0x0B, 0x3D, 0x6B);
    theme.onSurfaceVariant = grey700;
    theme.outlineVariant = grey300;
    theme.appBarBackground = Qt::white;
    theme.appBarForeground = QColor(0x42, 0x42, 0x42);
    theme.inputFill = Qt::white;
    theme.inputEnabledBorder = grey300;
    theme.scrollbarThumb = grey400;
    theme.scrollbarThumbHovered = grey500;
    theme.snackBarBackground = QColor(0x32, 0x32, 0x32);
    theme.snackBarText = Qt::white;
    // The four colours of a tone stand in the order tone() uses for the primary set: the strong
    // colour, the text on it, the pale container, and the text on the container. A swapped pair
    // would still compile and would show as unreadable badges or buttons.
    theme.success = {QColor(0x2E, 0x7D, 0x32), Qt::white, QColor(0xE8, 0xF5, 0xE9), QColor(0x1B, 0x5E, 0x20)};
    theme.warning = {QColor(0xEF, 0x6C, 0x00), Qt::white, QColor(0xFF, 0xF3, 0xE0), QColor(0xB2, 0x4A, 0x00)};
    theme.danger = {QColor(0xD3, 0x2F, 0x2F), Qt::white, QColor(0xFF, 0xEB, 0xEE), QColor(0xB7, 0x1C, 0x1C)};
    // The elevation and the shadow opacity, like the focus and pressed opacities below, have no
    // placeholder in the style sheet. A change to them does not alter the sheet's text.
    theme.cardElevation = 1;
    theme.cardShadowOpacity = 0.1;
    // A share from 0 to 1 that filledIn() lays over the primary colour for the hover tint of
    // outlined, text and app bar buttons.
    theme.hoverOpacity = 0.08;
    theme.focusOpacity = 0.12;
    theme.pressedOpacity = 0.16;
    return theme;
}

// Starts from light() and replaces what differs. Three colours are left as light() sets them:
// primary, secondary and error. A field added to the theme without a line here takes its light
// value in the dark theme.
ThemeData dark()
{
    ThemeData theme = light();
    theme.isDark = true;
    theme.tertiary = QColor(0xCE, 0x93, 0xD8);
    theme.onPrimary = Qt::black;
    theme.onSecondary = Qt::black;
    theme.onError = Qt::black;
    // The dark greys are ordered by depth: background 0x12, lowest container 0x18, surface 0x1E,
    // low container 0x24, highest container 0x33. A card on the surface colour stays visible
    // against the page because of these steps.
    theme.surface = QColor(0x1E, 0x1E, 0x1E);
    theme.onSurface = QColor(0xBD, 0xBD, 0xBD);
    theme.background = QColor(0x12, 0x12, 0x12);
    theme.onBackground = Qt::white;
    theme.surfaceContainerLowest = QColor(0x18, 0x18, 0x18);
    theme.surfaceContainerLow = QColor(0x24, 0x24, 0x24);
    theme.surfaceContainerHighest = QColor(0x33, 0x33, 0x33);
    theme.primaryContainer = QColor(0x0D, 0x3A, 0x66);
    theme.onPrimaryContainer = QColor(0xD3, 0xE6, 0xFA);
    theme.onSurfaceVariant = grey400;
    theme.outlineVariant = QColor(0x42, 0x42, 0x42);
    theme.appBarBackground = QColor(0x1E, 0x1E, 0x1E);
    theme.appBarForeground = QColor(0xBD, 0xBD, 0xBD);
    theme.inputFill = QColor(0x1E, 0x1E, 0x1E);
    theme.inputEnabledBorder = grey700;
    theme.scrollbarThumb = grey700;
    theme.scrollbarThumbHovered = grey600;
    // The snack bar is the reverse of its theme, pale with dark text here and dark with white text
    // in light(). Tool tips use the same pair, and the colour of the snack bar's action is worked
    // out to suit it in filledIn().
    theme.snackBarBackground = QColor(0xE0, 0xE0, 0xE0);
    theme.snackBarText = QColor(0x21, 0x21, 0x21);
    // The strong colours are paler than in light() and carry black text instead of white, while
    // the containers are dark and carry pale text.
    theme.success = {QColor(0x81, 0xC7, 0x84), Qt::black, QColor(0x1B, 0x3A, 0x1E), QColor(0xC8, 0xE6, 0xC9)};
    theme.warning = {QColor(0xFF, 0xB7, 0x4D), Qt::black, QColor(0x3E, 0x2A, 0x10), QColor(0xFF, 0xE0, 0xB2)};
    theme.danger = {QColor(0xEF, 0x9A, 0x9A), Qt::black, QColor(0x3B, 0x14, 0x14), QColor(0xFF, 0xCD, 0xD2)};
    theme.cardElevation = 2;
    theme.cardShadowOpacity = 0.3;
    // With the same primary colour as light(), the hover tint goes from "rgba(30, 136, 229,
    // 0.080)" to "rgba(30, 136, 229, 0.120)", since a faint tint is harder to see on a dark
    // ground.
    theme.hoverOpacity = 0.12;
    theme.focusOpacity = 0.16;
    theme.pressedOpacity = 0.2;
    return theme;
}

// These names have to match, letter for letter, the values in the sheet's QLabel[textStyle="..."]
// rules. "body" has no rule of its own there, so such a label keeps the size that the rule for all
// widgets gives.
QString textStyleName(TextStyle style)
{
    switch (style) {
    case TextStyle::HeadlineLarge:
        return QStringLiteral("headlineLarge");
    case TextStyle::TitleLarge:
        return QStringLiteral("titleLarge");
    case TextStyle::TitleMedium:
        return QStringLiteral("titleMedium");
    case TextStyle::SectionHeader:
        return QStringLiteral("sectionHeader");
    case TextStyle::Body:
        return QStringLiteral("body");
    case TextStyle::BodySmall:
        return QStringLiteral("bodySmall");
    }
    // Reached for a value outside the enumeration. With no default label in the switch, compilers
    // can warn when a new style is added and not handled.
    return QStringLiteral("body");
}

// Tells a dark palette by comparing its window colour with its text colour instead of testing
// against a fixed limit. The palette of dark() gives 18 against 189 and is dark; that of light()
// gives 255 against 66 and is not.
bool isDarkPalette(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // Colours that are invalid or equal tell nothing, and the answer is then "not dark". Two
    // different colours of the same lightness end the same way through the comparison below.
    if (!window.isValid() || !text.isValid() || window == text)
        return false;
    return window.lightness() < text.lightness();
}

// Gives the theme's colours to what is painted from the palette and not from a style sheet rule. A
// setColor() call without a group sets the role for the active, inactive and disabled states at
// once.
QPalette palette(const ThemeData& theme)
{
    QPalette result;
    result.setColor(QPalette::Window, theme.background);
    result.setColor(QPalette::WindowText, theme.onSurface);
    result.setColor(QPalette::Base, theme.surface);
    result.setColor(QPalette::AlternateBase, theme.surfaceContainerLowest);
    result.setColor(QPalette::Text, theme.onSurface);
    result.setColor(QPalette::Button, theme.surface);
    result.setColor(QPalette::ButtonText, theme.onSurface);
    result.setColor(QPalette::Highlight, theme.primary);
    result.setColor(QPalette::HighlightedText, theme.onPrimary);
    // The same two colours as the sheet's QToolTip rule, so a tool tip looks alike whether the
    // palette or the sheet colours it.
    result.setColor(QPalette::ToolTipBase, theme.snackBarBackground);
    result.setColor(QPalette::ToolTipText, theme.snackBarText);
    result.setColor(QPalette::Link, theme.primary);
    result.setColor(QPalette::BrightText, theme.error);
    // Every widget's text, in every state, is the body colour unless a rule of the style sheet gives it another (the
    // controls' disabled looks are rules of their own); a placeholder is the same colour at half strength. The
    // palette carries it to every widget through inheritance: a style sheet rule matching every widget would make
    // each one a palette of its own when it is styled, and an editable drop-down keeps part of that after it goes.
    QColor placeholder = theme.onSurface;
    // Half of the alpha, rounded up: an opaque 255 becomes 128.
    placeholder.setAlpha((placeholder.alpha() + 1) / 2);
    // These three groups are all the states a widget is painted in, so disabled text and disabled
    // placeholders follow the body colour too.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            result.setColor(group, role, theme.onSurface);
        result.setColor(group, QPalette::PlaceholderText, placeholder);
    }
    return result;
}

namespace
{

// The style sheet's rules in their order, with placeholders for the theme's values. The parts marked for the first
// frame are what a window's first frame draws with: the base rules, the snack-bar messenger and the sign-in check's
// page.
struct SheetPart
{
    // joinedParts() keeps a part without this mark out of the first frame's sheet; the full sheet
    // takes marked and unmarked parts alike.
    bool isForFirstFrame;
    // A raw string, which ends at the first closing bracket followed by a quote. A rule that needs
    // those two characters side by side would cut it short.
    QString rules;
};

// The order of the parts, and of the rules in them, is part of their meaning: between rules of
// equal weight the later one wins. QPushButton[tone="danger"] comes after QPushButton:disabled and
// weighs the same, so it would colour a disabled button red; the heavier
// QPushButton[tone]:disabled is there to win it back. A placeholder used here needs an entry in
// filledIn(), or it stays in the sheet as written.
const std::array<SheetPart, 6>& sheetParts()
{
    // Where a focus rule thickens a border, the padding shrinks by as much so that the text does
    // not jump. An input has 1px of border and 10px 16px of padding, and with focus 2px and 9px
    // 15px: 11 and 17 pixels in both cases. Change such a pair of rules together.
    static const std::array<SheetPart, 6> parts {{
        {true, QStringLiteral(R"(
* { font-family: %FONT%; font-size: %BODY%; }
QMainWindow, #ledrovoApp, #routerView, #shellPageHost, QStackedWidget { background: %BACKGROUND%; }
QToolTip { background: %SNACK_BG%; color: %SNACK_TEXT%; border: none; padding: 4px 8px; border-radius: 4px; }
QLabel[textStyle="headlineLarge"] { font-size: %HEADLINE%; font-weight: 700; }
QLabel[textStyle="titleLarge"] { font-size: %TITLE%; font-weight: 700; }
QLabel[textStyle="titleMedium"] { font-size: %TITLE_MEDIUM%; font-weight: 600; }
QLabel[textStyle="sectionHeader"] { font-size: %SECTION%; font-weight: 700; color: %PRIMARY%; }
QLabel[textStyle="bodySmall"] { font-size: %SMALL%; color: %ON_SURFACE_VARIANT%; }
QLabel[textColor="primary"] { color: %PRIMARY%; }
QLabel[textColor="dimmed"] { color: %ON_SURFACE_VARIANT%; }
QLabel[textColor="tertiary"] { color: %TERTIARY%; }
QLabel[monospace="true"] { font-family: "DejaVu Sans Mono", monospace; }
QLabel[tone="success"] { color: %SUCCESS%; }
QLabel[tone="warning"] { color: %WARNING%; }
QLabel[tone="danger"] { color: %DANGER%; }
QLabel[badge="true"] { border-radius: 11px; padding: 0 10px; min-height: 22px; max-height: 22px; font-size: %SMALL%;
    color: %ON_PRIMARY_CONTAINER%; background: %PRIMARY_CONTAINER%; font-weight: 700; }
QLabel[badge="true"][tone="success"] { color: %SUCCESS%; background: %SUCCESS_CONTAINER%; font-weight: 400; }
QLabel[badge="true"][tone="warning"] { color: %ON_WARNING_CONTAINER%; background: %WARNING_CONTAINER%; }
QLabel[badge="true"][tone="danger"] { color: %ON_DANGER_CONTAINER%; background: %DANGER_CONTAINER%; }
)")},
        {false, QStringLiteral(R"(
#appBar { background: %APPBAR_BG%; border-bottom: 1px solid %OUTLINE_VARIANT%; min-height: 56px; max-height: 56px; }
#appBar QLabel[ground="appBar"] { color: %APPBAR_FG%; font-size: %TITLE%; font-weight: 700; }
#appBar QLabel[ground="appBar"][badge="true"] { font-size: %SMALL%; color: %ON_PRIMARY_CONTAINER%; }
#appBar QLabel[ground="appBar"][badge="true"][tone="warning"] { color: %ON_WARNING_CONTAINER%; }
#appBar QLabel[ground="appBar"][badge="true"][tone="danger"] { color: %ON_DANGER_CONTAINER%; }
#appBar QToolButton[ground="appBar"] { background: transparent; border: 2px solid transparent; border-radius: 20px; padding: 6px; }
#appBar QToolButton[ground="appBar"]:hover { background: %PRIMARY_HOVER_TINT%; }
#appBar QToolButton[ground="appBar"]:focus { border-color: %FOCUS%; }
QFrame[pageState="busy"] { background: %BUSY_SCRIM%; }

QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit {
    background: %INPUT_FILL%; border: 1px solid %INPUT_BORDER%; border-radius: 12px; padding: 10px 16px;
    selection-background-color: %PRIMARY%; selection-color: %ON_PRIMARY%;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QDateEdit:focus { border: 2px solid %PRIMARY%; padding: 9px 15px; }
QComboBox QLineEdit, QComboBox QLineEdit:focus { background: transparent; border: none; padding: 0; }
QLineEdit[compact="true"] { padding: 6px 6px; }
QLineEdit[compact="true"]:focus { padding: 5px 5px; }
QLineEdit[error="true"], QPlainTextEdit[error="true"], QComboBox[error="true"] { border: 1px solid %ERROR%; }
QLabel[fieldError="true"] { color: %ERROR%; font-size: %SMALL%; }
QLabel[fieldHint="true"] { color: %ON_SURFACE_VARIANT%; font-size: %SMALL%; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 24px; border: none;
    background: transparent; }
QComboBox::down-arrow { image: url(%COMBO_ARROW%); width: 16px; height: 16px; }
QComboBox { combobox-popup: 0; }
QComboBox QAbstractItemView { background: %SURFACE%; border: 1px solid %OUTLINE_VARIANT%; border-radius: 8px;
    padding: 4px; outline: none;
    selection-background-color: %PRIMARY_CONTAINER%; selection-color: %ON_PRIMARY_CONTAINER%; }
QComboBox QAbstractItemView::item { min-height: 36px; padding: 0 12px; border-radius: 6px; }
QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover {
    background: %PRIMARY_CONTAINER%; color: %ON_PRIMARY_CONTAINER%; }

QPushButton { background: %PRIMARY%; color: %ON_PRIMARY%; border: 2px solid transparent; border-radius: 12px;
    padding: 8px 22px; font-weight: 600; text-align: center; }
QPushButton:hover { background: %PRIMARY_HOVER%; }
QPushButton:pressed { background: %PRIMARY_PRESSED%; }
QPushButton:disabled { background: %DISABLED_BG%; color: %DISABLED_TEXT%; }
QPushButton[variant="outlined"] { background: transparent; color: %PRIMARY%; border: 1px solid %INPUT_BORDER%;
    padding: 9px 23px; }
QPushButton[variant="text"], QPushButton:flat { background: transparent; color: %PRIMARY%; padding: 6px 10px; }
QPushButton[variant="outlined"]:hover, QPushButton[variant="text"]:hover, QPushButton:flat:hover {
    background: %PRIMARY_HOVER_TINT%; }
QPushButton[tone="success"] { background: %SUCCESS%; color: %ON_SUCCESS%; }
QPushButton[tone="warning"] { background: %WARNING%; color: %ON_WARNING%; }
QPushButton[tone="danger"] { background: %DANGER%; color: %ON_DANGER%; }
QPushButton[tone="danger"][variant="outlined"] { background: transparent; color: %DANGER%; border: 1px solid %DANGER%; }
QPushButton[tone="danger"][variant="text"] { background: transparent; color: %DANGER%; }
QPushButton[tone]:disabled { background: %DISABLED_BG%; color: %DISABLED_TEXT%; }
QPushButton:focus { border: 2px solid %FOCUS%; }
QPushButton[variant="outlined"]:focus { border: 2px solid %PRIMARY%; padding: 8px 22px; }
QPushButton[field="true"] { background: %INPUT_FILL%; color: %ON_SURFACE%; border: 1px solid %INPUT_BORDER%;
    border-radius: 12px; padding: 10px 16px; font-weight: 400; text-align: left; }
QPushButton[field="true"]:hover { background: %INPUT_FILL%; border-color: %ON_SURFACE_VARIANT%; }
QPushButton[field="true"]:focus { border: 2px solid %PRIMARY%; padding: 9px 15px; }
QPushButton#logoBoxButton { background: %CONTAINER_LOW%; color: %ON_SURFACE_VARIANT%; border: 1px solid %INPUT_BORDER%;
    border-radius: 12px; padding: 8px; font-weight: 400; }
QPushButton#logoBoxButton:focus { border: 2px solid %PRIMARY%; padding: 7px; }
QPushButton[chip="true"] { background: transparent; color: %ON_SURFACE%; border: 1px solid %INPUT_BORDER%;
    border-radius: 8px; padding: 4px 12px; font-weight: 400; }
QPushButton[chip="true"]:checked { background: %PRIMARY_CONTAINER%; color: %ON_PRIMARY_CONTAINER%;
    border-color: %PRIMARY_CONTAINER%; }

QFrame[card="true"] { background: %SURFACE%; border: 1px solid %OUTLINE_VARIANT%; border-radius: 12px; }
QFrame[card="true"][tone="danger"] { background: %DANGER_CONTAINER%; border-color: %DANGER%; }
QFrame[card="true"][tone="success"] { background: %SUCCESS_CONTAINER%; border-color: %SUCCESS%; }
QFrame[card="true"] QStackedWidget, QFrame[card="true"] QScrollArea, QFrame[card="true"] QScrollArea > QWidget > QWidget {
    background: transparent; border: none; }
QPushButton[sectionItem="true"] { background: transparent; color: %ON_SURFACE_VARIANT%; border-radius: 12px;
    text-align: left; padding: 10px 16px; font-weight: 400; }
QPushButton[sectionItem="true"]:hover { background: %CONTAINER_HIGHEST%; }
QPushButton[sectionItem="true"][selected="true"] { background: %PRIMARY_CONTAINER_HALF%; color: %PRIMARY%;
    font-weight: 700; }
QPushButton[sectionItem="true"][tone="danger"] { color: %DANGER%; }
QPushButton[sectionItem="true"]:focus { border: 2px solid %FOCUS%; padding: 8px 14px; }
QFrame[listTile="true"] { background: transparent; border: 2px solid transparent; border-radius: 8px; }
QFrame[listTile="true"]:hover { background: %PRIMARY_CONTAINER_HALF%; }
QFrame[listTile="true"]:focus { border-color: %FOCUS%; }
QFrame[listTile="true"] QLabel[tileRole="subtitle"] { color: %ON_SURFACE_VARIANT%; font-size: %SMALL%; }
QFrame[listTile="true"][tone="danger"] QLabel[ground="listTile"] { color: %DANGER%; }
QFrame[listTile="true"][tone="danger"] QLabel[tileRole="subtitle"] { color: %DANGER%; }
QFrame[listTile="true"] QLabel[tileRole="subtitle"][tone="success"] { color: %SUCCESS%; }
QFrame[listTile="true"] QLabel[tileRole="subtitle"][tone="warning"] { color: %WARNING%; }
QFrame[listTile="true"] QLabel[tileRole="subtitle"][tone="danger"] { color: %DANGER%; }
QFrame[emptyState="true"] QLabel[ground="emptyState"] { color: %ON_SURFACE_VARIANT%; }

QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }
QScrollBar:vertical:hover { width: 8px; }
QScrollBar:horizontal { height: 6px; background: transparent; margin: 0; }
QScrollBar:horizontal:hover { height: 8px; }
QScrollBar::handle { background: %THUMB%; border-radius: 4px; min-height: 24px; min-width: 24px; }
QScrollBar::handle:hover { background: %THUMB_HOVER%; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

#adaptiveSidebar { background: %CONTAINER_LOW%; border-left: 1px solid %OUTLINE_VARIANT%; }
#adaptiveSidebar[leftToRight="true"] { border-left: none; border-right: 1px solid %OUTLINE_VARIANT%; }
#sidebarScrollArea, #sidebarScrollArea > QWidget, #sidebarScrollArea > QWidget > QWidget { background: transparent; }
#sidebarBrandLabel { color: %PRIMARY%; font-size: %TITLE%; font-weight: 700; }
#sidebarVersionLabel { color: %ON_SURFACE_VARIANT%; font-size: %SMALL%; }
QFrame[divider="true"] { background: %OUTLINE_VARIANT%; border: none; min-height: 1px; max-height: 1px; }
QFrame[verticalDivider="true"] { background: %OUTLINE_VARIANT%; border: none; min-width: 1px; max-width: 1px; }
QPushButton[sidebarItem="true"] { background: transparent; border-radius: 12px; padding: 0; }
QPushButton[sidebarItem="true"]:hover { background: %PRIMARY_CONTAINER_HALF%; }
QPushButton[sidebarItem="true"][selected="true"] { background: %PRIMARY_CONTAINER%; }
#sidebarItemLabel { color: %ON_SURFACE_VARIANT%; font-weight: 400; }
#sidebarItemLabel[selected="true"] { color: %ON_PRIMARY_CONTAINER%; font-weight: 600; }
#navigationRail { background: %SURFACE%; }
#bottomNavigationBar { background: %SURFACE%; border-top: 1px solid %OUTLINE_VARIANT%; }
QToolButton[navigationItem="true"] { background: transparent; color: %ON_SURFACE_VARIANT%; border: none;
    border-radius: 12px; padding: 6px 2px; font-size: %SMALL%; }
QToolButton[navigationItem="true"]:hover { background: %PRIMARY_CONTAINER_HALF%; }
QToolButton[navigationItem="true"][selected="true"] { color: %PRIMARY%; font-weight: 600;
    background: %PRIMARY_CONTAINER_HALF%; }

#desktopToolbarBar { background: %CONTAINER_LOW%; min-height: 48px; max-height: 48px; }
QToolButton#toolbarButton, QToolButton[toolbarButton="true"] { background: transparent; border: none;
    border-radius: 8px; padding: 6px; }
QToolButton[toolbarButton="true"]:hover { background: %PRIMARY_CONTAINER_HALF%; }
QFrame[toolbarSeparator="true"] { background: %OUTLINE_VARIANT%; min-width: 1px; max-width: 1px; min-height: 24px;
    max-height: 24px; }
#desktopStatusBar { background: %CONTAINER_LOW%; border-top: 1px solid %OUTLINE_VARIANT%; min-height: 24px;
    max-height: 24px; }
#desktopStatusBar QLabel[ground="statusBar"] { color: %ON_SURFACE_VARIANT%; font-size: %STATUS%; }


)")},
        {true, QStringLiteral(R"(
#snackBarMessenger { background: %SNACK_BG%; border-radius: 4px; }
#snackBarMessenger QLabel[ground="snackBar"] { color: %SNACK_TEXT%; }
#snackBarMessenger QPushButton[ground="snackBar"] { background: transparent; color: %SNACK_ACTION%; }
#snackBarMessenger[tone="success"] { background: %SUCCESS%; }
#snackBarMessenger[tone="warning"] { background: %WARNING%; }
#snackBarMessenger[tone="danger"] { background: %DANGER%; }
#snackBarMessenger[tone="success"] QLabel[ground="snackBar"],
#snackBarMessenger[tone="success"] QPushButton[ground="snackBar"] { color: %ON_SUCCESS%; }
#snackBarMessenger[tone="warning"] QLabel[ground="snackBar"],
#snackBarMessenger[tone="warning"] QPushButton[ground="snackBar"] { color: %ON_WARNING%; }
#snackBarMessenger[tone="danger"] QLabel[ground="snackBar"],
#snackBarMessenger[tone="danger"] QPushButton[ground="snackBar"] { color: %ON_DANGER%; }
)")},
        {false, QStringLiteral(R"(
QDialog { background: %SURFACE%; }
QDialog QLabel#dialogTitleLabel { font-size: %TITLE%; font-weight: 700; }
#dialogBackdrop { background: rgba(0, 0, 0, 0.32); }
QDialog[overlaid="true"] { background: %SURFACE%; border: 1px solid %OUTLINE_VARIANT%; border-radius: 16px; }
#dialogContentScrollArea, #dialogContent { background: transparent; }
#bottomSheet { background: rgba(0, 0, 0, 0.32); }
#bottomSheetPanel { background: %SURFACE%; border: 1px solid %OUTLINE_VARIANT%; border-bottom: none;
    border-top-left-radius: 28px; border-top-right-radius: 28px; }
#bottomSheetHandle { background: %ON_SURFACE_VARIANT%; border-radius: 2px; }
#splashScreen QLabel#splashBrandLabel { font-size: %HEADLINE%; font-weight: 700; }
)")},
        {true, QStringLiteral(R"(
#authLoadingScreen { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 %PRIMARY%, stop: 1 %PRIMARY_80%); }
#authLoadingScreen QLabel[ground="loadingScreen"] { color: %ON_PRIMARY%; background: transparent; }
#authLoadingScreen QLabel#loadingBrandLabel { font-size: %HEADLINE%; font-weight: 700; }
#authLoadingScreen QLabel[ground="loadingScreen"][dimmed="true"] { color: %ON_PRIMARY_DIMMED%; }
#authLoadingScreen QLabel#loadingTextLabel { font-size: %SMALL%; }
)")},
        {false, QStringLiteral(R"(
QFrame[noticeBox="true"] { background: %PRIMARY_CONTAINER%; border: 1px solid %PRIMARY%; border-radius: 8px; }
QFrame[noticeBox="true"] QLabel[ground="noticeBox"] { color: %ON_PRIMARY_CONTAINER%; background: transparent; border: none; }
QFrame[noticeBox="true"][tone="danger"] { background: %DANGER_CONTAINER%; border-color: %DANGER%; }
QFrame[noticeBox="true"][tone="danger"] QLabel[ground="noticeBox"] { color: %ON_DANGER_CONTAINER%; }
QFrame[noticeBox="true"][tone="warning"] { background: %WARNING_CONTAINER%; border-color: %WARNING%; }
QFrame[noticeBox="true"][tone="warning"] QLabel[ground="noticeBox"] { color: %ON_WARNING_CONTAINER%; }
QFrame[noticeBox="true"][tone="success"] { background: %SUCCESS_CONTAINER%; border-color: %SUCCESS%; }
QFrame[noticeBox="true"][tone="success"] QLabel[ground="noticeBox"] { color: %SUCCESS%; }
)")},
    }};
    return parts;
}

// Works on its own copy of the sheet and replaces each placeholder with a value worked out from
// the theme, the scale or the image path. The two public sheet functions both end here, so the
// first frame and the full sheet agree on every value they share.
QString filledIn(QString sheet, const ThemeData& theme, double textScale, const QString& comboArrowPath)
{
    // Rounds to whole pixels after scaling: a size of 13 at scale 1.25 is 16.25 and becomes
    // "16px". Just font sizes go through here; the heights and paddings written in the rules stay
    // fixed at any scale, so a large scale leaves less room around the text.
    const auto pixels
        = [textScale](double size) { return QString::number(qRound(size * textScale)) + QStringLiteral("px"); };
    // Disabled controls get the text colour at low strength, 12 percent for the ground and 38
    // percent for the text, so they fit both themes without colours of their own. rgba() then
    // writes that alpha out: in light() the text becomes "rgba(66, 66, 66, 0.380)".
    QColor disabledBackground = theme.onSurface;
    disabledBackground.setAlphaF(0.12F);
    QColor disabledText = theme.onSurface;
    disabledText.setAlphaF(0.38F);
    // "Cairo", "Droid Sans Fallback": each family quoted, in the order a character is looked for.
    QStringList quotedFamilies;
    // The quotes are added here because the rule holds a bare %FONT%; a family name with spaces or
    // digits in it needs them.
    for (const QString& name : AppFonts::families())
        quotedFamilies << QLatin1Char('"') + name + QLatin1Char('"');
    const QString fontFamilies = quotedFamilies.join(QStringLiteral(", "));
    // The percent signs at both ends keep short keys out of longer ones: %PRIMARY% is not found
    // inside %PRIMARY_HOVER% or %ON_PRIMARY%. Colours written with name() lose their alpha, so a
    // see-through one has to go through rgba(). lighter(110) and darker(110) multiply and divide
    // the brightness by 1.1, taking the primary's 229 to about 252 for hover and 208 for pressed.
    // The snack bar's action is darkened in the dark theme because the bar is pale there, and
    // lightened in the light one.
    const QList<QPair<QString, QString>> values {
        {QStringLiteral("%FONT%"), fontFamilies},
        {QStringLiteral("%BODY%"), pixels(bodyTextPixels)},
        {QStringLiteral("%SMALL%"), pixels(ThemeData::textPixels(TextStyle::BodySmall))},
        {QStringLiteral("%STATUS%"), pixels(ThemeData::textPixels(TextStyle::BodySmall))},
        {QStringLiteral("%TITLE_MEDIUM%"), pixels(ThemeData::textPixels(TextStyle::TitleMedium))},
        {QStringLiteral("%TITLE%"), pixels(ThemeData::textPixels(TextStyle::TitleLarge))},
        {QStringLiteral("%SECTION%"), pixels(ThemeData::textPixels(TextStyle::SectionHeader))},
        {QStringLiteral("%HEADLINE%"), pixels(ThemeData::textPixels(TextStyle::HeadlineLarge))},
        {QStringLiteral("%SUCCESS_CONTAINER%"), theme.success.container.name()},
        {QStringLiteral("%ON_SUCCESS%"), theme.success.onForeground.name()},
        {QStringLiteral("%SUCCESS%"), theme.success.foreground.name()},
        {QStringLiteral("%WARNING_CONTAINER%"), theme.warning.container.name()},
        {QStringLiteral("%ON_WARNING_CONTAINER%"), theme.warning.onContainer.name()},
        {QStringLiteral("%ON_WARNING%"), theme.warning.onForeground.name()},
        {QStringLiteral("%WARNING%"), theme.warning.foreground.name()},
        {QStringLiteral("%DANGER_CONTAINER%"), theme.danger.container.name()},
        {QStringLiteral("%ON_DANGER_CONTAINER%"), theme.danger.onContainer.name()},
        {QStringLiteral("%ON_DANGER%"), theme.danger.onForeground.name()},
        {QStringLiteral("%DANGER%"), theme.danger.foreground.name()},
        {QStringLiteral("%FOCUS%"),
         theme.isDark ? theme.primaryContainer.lighter(180).name() : theme.onPrimaryContainer.name()},
        {QStringLiteral("%BUSY_SCRIM%"), rgba(theme.surface, 0.6)},
        {QStringLiteral("%COMBO_ARROW%"), comboArrowPath},
        {QStringLiteral("%PRIMARY_HOVER_TINT%"), rgba(theme.primary, theme.hoverOpacity)},
        {QStringLiteral("%PRIMARY_HOVER%"), theme.primary.lighter(110).name()},
        {QStringLiteral("%PRIMARY_PRESSED%"), theme.primary.darker(110).name()},
        {QStringLiteral("%PRIMARY_CONTAINER_HALF%"), rgba(theme.primaryContainer, 0.5)},
        {QStringLiteral("%PRIMARY_CONTAINER%"), theme.primaryContainer.name()},
        {QStringLiteral("%ON_PRIMARY_CONTAINER%"), theme.onPrimaryContainer.name()},
        {QStringLiteral("%PRIMARY%"), theme.primary.name()},
        {QStringLiteral("%TERTIARY%"), theme.tertiary.name()},
        {QStringLiteral("%ON_PRIMARY%"), theme.onPrimary.name()},
        {QStringLiteral("%ERROR%"), theme.error.name()},
        {QStringLiteral("%PRIMARY_80%"), rgba(theme.primary, 0.8)},
        {QStringLiteral("%ON_PRIMARY_DIMMED%"), rgba(theme.onPrimary, 0.7)},
        {QStringLiteral("%SURFACE%"), theme.surface.name()},
        {QStringLiteral("%ON_SURFACE_VARIANT%"), theme.onSurfaceVariant.name()},
        {QStringLiteral("%ON_SURFACE%"), theme.onSurface.name()},
        {QStringLiteral("%BACKGROUND%"), theme.background.name()},
        {QStringLiteral("%CONTAINER_LOWEST%"), theme.surfaceContainerLowest.name()},
        {QStringLiteral("%CONTAINER_LOW%"), theme.surfaceContainerLow.name()},
        {QStringLiteral("%CONTAINER_HIGHEST%"), theme.surfaceContainerHighest.name()},
        {QStringLiteral("%OUTLINE_HALF%"), rgba(theme.outlineVariant, 0.5)},
        {QStringLiteral("%OUTLINE_VARIANT%"), theme.outlineVariant.name()},
        {QStringLiteral("%APPBAR_BG%"), theme.appBarBackground.name()},
        {QStringLiteral("%APPBAR_FG%"), theme.appBarForeground.name()},
        {QStringLiteral("%INPUT_FILL%"), theme.inputFill.name()},
        {QStringLiteral("%INPUT_BORDER%"), theme.inputEnabledBorder.name()},
        {QStringLiteral("%THUMB_HOVER%"), theme.scrollbarThumbHovered.name()},
        {QStringLiteral("%THUMB%"), theme.scrollbarThumb.name()},
        {QStringLiteral("%SNACK_BG%"), theme.snackBarBackground.name()},
        {QStringLiteral("%SNACK_TEXT%"), theme.snackBarText.name()},
        {QStringLiteral("%SNACK_ACTION%"),
         theme.isDark ? theme.primary.darker(130).name() : theme.primary.lighter(140).name()},
        {QStringLiteral("%DISABLED_BG%"), rgba(disabledBackground)},
        {QStringLiteral("%DISABLED_TEXT%"), rgba(disabledText)},
    };
    // Replaces all places where a key stands, one key after another over text that is already
    // partly filled in. A value must therefore not contain a key that comes later in the list, or
    // that piece of it would be replaced too.
    for (const auto& [key, value] : values)
        sheet.replace(key, value);
    return sheet;
}

// The parts asked for, joined in their order.
QString joinedParts(bool isFirstFrameOnly)
{
    // With true this gives the first, third and fifth part, with false all six. Since the order is
    // the same in both, rules that are in both sheets override each other in the same way.
    QString sheet;
    for (const SheetPart& part : sheetParts()) {
        if (part.isForFirstFrame || !isFirstFrameOnly)
            sheet += part.rules;
    }
    return sheet;
}

} // namespace

QString styleSheet(const ThemeData& theme, double textScale, const QString& comboArrowPath)
{
    // The image path goes into the drop-down rule's url() as it is given; this function neither
    // makes the file nor looks for it.
    return filledIn(joinedParts(false), theme, textScale, comboArrowPath);
}

QString firstFrameStyleSheet(const ThemeData& theme, double textScale)
{
    // No image path is needed because %COMBO_ARROW% stands in a part that is not marked for the
    // first frame. Moving the drop-down rule into a marked part would leave its url() empty here.
    return filledIn(joinedParts(true), theme, textScale, {});
}

// Can be called again to switch the theme or the text size while the program runs. The palette and
// the font are set in full in both cases; the last argument decides just how much of the style
// sheet comes with them.
void apply(QApplication& application, const ThemeData& theme, double textScale, Sheet sheet)
{
    // Stored before the rest because completeStyleSheet() reads both values from here. Passing
    // current() as the theme, to change the scale alone, works: the value is then assigned to
    // itself.
    currentTheme() = theme;
    currentTextScale() = textScale;
    if (application.style()->objectName() != QLatin1String(AppStyle::marker)) {
        // setStyle() hands the style over to the application, which deletes it, so it must not be
        // deleted here or placed on the stack.
        auto* style = new AppStyle;
        style->setObjectName(QLatin1String(AppStyle::marker));
        application.setStyle(style);
        keepStyleCachesBounded(application);
    }
    // Has to come after setStyle(), since Qt puts the palette back to its initial colours when the
    // application's style changes.
    application.setPalette(palette(theme));
    QFont font;
    font.setFamilies(AppFonts::families());
    // The same product and rounding as %BODY% in the sheet, so text measured with the
    // application's font has the size that the sheet draws it at.
    font.setPixelSize(qRound(bodyTextPixels * textScale));
    application.setFont(font);
    // The short sheet skips drawing and saving the drop-down mark and gives Qt fewer rules to read
    // before the first window shows. The other branch does not pass on whether the mark could be
    // made; a caller who wants to know calls completeStyleSheet() itself.
    if (sheet == Sheet::firstFrame)
        application.setStyleSheet(firstFrameStyleSheet(theme, textScale));
    else
        completeStyleSheet(application);
}

// Builds the full sheet for the stored theme and scale, so apply() belongs before it; otherwise it
// uses light() at scale 1.0. The result tells whether the drop-down mark has a file.
bool completeStyleSheet(QApplication& application)
{
    const QString arrowPath = comboArrowImage(comboArrowColor(current()));
    // Replaces the application's sheet as a whole, which is why the full text includes the
    // first-frame parts again. It is set even without an arrow path, so the remaining rules do not
    // depend on the temporary folder.
    application.setStyleSheet(styleSheet(current(), currentTextScale(), arrowPath));
    return !arrowPath.isEmpty();
}

// The reference stays valid while the program runs, but the next apply() changes the colours
// behind it. Code that compares the old theme with the new one has to take a copy first.
const ThemeData& current()
{
    return currentTheme();
}

} // namespace AppTheme

// Gives the four colours that belong together for a tone, as a copy. Normal has no stored group
// and is put together from the primary colours, so it follows them: in light() that is #1e88e5
// with white on it, and #d3e6fa with #0b3d6b on it.
ToneColors ThemeData::tone(Tone tone) const
{
    switch (tone) {
    case Tone::Normal:
        return {primary, onPrimary, primaryContainer, onPrimaryContainer};
    case Tone::Success:
        return success;
    case Tone::Warning:
        return warning;
    case Tone::Danger:
        return danger;
    }
    // A value outside the enumeration gets the same colours as Normal. The two lists have to be
    // changed together.
    return {primary, onPrimary, primaryContainer, onPrimaryContainer};
}

} // namespace ledrovo
