/*
 * Lays out a fixed-width card around one large button and decides what that button shows: the
 * picture, or the icon with its hint. Clicks only leave the card as signals, so the owner decides
 * what they mean and answers by calling showLogo. That call updates the buttons at once, waits for
 * the picture, and compares the path it was given with the one kept in the card to drop a result
 * that a newer call has replaced. All three labels sit in the box until showLogo first picks among
 * them, so the owner calls it once even when there is no logo.
 */
#include "presentation/screens/settings/CompanyLogoCard.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/ImageThumbnail.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using Spacing = ThemeData::Spacing;

constexpr int logoCardWidthPixels = 280;
constexpr int logoBoxPixels = 200;
// The picture is kept 16 pixels smaller than its box in both directions: 200 - 16 = 184.
constexpr int logoImagePixels = logoBoxPixels - 16;

} // namespace

CompanyLogoCard::CompanyLogoCard(QWidget* parent)
    : QFrame(parent)
{
    const ThemeData& theme = AppTheme::current();
    auto* title = new QLabel(tr("شعار الشركة"));
    setTextStyle(title, TextStyle::SectionHeader);
    title->setAlignment(Qt::AlignCenter);

    // The box is one button; what it shows is laid out inside it, so that the picture, or the icon over its
    // caption, stays in the middle in either reading direction.
    _logoBoxButton = new QPushButton;
    _logoBoxButton->setObjectName(QStringLiteral("logoBoxButton"));
    _logoBoxButton->setFixedSize(logoBoxPixels, logoBoxPixels);
    _logoBoxButton->setCursor(Qt::PointingHandCursor);
    _logoBoxButton->setAccessibleName(tr("شعار الشركة"));
    _logoImageLabel = new QLabel;
    _logoImageLabel->setObjectName(QStringLiteral("logoImageLabel"));
    _logoImageLabel->setAlignment(Qt::AlignCenter);
    _logoIconLabel = iconLabel(IconName::Business, 48, theme.onSurfaceVariant);
    _logoPlaceholderLabel = new QLabel(tr("اضغط لإضافة شعار"));
    _logoPlaceholderLabel->setObjectName(QStringLiteral("logoPlaceholderLabel"));
    _logoPlaceholderLabel->setAlignment(Qt::AlignCenter);
    _logoPlaceholderLabel->setWordWrap(true);
    _logoPlaceholderLabel->setProperty("textColor", QStringLiteral("dimmed"));
    auto* boxColumn = new QVBoxLayout(_logoBoxButton);
    setUniformMargins(boxColumn, Spacing::small);
    boxColumn->addStretch(1);
    boxColumn->addWidget(_logoImageLabel, 0, Qt::AlignCenter);
    boxColumn->addWidget(_logoIconLabel, 0, Qt::AlignCenter);
    boxColumn->addWidget(_logoPlaceholderLabel);
    boxColumn->addStretch(1);
    // Mouse events pass through the labels to the button beneath, so the box reacts as one control
    // wherever it is pressed.
    for (QWidget* part : {static_cast<QWidget*>(_logoImageLabel),
                          static_cast<QWidget*>(_logoIconLabel),
                          static_cast<QWidget*>(_logoPlaceholderLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    _addLogoButton
        = new QPushButton(Icons::icon(IconName::AddPhoto, IconStyle::Outlined, theme.onPrimary), tr("إضافة"));
    _addLogoButton->setObjectName(QStringLiteral("addLogoButton"));
    _removeLogoButton
        = new QPushButton(Icons::icon(IconName::Delete, IconStyle::Outlined, theme.danger.foreground), tr("حذف"));
    _removeLogoButton->setObjectName(QStringLiteral("removeLogoButton"));
    _removeLogoButton->setProperty("variant", QStringLiteral("outlined"));
    Tones::apply(_removeLogoButton, Tone::Danger);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing::small);
    buttons->addStretch(1);
    buttons->addWidget(_addLogoButton);
    buttons->addWidget(_removeLogoButton);
    buttons->addStretch(1);

    auto* caption = new QLabel(tr("الحد الأقصى: 512x512 بكسل"));
    caption->setObjectName(QStringLiteral("logoSizeCaptionLabel"));
    setTextStyle(caption, TextStyle::BodySmall);
    caption->setAlignment(Qt::AlignCenter);

    setObjectName(QStringLiteral("logoCard"));
    setProperty("card", true);
    setFixedWidth(logoCardWidthPixels);
    auto* column = new QVBoxLayout(this);
    setUniformMargins(column, Spacing::large);
    column->setSpacing(Spacing::medium);
    column->addWidget(title);
    column->addWidget(_logoBoxButton, 0, Qt::AlignHCenter);
    column->addLayout(buttons);
    column->addWidget(caption);
    // The box and the add button raise the same request, which is why the add button can turn into
    // "change" without a new connection.
    connect(_logoBoxButton, &QPushButton::clicked, this, &CompanyLogoCard::optionsRequested);
    connect(_addLogoButton, &QPushButton::clicked, this, &CompanyLogoCard::optionsRequested);
    connect(_removeLogoButton, &QPushButton::clicked, this, &CompanyLogoCard::removeRequested);
}

QCoro::Task<> CompanyLogoCard::showLogo(std::optional<QString> path)
{
    // The card may be deleted while the picture loads. The guarded pointer is null then, and no
    // member may be touched before it is checked.
    QPointer<CompanyLogoCard> self(this);
    // Kept before the wait, as the mark of the latest request. If A is asked for and then B, A's
    // load resumes to find B here, differs from it, and ends without painting or emitting shown.
    _path = path;
    const bool hasLogo = path.has_value();
    // The buttons follow the path, not the picture: a logo whose image comes back null can still
    // be changed or removed.
    _addLogoButton->setText(hasLogo ? tr("تغيير") : tr("إضافة"));
    _removeLogoButton->setVisible(hasLogo);
    // Read and scaled on a worker: a large photo must not hold the window up.
    QImage logo;
    // Without a path, or with an empty one, nothing is awaited: the image stays null and the
    // placeholder is set straight away.
    if (path && !path->isEmpty()) {
        const QString file = *path;
        const QSize box(logoImagePixels, logoImagePixels);
        logo = co_await ImageThumbnail::load(file, box);
        // Another logo may have been picked meanwhile; only the latest is shown.
        if (!self || _path != path)
            co_return;
    }
    _logoImageLabel->setPixmap(QPixmap::fromImage(logo));
    // A null image stands for "no logo" and "not loadable" alike, so either the picture or the
    // icon with its hint is visible, not both.
    _logoImageLabel->setVisible(!logo.isNull());
    _logoIconLabel->setVisible(logo.isNull());
    _logoPlaceholderLabel->setVisible(logo.isNull());
    emit shown();
}

} // namespace ledrovo
