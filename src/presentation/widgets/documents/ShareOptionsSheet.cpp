/*
 * Asks how to share and then calls the matching callback of the screen that asked. The sheet holds
 * two entry buttons; each closes it with a Choice as a number, which show() receives as the
 * awaited result and turns back into a callback. The phone number only affects the text under the
 * WhatsApp entry and is not handed to the callbacks, so a caller must capture whatever it needs to
 * send.
 */
#include "presentation/widgets/documents/ShareOptionsSheet.h"

#include "gui/ui/BottomSheet.h"
#include "gui/ui/Icons.h"
#include "platform/text/BidiText.h"
#include "providers/documents/Documents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// In logical pixels. The mark's drawing and the entry's minimum height both follow from this size.
constexpr int markSize = 48;

// A rounded square in the entry's colour with a white icon, as the leading mark of an entry.
QPixmap entryMark(IconName icon, const QColor& fill)
{
    // The mark is drawn at double density: 96 by 96 real pixels that count as 48 by 48. The ratio
    // is set before the painter starts, so the coordinates below are logical ones.
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(markSize, markSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, and the corners outside the rounded square are never
    // painted over, so it has to be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, markSize, markSize), 12, 12);
    painter.fillPath(shape, fill);
    const QPixmap glyph = Icons::icon(icon, IconStyle::Outlined, Qt::white).pixmap(QSize(24, 24), ratio);
    // An offset of 12 centres the 24-pixel glyph: (48 - 24) / 2.
    painter.drawPixmap(QPointF(12, 12), glyph);
    return pixmap;
}

// Builds the entry from labels laid out inside the button, because a push button by itself has one
// text and one icon, with no second line in another label. The labels' object names are derived
// from the button's, such as "shareWhatsAppButtonTitle".
QPushButton* entryButton(
    QWidget* parent, const QString& objectName, const QPixmap& mark, const QString& title, const QString& subtitle)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    // The extra 16 matches the layout's margins of 8 above and 8 below the mark.
    button->setMinimumHeight(markSize + 16);
    auto* markLabel = new QLabel(button);
    markLabel->setPixmap(mark);
    auto* titleLabel = new QLabel(title, button);
    titleLabel->setObjectName(objectName + QStringLiteral("Title"));
    auto* subtitleLabel = new QLabel(subtitle, button);
    subtitleLabel->setObjectName(objectName + QStringLiteral("Subtitle"));
    // Mouse events pass through the labels to the button, so the whole entry acts as a single
    // target.
    for (QLabel* label : {markLabel, titleLabel, subtitleLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* texts = new QVBoxLayout;
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(16);
    layout->addWidget(markLabel);
    layout->addLayout(texts, 1);
    return button;
}

} // namespace

// Both callbacks have the same type, so swapping them still compiles: the one for other
// applications comes first.
QCoro::Task<> ShareOptionsSheet::show(QWidget* anchor,
                                      std::function<void()> onShareOther,
                                      std::function<void()> onShareWhatsApp,
                                      std::optional<QString> phoneNumber)
{
    // The guarded pointer must be taken before the wait, since `anchor` itself would not show that
    // the widget has been destroyed.
    QPointer<QWidget> asking(anchor);
    auto* content = new ShareOptionsSheet(phoneNumber);
    const QVariant choice = co_await BottomSheet::show(anchor, content);
    // The callbacks act for the screen that asked; it may have closed while the sheet was open.
    if (!choice.isValid() || !asking)
        co_return;
    // Converted only after the validity check: an invalid result would become 0, which is
    // Choice::whatsApp.
    const auto chosen = static_cast<Choice>(choice.toInt());
    // An empty callback is skipped, because calling an empty std::function throws. The chosen
    // callback runs inside this coroutine, so an exception from it reaches whoever awaits show().
    if (chosen == Choice::whatsApp && onShareWhatsApp)
        onShareWhatsApp();
    else if (chosen == Choice::otherApplication && onShareOther)
        onShareOther();
}

ShareOptionsSheet::ShareOptionsSheet(const std::optional<QString>& phoneNumber, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shareOptionsSheet"));
    // A phone that is not one number addresses no one (the sharing service says why when sending).
    const bool hasNumber = Documents::addressesWhatsAppNumber(phoneNumber);
    // The optional is dereferenced only when hasNumber is true, so that check must stay false for
    // an absent number. Otherwise the subtitle offers choosing a contact.
    QPushButton* whatsApp
        = entryButton(this,
                      QStringLiteral("shareWhatsAppButton"),
                      entryMark(IconName::Chat, QColor(0x25, 0xD3, 0x66)),
                      tr("مشاركة عبر واتساب"),
                      hasNumber ? tr("إرسال إلى ") + BidiText::leftToRight(*phoneNumber) : tr("اختيار جهة اتصال"));
    QPushButton* other = entryButton(this,
                                     QStringLiteral("shareOtherAppButton"),
                                     entryMark(IconName::Share, QColor(0x21, 0x96, 0xF3)),
                                     tr("مشاركة عبر تطبيق آخر"),
                                     BidiText::rightToLeftLine(tr("SMS، بريد إلكتروني، وغيرها")));
    // The number passed to close() is what show() casts back to a Choice, so both sides must use
    // the same enumeration.
    connect(whatsApp, &QPushButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->close(static_cast<int>(Choice::whatsApp));
    });
    connect(other, &QPushButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->close(static_cast<int>(Choice::otherApplication));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(whatsApp);
    layout->addWidget(other);
}

} // namespace ledrovo
