/*
 * Supplies the style sheet, small label factories and the clickable row for settings lists. The
 * look is driven by dynamic properties: the factories set "role", setTone() sets "tone", and the
 * selectors in styleSheet() match on them, so these widgets get their colours only beneath a
 * widget that carries the sheet. SettingsTile lays out icon, texts and an optional trailing
 * widget, and reports mouse and keyboard activation through the one signal clicked().
 */
#include "presentation/screens/settings/SettingsWidgets.h"

#include "platform/ui/SnackBarMessenger.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace SettingsWidgets
{

QString styleSheet()
{
    // The palette(...) entries are left for Qt to resolve from the widget's palette, while the
    // %NAME% tokens stand for fixed colours and are filled in below. A token used here needs a row
    // in that list, or it stays in the sheet as invalid text.
    QString sheet = QStringLiteral(R"(
SettingsTile { background: transparent; border-radius: 8px; }
SettingsTile:hover { background: palette(midlight); }
SettingsTile QLabel#settingsTileSubtitle { color: palette(placeholder-text); font-size: 12px; }
SettingsTile[tone="danger"] QLabel, QLabel[tone="danger"] { color: %RED%; }
SettingsTile[tone="error"] QLabel, QLabel[tone="error"] { color: %RED700%; }
SettingsTile[tone="dangerLight"] QLabel { color: %RED400%; }
QLabel[tone="success"] { color: %GREEN%; }
QLabel[tone="warning"] { color: %ORANGE%; }
QLabel[tone="muted"] { color: %GREY%; }
QPushButton[sidebarItem="true"] { color: palette(placeholder-text); font-weight: 400; }
QPushButton[sidebarItem="true"][selected="true"] { color: palette(highlight); font-weight: 700; }
QPushButton#accountSidebarItem { color: %RED400%; }
QLabel[role="sectionHeader"] { color: palette(highlight); font-weight: 700; font-size: 13px; }
QLabel[role="headline"] { font-size: 22px; font-weight: 700; }
QLabel[role="badge"] { color: %GREEN%; background: %LIGHT_GREEN%; border-radius: 10px; padding: 2px 10px; font-size: 12px; }
QLabel[role="dangerHeading"] { color: %RED700%; font-weight: 700; }
QLabel[role="warningText"] { color: %RED%; font-size: 12px; }
QFrame[role="dangerCard"] { background: %LIGHT_RED%; border: 1px solid %RED400%; border-radius: 12px; }
QPushButton[tone="danger"] { background: %RED%; color: white; border: none; border-radius: 20px; padding: 8px 16px; }
QPushButton[tone="error"] { background: %RED700%; color: white; border: none; border-radius: 20px; padding: 8px 16px; }
QPushButton[tone="danger"]:disabled, QPushButton[tone="error"]:disabled { background: %GREY%; color: white; }
QPushButton[tone="dangerOutlined"] { background: transparent; color: %RED%; border: 1px solid %RED%; border-radius: 20px; padding: 6px 14px; }
QPushButton#logoBoxButton { background: %LIGHT_GREY%; border: 1px solid %GREY_BORDER%; border-radius: 12px; color: %GREY%; }
)");
    const QList<QPair<QString, QColor>> values {
        {QStringLiteral("%RED700%"), Colors::red700},
        {QStringLiteral("%RED400%"), Colors::red400},
        {QStringLiteral("%RED%"), Colors::red},
        {QStringLiteral("%LIGHT_RED%"), Colors::lightRed},
        {QStringLiteral("%LIGHT_GREEN%"), Colors::lightGreen},
        {QStringLiteral("%GREEN%"), Colors::green},
        {QStringLiteral("%ORANGE%"), Colors::orange},
        {QStringLiteral("%GREY_BORDER%"), Colors::greyBorder},
        {QStringLiteral("%LIGHT_GREY%"), Colors::lightGrey},
        {QStringLiteral("%GREY%"), Colors::grey},
    };
    // Each pass replaces every occurrence of a token with its #rrggbb form, %RED% becoming
    // #f44336. The order of the rows does not matter: the percent signs on both ends keep %RED%
    // from matching inside %RED700% or %LIGHT_RED%.
    for (const auto& [key, colour] : values)
        sheet.replace(key, colour.name());
    return sheet;
}

void showSnack(const QWidget* anchor, const QString& text, SnackTone tone)
{
    // Any tone other than success or failure falls through to the neutral one.
    const Tone messageTone = tone == SnackTone::success ? Tone::Success
        : tone == SnackTone::failure                    ? Tone::Danger
                                                        : Tone::Normal;
    SnackBarMessenger::of(anchor)->showMessage(text, messageTone);
}

QLabel* sectionHeader(const QString& text)
{
    auto* label = new QLabel(text);
    label->setProperty("role", QStringLiteral("sectionHeader"));
    // The 16 pixels at the sides equal the margins of SettingsTile, so a header lines up with the
    // icons of the rows below it.
    label->setContentsMargins(16, 16, 16, 4);
    return label;
}

QLabel* headline(const QString& text)
{
    auto* label = new QLabel(text);
    label->setProperty("role", QStringLiteral("headline"));
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setProperty("divider", true);
    line->setFrameShape(QFrame::HLine);
    return line;
}

QLabel* iconLabel(const QIcon& icon, int sizePixels)
{
    auto* label = new QLabel;
    // The icon is rendered once, here. The label keeps the resulting picture, so a later change of
    // palette does not recolour it.
    label->setPixmap(icon.pixmap(sizePixels, sizePixels));
    // QIcon may return a pixmap smaller than asked for; the fixed size keeps the texts of
    // neighbouring rows aligned all the same.
    label->setFixedSize(sizePixels, sizePixels);
    return label;
}

void setTone(QWidget* widget, const QString& tone)
{
    widget->setProperty("tone", tone);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so without this
    // round the widget would keep its old colours.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // Descendants need the same, since rules such as SettingsTile[tone="danger"] QLabel colour a
    // label by the property of its ancestor. findChildren() searches at every depth.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
}

} // namespace SettingsWidgets

SettingsTile::SettingsTile(const QIcon& icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QFrame(parent)
    , _iconLabel(SettingsWidgets::iconLabel(icon, 24))
    , _titleLabel(new QLabel(title))
    , _subtitleLabel(new QLabel(subtitle))
{
    setCursor(Qt::PointingHandCursor);
    // Lets the row take focus by Tab as well as by click, without which keyPressEvent() would not
    // be reached.
    setFocusPolicy(Qt::StrongFocus);
    _titleLabel->setObjectName(QStringLiteral("settingsTileTitle"));
    _subtitleLabel->setObjectName(QStringLiteral("settingsTileSubtitle"));
    _subtitleLabel->setVisible(!subtitle.isEmpty());
    _subtitleLabel->setWordWrap(true);
    // Leading, also for texts in Latin script (a version number), so that every row lines up.
    _titleLabel->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    _subtitleLabel->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_titleLabel);
    texts->addWidget(_subtitleLabel);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    row->addWidget(_iconLabel);
    // The stretch of 1 gives the texts all the spare width, which pushes a trailing widget added
    // later to the far edge.
    row->addLayout(texts, 1);
}

// Replaces the trailing widget, or removes it when given nullptr. The previous one is scheduled
// for deletion, so pass a different widget each time. Deleting later lets the old widget finish
// handling an event of its own that led to this call.
void SettingsTile::setTrailing(QWidget* trailing)
{
    if (_trailing)
        _trailing->deleteLater();
    _trailing = trailing;
    // The cast relies on the constructor having installed a QHBoxLayout. The layout makes the tile
    // the parent of the widget.
    if (trailing)
        static_cast<QHBoxLayout*>(layout())->addWidget(trailing);
}

void SettingsTile::setSubtitle(const QString& subtitle)
{
    _subtitleLabel->setText(subtitle);
    // A hidden label takes no room in the layout, so a title without a subtitle is centred in the
    // row.
    _subtitleLabel->setVisible(!subtitle.isEmpty());
}

QString SettingsTile::title() const
{
    return _titleLabel->text();
}

QString SettingsTile::subtitle() const
{
    return _subtitleLabel->text();
}

void SettingsTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Counts as a click only if the button is released over the tile, so a press can be cancelled
    // by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void SettingsTile::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        // Returning without the base class leaves the event accepted; QWidget's handler would
        // ignore it and pass the key on to the parent.
        return;
    }
    QFrame::keyPressEvent(event);
}
