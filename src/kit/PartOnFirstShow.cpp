/*
 * Puts off building a child widget until its place is shown, by either of two ways:
 * setVisible(true) on the place itself, or a show event that arrives through its parent. Both end
 * in _makePart(), which builds once.
 */
#include "kit/PartOnFirstShow.h"

#include <QVBoxLayout>

namespace ledrovo
{

PartOnFirstShow::PartOnFirstShow(Maker make, QWidget* parent)
    : QWidget(parent)
    , _maker(std::move(make))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void PartOnFirstShow::setVisible(bool isVisible)
{
    // Made before the base call, the part is already a child when Qt shows the children.
    if (isVisible)
        _makePart();
    QWidget::setVisible(isVisible);
}

void PartOnFirstShow::showEvent(QShowEvent* event)
{
    if (!_part) {
        _makePart();
        // Its parent was already shown: the part is shown by hand.
        _part->show();
    }
    QWidget::showEvent(event);
}

void PartOnFirstShow::_makePart()
{
    if (_part)
        return;
    _part = _maker(this);
    // Dropping the maker frees whatever it captured; the check on _part keeps it from being called
    // again.
    _maker = nullptr;
    layout()->addWidget(_part);
}

} // namespace ledrovo
