/*
 * Builds a toolbar and a status bar once and rewrites their labels in place for each product
 * passed to show(). The constructor wires the actions and leaves the product's own parts blank or
 * provisional, so show() has to run before the bars make sense and again after the product
 * changes. The object keeps plain pointers into both bars and does not delete them, so show() must
 * not be called once they are destroyed.
 */
#include "presentation/screens/products/ProductDetailBars.h"

#include "gui/theme/AppTheme.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "presentation/screens/products/ProductDetailPanels.h"
#include "providers/products/ProductDetail.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace ledrovo
{

namespace
{

// Uses the same translation context as the helper in ProductDetailPanels.cpp, so both share their
// translations.
QString productDetailBarsText(const char* source)
{
    return QCoreApplication::translate("ledrovo::ProductDetailScreen", source);
}

} // namespace

ProductDetailBars::ProductDetailBars(const Actions& actions)
{
    _kindIconLabel = new QLabel;
    _titleLabel = new QLabel;
    _titleLabel->setObjectName(QStringLiteral("productTitleLabel"));
    // The font is changed on a copy and has to be set back for the label to use it.
    QFont titleFont = _titleLabel->font();
    titleFont.setWeight(QFont::DemiBold);
    _titleLabel->setFont(titleFont);
    _codeLabel = badge(QString());
    _codeLabel->setObjectName(QStringLiteral("productCodeBadge"));
    _codeLabel->setProperty("monospace", true);
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins({});
    centreRow->addWidget(_kindIconLabel);
    centreRow->addWidget(_titleLabel);
    centreRow->addWidget(_codeLabel);
    // Keeps the icon, name and code together at the leading edge instead of spreading them over
    // the width.
    centreRow->addStretch();
    auto* deleteButton = new ToolbarButton(IconName::Delete, productDetailBarsText("حذف"), actions.remove);
    deleteButton->setObjectName(QStringLiteral("deleteToolButton"));
    auto* editToolButton
        = new ToolbarButton(IconName::Edit, productDetailBarsText("تعديل"), actions.edit, QStringLiteral("Ctrl+E"));
    editToolButton->setObjectName(QStringLiteral("editToolButton"));
    // The text and icon suit an active product and are only a start; show() sets them to match the
    // product.
    _toggleToolButton = new ToolbarButton(IconName::Close, productDetailBarsText("تعطيل"), actions.toggle);
    _toggleToolButton->setObjectName(QStringLiteral("toggleToolButton"));
    _toggleToolButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _toolbar = new DesktopToolbar({new ToolbarButton(IconName::ArrowBack, productDetailBarsText("رجوع"), actions.back),
                                   new ToolbarSeparator,
                                   editToolButton,
                                   deleteButton},
                                  centre,
                                  {_toggleToolButton});
    // With the width ignored, a long product name cannot force the page wider; the height stays at
    // the toolbar's own.
    _toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    _statusIconLabel = new QLabel;
    _statusLabel = new QLabel;
    _statusLabel->setObjectName(QStringLiteral("productStatusLabel"));
    _updatedLabel = new QLabel;
    _updatedLabel->setObjectName(QStringLiteral("productUpdatedLabel"));
    _statusBar = new DesktopStatusBar({_statusIconLabel, _statusLabel}, {_updatedLabel});
}

void ProductDetailBars::show(const Product& product)
{
    // Icon and colour come from the same functions as the side panel's avatar, so the two agree on
    // the kind.
    _kindIconLabel->setPixmap(Icons::icon(ProductDetailPanels::kindIcon(product),
                                          IconStyle::Outlined,
                                          ProductDetailPanels::kindColour(product))
                                  .pixmap(24, 24));
    _titleLabel->setText(ProductDetail::displayName(product));
    _codeLabel->setText(product.code.value_or(QString()));
    // Without a code the badge is hidden, since an empty one would still take up room.
    _codeLabel->setVisible(product.code.has_value());
    // The button names what a click will do, while the status bar names the present state, so
    // their icons are opposite: an active product has Close on the button and Check in the status
    // bar.
    _toggleToolButton->setText(product.isActive ? productDetailBarsText("تعطيل") : productDetailBarsText("تفعيل"));
    // Copies the text just set, so it has to come after it.
    _toggleToolButton->setToolTip(_toggleToolButton->text());
    _toggleToolButton->setIcon(Icons::icon(product.isActive ? IconName::Close : IconName::Check));
    // The icons are drawn into pixmaps with the colours of this moment, so after a theme change
    // they keep the old ones until show() runs again.
    const ThemeData& theme = AppTheme::current();
    _statusIconLabel->setPixmap(Icons::icon(product.isActive ? IconName::Check : IconName::Close,
                                            IconStyle::Outlined,
                                            product.isActive ? theme.success.foreground : theme.onSurfaceVariant)
                                    .pixmap(16, 16));
    _statusLabel->setText(product.isActive ? productDetailBarsText("نشط") : productDetailBarsText("غير نشط"));
    // The label is reused, so an inactive product needs the normal tone set explicitly to replace
    // an earlier success tone.
    Tones::apply(_statusLabel, product.isActive ? Tone::Success : Tone::Normal);
    // Isolated, the date and the time keep their left-to-right order inside the Arabic line.
    _updatedLabel->setText(productDetailBarsText("آخر تحديث: ") + QChar(0x2066)
                           + ProductDetail::dateTimeText(product.updatedAt) + QChar(0x2069));
}

} // namespace ledrovo
