#pragma once

#include "gui/ui/Icons.h"

#include <QAbstractButton>
#include <QColor>

namespace ledrovo
{

// A tappable card for one of a few kinds to choose between: a large icon, a bold title and a small grey subtitle,
// centred. The selected card has a 2-pixel border in its colour over a 10 % tint of it, and draws its icon and
// title in that colour; the others have a thin grey border, a grey icon and the title in the text colour. The
// card keeps no choice of its own: the page sets `selected` from its state after each click. A card is clicked
// by the pointer, by Space, or by an arrow key from the card beside it in its row (as a row of radio buttons);
// no other key chooses, so text typed while a card has the focus changes nothing.
//
//     auto* goods = new TypeCard(IconName::Inventory, tr("منتج"), tr("سلعة ملموسة قابلة للبيع"), theme.primary);
//     connect(goods, &TypeCard::clicked, this, [this] { _notifier->chooseType(u"product"_s); });
class TypeCard : public QAbstractButton
{
    Q_OBJECT

public:
    TypeCard(
        IconName icon, const QString& title, const QString& subtitle, const QColor& color, QWidget* parent = nullptr);

    bool isSelected() const { return _isSelected; }
    void setSelected(bool isSelected);
    QColor color() const { return _color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    IconName _icon;
    QString _title;
    QString _subtitle;
    QColor _color;
    bool _isSelected = false;
};

} // namespace ledrovo
