/*
 * Lays out the title in one horizontal row between two empty balance widgets and keeps it centred
 * by measuring what stands on either side. Actions are appended at the end of the row and the back
 * button goes in at index 0, so a widget's place relative to the title decides which side it
 * counts for. Layout requests and show events trigger the measuring, so callers that add or hide
 * widgets need not ask for it.
 */
#include "kit/AppBar.h"

#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace ledrovo
{

AppBar::AppBar(const QString& title, QWidget* parent)
    : QFrame(parent)
    , _titleLabel(new QLabel(title, this))
    , _leadingBalance(new QWidget(this))
    , _trailingBalance(new QWidget(this))
{
    setObjectName(QStringLiteral("appBar"));
    _titleLabel->setObjectName(QStringLiteral("appBarTitleLabel"));
    _titleLabel->setAlignment(Qt::AlignCenter);
    Tones::setGround(_titleLabel, QStringLiteral("appBar"));
    _leadingBalance->setFixedWidth(0);
    _trailingBalance->setFixedWidth(0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    row->addWidget(_leadingBalance);
    row->addWidget(_titleLabel, 1);
    row->addWidget(_trailingBalance);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(heightPixels);
}

QString AppBar::title() const
{
    return _titleLabel->text();
}

void AppBar::setTitle(const QString& title)
{
    _titleLabel->setText(title);
}

void AppBar::addAction(QWidget* action)
{
    Tones::setGround(action, QStringLiteral("appBar"));
    auto* row = static_cast<QHBoxLayout*>(layout());
    // A field that grows (a search box) takes the room of a bar without a title, instead of its bare size hint
    // with the empty title stretched beside it.
    const bool grows = action->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    if (grows && _titleLabel->text().isEmpty()) {
        row->setStretchFactor(_titleLabel, 0);
        _titleLabel->hide();
        row->addWidget(action, 1);
        return;
    }
    row->addWidget(action);
}

QToolButton* AppBar::addBackButton(const QString& objectName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(IconName::ArrowBack, IconStyle::Outlined, palette().color(QPalette::WindowText)));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tr("رجوع"));
    Tones::setGround(button, QStringLiteral("appBar"));
    connect(button, &QToolButton::clicked, this, &AppBar::backRequested);
    // Index 0 puts the button ahead of the leading balance, which keeps it at the bar's edge
    // however wide the balance grows.
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, button);
    return button;
}

bool AppBar::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    // Changing a balance width can post another layout request. The next pass leaves the balances
    // out of its sums, gets the same widths and changes nothing, so this settles instead of
    // looping.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        _balanceTitle();
    return handled;
}

// Gives the side that holds less an empty widget as wide as the difference. With a 40-pixel back
// button and no actions, leading is 40 + 8 spacing = 48 and trailing is 0, so the trailing balance
// becomes 48 wide and the leading one 0.
void AppBar::_balanceTitle()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (_titleLabel->isHidden()) {
        _leadingBalance->setFixedWidth(0);
        _trailingBalance->setFixedWidth(0);
        return;
    }
    const int titleIndex = row->indexOf(_titleLabel);
    int leadingWidth = 0;
    int trailingWidth = 0;
    for (int index = 0; index < row->count(); ++index) {
        QWidget* widget = row->itemAt(index)->widget();
        // isHidden() is about the widget itself, so actions still count while the page around the
        // bar is not yet on screen.
        if (!widget || widget == _titleLabel || widget == _leadingBalance || widget == _trailingBalance
            || widget->isHidden())
            continue;
        const int width = widget->sizeHint().width() + row->spacing();
        (index < titleIndex ? leadingWidth : trailingWidth) += width;
    }
    _leadingBalance->setFixedWidth(qMax(0, trailingWidth - leadingWidth));
    _trailingBalance->setFixedWidth(qMax(0, leadingWidth - trailingWidth));
}

} // namespace ledrovo
