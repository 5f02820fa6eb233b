/*
 * Draws one row from labels in a horizontal layout and turns mouse and keyboard input on it into a
 * single clicked signal. The constructor builds the layout first, then fills the icon and subtitle
 * through the setters callers use later. The tile's tone is fixed at construction and picks the
 * icon's colour, while the subtitle is given a tone with each setSubtitle call.
 */
#include "kit/ListTile.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int listTileIconPixels = 24;

// Texts start on the reading side even when they are in Latin script (a version number, an e-mail address):
// a label would otherwise align them by their own direction.
Qt::Alignment startAlignment()
{
    // AlignAbsolute stops Qt from mirroring the side chosen here: in a right-to-left layout a
    // plain AlignRight would end up on the left.
    return (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

} // namespace

ListTile::ListTile(IconName icon, const QString& title, const QString& subtitle, Tone tone, QWidget* parent)
    : QFrame(parent)
    , _tone(tone)
    , _iconLabel(new QLabel(this))
    , _titleLabel(new QLabel(title, this))
    , _subtitleLabel(new QLabel(this))
{
    setProperty("listTile", true);
    if (tone != Tone::Normal)
        setProperty("tone", Tones::name(tone));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    _iconLabel->setFixedSize(listTileIconPixels, listTileIconPixels);
    _titleLabel->setObjectName(QStringLiteral("listTileTitleLabel"));
    _titleLabel->setAlignment(startAlignment());
    _subtitleLabel->setObjectName(QStringLiteral("listTileSubtitleLabel"));
    _subtitleLabel->setProperty("tileRole", QStringLiteral("subtitle"));
    _subtitleLabel->setWordWrap(true);
    _subtitleLabel->setAlignment(startAlignment());

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_titleLabel);
    texts->addWidget(_subtitleLabel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::small);
    row->setSpacing(ThemeData::Spacing::large);
    row->addWidget(_iconLabel);
    row->addLayout(texts, 1);
    Tones::setGround(this, QStringLiteral("listTile"));
    // Once the labels are in the tile: shown or hidden alone, the subtitle would open as a window of its own.
    setIcon(icon);
    setSubtitle(subtitle);
}

QWidget* ListTile::chevron()
{
    return iconLabel(IconName::ChevronForward, 20, AppTheme::current().onSurfaceVariant);
}

QWidget* ListTile::externalLink()
{
    return iconLabel(IconName::OpenInNew, 18, AppTheme::current().onSurfaceVariant);
}

void ListTile::setIcon(IconName icon)
{
    // The colour is drawn into the pixmap, so a later theme change reaches the icon only through
    // another call.
    const ThemeData& theme = AppTheme::current();
    const QColor color = _tone == Tone::Normal ? theme.onSurfaceVariant : theme.tone(_tone).foreground;
    _iconLabel->setPixmap(Icons::icon(icon, IconStyle::Outlined, color).pixmap(listTileIconPixels, listTileIconPixels));
}

void ListTile::setTrailing(QWidget* trailing)
{
    // Deleting the old widget also takes it out of the row, and pointers to it end here. Pass a
    // different widget each time, or nullptr to leave the end empty.
    delete _trailing;
    _trailing = trailing;
    if (trailing) {
        Tones::setGround(trailing, QStringLiteral("listTile"));
        static_cast<QHBoxLayout*>(layout())->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void ListTile::setSubtitle(const QString& subtitle, Tone tone)
{
    _subtitleLabel->setText(subtitle);
    // A hidden label takes no room in the layout, so the title then stands alone.
    _subtitleLabel->setVisible(!subtitle.isEmpty());
    Tones::apply(_subtitleLabel, tone);
}

QString ListTile::title() const
{
    return _titleLabel->text();
}

QString ListTile::subtitle() const
{
    return _subtitleLabel->text();
}

void ListTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // The release must fall inside the tile, so dragging off it cancels the click: on a tile 50
    // pixels high, a release at y = 60 emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ListTile::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    // Other keys go to the base class, which leaves them for the parent; the ones handled above
    // stop at the tile.
    QFrame::keyPressEvent(event);
}

} // namespace ledrovo
